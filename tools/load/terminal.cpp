/*
 * Runs one terminal of a load run. runTerminal gives the terminal its own folder, settings
 * database and kitchen ticket, and routes printing to a PrintLog file. It then opens a data module
 * on the shared database and waits for "go" on stdin. A Waiter then works until a deadline: it
 * draws actions from a weighted mix, tries kinds not yet done once more often, and runs each
 * through perform, which writes a begin line and an end line to the JournalFile. A lost connection
 * marks the action unfinished and reconnects with growing pauses. At the end the panel is compared
 * with the database, and a closing Journal records whether the terminal finished or failed.
 */
#include "terminal.h"

#include "actions.h"
#include "journal.h"
#include "printlog.h"

#include "data/databases.h"
#include "data/retry.h"
#include "data/u_Degiskenler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <QThread>

#include <iostream>
#include <memory>
#include <set>
#include <random>
#include <string>

namespace sv::load {

// For example workDir "/run" and k 3 give "/run/terminal-3". The journal and print log paths below
// sit beside this folder, not inside it, so clearing the folder keeps them.
QString terminalFolder(const QString& workDir, int k)
{
    return QStringLiteral("%1/terminal-%2").arg(workDir).arg(k);
}

QString journalPath(const QString& workDir, int k)
{
    return QStringLiteral("%1/terminal-%2.json").arg(workDir).arg(k);
}

QString printLogPath(const QString& workDir, int k)
{
    return QStringLiteral("%1/terminal-%2-printed.jsonl").arg(workDir).arg(k);
}

namespace {

// Wall-clock milliseconds, used for deadlines, tick times and journal timestamps; action durations
// come from QElapsedTimer instead.
qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The settings a terminal runs with, as its administrator would set them at the workstation.
void configure(data::Tdm& dm, int k)
{
    // Each pair is a column of the settings table T_Ayar and the value written into it; all are
    // set inside one edit/post, so one commitSettings stores them together.
    const std::pair<const char*, QVariant> settings[] = {
        {"KULLANICI_ADI", QStringLiteral("terminal-%1").arg(k)},
        {"YAZICI_2", kKitchenPrinter},   // the kitchen ticket goes to the print log
        {"NAKIT_FIS_FT", QStringLiteral("False")},
        {"GARSON_OPSIYON", QStringLiteral("False")},
        {"STOK_GRUPLAMA", QStringLiteral("False")},  // every product a line of its own
        {"ISKONTO_TURU", QStringLiteral("Yüzde")},
    };
    dm.T_Ayar->edit();
    for (const auto& [column, value] : settings)
        dm.T_Ayar->field(QLatin1String(column)).setValue(value);
    dm.T_Ayar->post();
    dm.commitSettings();
    dm.flags.AyarModu = 0;  // configured before the day starts, not edited during it
}

// The server went away: attach again with growing pauses until it answers or the run ends (the
// data module opens again what was open). False when the run ended first.
bool reconnect(data::Tdm& dm, qint64 until)
{
    // Pauses double after each failed attempt up to a cap: 100, 200, 400, 800, 1600, 2000, 2000
    // ms. The deadline is tested only before each attempt, so the last pause can run a little past
    // until.
    int pauseMs = 100;
    while (now() < until) {
        try {
            dm.reconnect();
            return true;
        } catch (const fb::Error&) {
            QThread::msleep(ulong(pauseMs));
            pauseMs = std::min(pauseMs * 2, 2000);
        }
    }
    return false;
}

// The journal as the terminal goes: a line when an action begins and one when it ends, each
// flushed, so a terminal killed in the middle leaves everything before and names what it was doing.
class JournalFile {
public:
    // Truncate gives each run an empty journal. If the file cannot be opened, the exception ends
    // the terminal before any journal exists, so no closing line is written.
    explicit JournalFile(const QString& path) : file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(("cannot write " + path).toStdString());
    }
    void begin(const QString& kind, int table, int check, const QString& tag)
    {
        write(QJsonObject{{"begin", kind}, {"table", table}, {"check", check}, {"tag", tag}});
    }
    void end(const Journal& part) { write(part.toJson()); }

private:
    QFile file_;
    void write(const QJsonObject& o)
    {
        // One compact JSON object per line, flushed at once, so the file can be read line by line
        // up to the last complete entry.
        file_.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
        file_.flush();
    }
};

// The actions of the mix and how often a waiter-cashier does each, roughly.
struct Kind {
    const char* name;
    int weight;
};
// Weights are relative and sum to 94, so "add" at 26 is drawn about 28% of the time. weights_ is
// filled from this array in order, and act() maps the drawn index back into it. Skipped kinds keep
// their weight here and are replaced in act() when drawn.
constexpr Kind kMix[] = {
    {"table", 12}, {"add", 26}, {"raise", 9}, {"lower", 5}, {"cancel-line", 3}, {"kitchen", 8},
    {"close-cash", 4}, {"close-card", 2}, {"close-credit", 2}, {"close-split", 2}, {"discount", 2},
    {"cancel-check", 1}, {"move", 2}, {"merge", 2}, {"split", 2}, {"subcheck-pay", 2}, {"saved-delete", 1},
    {"saved-copy", 1}, {"stock-receipt", 2}, {"stock-issue", 2}, {"stock-delete", 1}, {"movement-edit", 2},
    {"movement-delete", 1},
};

// A waiter who is also the cashier, the stock keeper and the bookkeeper: picks the next thing to do
// from what the panel shows.
class Waiter {
public:
    // The seed sequence mixes both halves of the run's seed, the terminal number and the start
    // time. Two runs with the same seed therefore still draw different actions. The tag prefix
    // joins the start time in base 36 with the terminal number, so tags differ between terminals
    // and runs.
    Waiter(data::Tdm& dm, data::WorkQueries& work, const Options& options, JournalFile& journal)
        : dm_(dm), work_(work), options_(options), journal_(journal),
          seeds_{quint32(options.seed), quint32(options.seed >> 32), quint32(options.terminal), quint32(now())},
          rng_(seeds_), tagPrefix_(QStringLiteral("L%1-%2-").arg(QString::number(now(), 36)).arg(options.terminal))
    {
        const std::vector<int> tables = tableIds(dm);
        // Keeps the first options.tables table ids, or all of them when the database has fewer.
        tables_.assign(tables.begin(), tables.begin() + std::min<size_t>(tables.size(), size_t(options.tables)));
        // a short menu spread over the product list: the dishes that are ordered all day
        const std::vector<int> products = productIds(dm);
        // Up to 8 products, spread evenly over the list. With 20 products, i*20/8 gives the
        // indices 0, 2, 5, 7, 10, 12, 15, 17.
        const size_t menu = std::min<size_t>(products.size(), 8);
        for (size_t i = 0; i < menu; ++i)
            menu_.push_back(products[i * products.size() / menu]);
        if (tables_.empty() || menu_.empty())
            throw std::runtime_error("the database has no tables or no products (create it with --create-demo)");
        means_ = readMeans(dm, work);
        for (const Kind& k : kMix)
            weights_.push_back(k.weight);
        // A kind is skipped when the database lacks what it needs. For example, every cash kind
        // needs a register, and moves, merges and splits need at least two tables.
        const auto skip = [&](const char* kind, bool lacking) {
            if (lacking)
                skipped_.insert(QLatin1String(kind));
        };
        skip("close-cash", means_.registerId == 0);
        skip("subcheck-pay", means_.registerId == 0);
        skip("movement-edit", means_.registerId == 0);
        skip("movement-delete", means_.registerId == 0);
        skip("close-card", means_.posAccountId == 0);
        skip("close-split", means_.registerId == 0 || means_.posAccountId == 0);
        skip("close-credit", means_.customerId == 0);
        skip("stock-receipt", means_.stockProducts.empty());
        skip("stock-issue", means_.stockProducts.empty());
        skip("stock-delete", means_.stockProducts.empty());
        skip("merge", tables_.size() < 2);
        skip("move", tables_.size() < 2);
        skip("split", tables_.size() < 2);
        // pending_ starts with every kind not skipped, plus "timer", which only work() performs.
        for (const Kind& k : kMix)
            if (!skipped_.count(QLatin1String(k.name)))
                pending_.insert(QLatin1String(k.name));
        pending_.insert(QStringLiteral("timer"));
        // The first journal entry lists the skipped kinds, so a reader of the journal can tell
        // which paths this terminal could never take.
        Journal first;
        first.skipped.assign(skipped_.begin(), skipped_.end());
        journal_.end(first);
    }

    void work(qint64 until)
    {
        // Kept so that perform() can pass the same deadline to reconnect().
        until_ = until;
        qint64 nextTick = now() + 1000;
        for (;;) {
            pause();
            if (now() >= until)
                break;
            // About once a second, the panel's timer tick runs, unless the panel is busy. A tick
            // that is skipped waits for the next second rather than catching up.
            if (now() >= nextTick) {
                nextTick = now() + 1000;
                if (!panelBusy(dm_))
                    perform(QStringLiteral("timer"), [&] { return timerTick(dm_, work_); });
            }
            act();
        }
    }

    // After a quiet second: the panel's change check, then what it shows against the database.
    void lookAtPanel()
    {
        // Two looks, a second apart. processEvents lets queued events run before each check. Only
        // a difference seen both times is journaled as a stale panel, with the wording of the
        // second look.
        QString difference;
        for (int attempt = 0; attempt < 2; ++attempt) {
            QThread::msleep(1000);
            QCoreApplication::processEvents();
            try {
                data::Tdegiskenler(dm_, work_).HareketKontrol();
                difference = panelDifference(dm_);
            } catch (const fb::Error& e) {
                difference = QStringLiteral("the panel could not be checked: %1").arg(e.message());
            }
            if (difference.isEmpty())
                return;
        }
        Journal part;
        part.stalePanels.push_back(QStringLiteral("terminal %1: %2").arg(options_.terminal).arg(difference));
        journal_.end(part);
    }

private:
    data::Tdm& dm_;
    data::WorkQueries& work_;
    const Options& options_;
    JournalFile& journal_;
    std::seed_seq seeds_;  // the run's seed and the terminal's number: each terminal its own jitter
    std::mt19937_64 rng_;
    QString tagPrefix_;
    int tagCount_ = 0;
    qint64 until_ = 0;
    std::vector<int> tables_;
    std::vector<int> menu_;
    Means means_;
    std::vector<int> weights_;
    std::set<QString> skipped_;
    std::set<QString> pending_;        // actions not yet done once: tried first now and then
    std::vector<int> savedChecks_;     // checks this terminal closed (not deleted since)
    std::vector<QString> documents_;   // its live stock documents (tag, receipt when it starts with R)
    std::vector<QString> movements_;   // its live register movements

    // Requires a non-empty vector, since size() - 1 is the top of the range. The callers here
    // check that first through possible(), the constructor's skips, or their own size test.
    template <class T>
    const T& any(const std::vector<T>& items)
    {
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng_)];
    }
    quint64 pick() { return rng_(); }
    QString nextTag(const char* kind) { return tagPrefix_ + QLatin1String(kind) + QString::number(++tagCount_); }

    // A human pace: the mean pause, give or take half of it.
    void pause()
    {
        if (options_.paceMs <= 0)
            return;
        // For example, paceMs 2000 gives a pause drawn evenly from 1000 to 3000 ms; paceMs 0 means
        // no pause.
        const int ms = std::uniform_int_distribution<int>(options_.paceMs / 2, options_.paceMs * 3 / 2)(rng_);
        QThread::msleep(ulong(ms));
    }

    // Whether the kind can be done on what the screen shows.
    bool possible(const QString& kind, const Screen& s, bool lowerable) const
    {
        // The order of tests matters. Kinds that need no open check are decided first: table, the
        // stock kinds and movement-edit are always possible, and add only needs a table on screen.
        // Only later kinds require s.check to be non-zero.
        if (skipped_.count(kind))
            return false;
        if (kind == QLatin1String("table") || kind == QLatin1String("add") || kind == QLatin1String("stock-receipt") ||
            kind == QLatin1String("stock-issue") || kind == QLatin1String("movement-edit"))
            return kind != QLatin1String("add") || s.table != 0;
        if (kind == QLatin1String("saved-delete"))
            return !savedChecks_.empty();
        if (kind == QLatin1String("saved-copy"))
            return !savedChecks_.empty() && s.table != 0;
        if (kind == QLatin1String("stock-delete"))
            return !documents_.empty();
        if (kind == QLatin1String("movement-delete"))
            return !movements_.empty();
        if (kind == QLatin1String("lower"))
            return lowerable;
        if (kind == QLatin1String("timer"))
            return false;  // ticks come with the clock
        if (s.check == 0)
            return false;
        if (kind == QLatin1String("raise") || kind == QLatin1String("cancel-line") || kind == QLatin1String("split") ||
            kind == QLatin1String("subcheck-pay"))
            return !s.lines.empty();
        return true;
    }

    // What a kind not yet done needs done first.
    QString firstStep(const QString& kind, const Screen& s, bool lowerable) const
    {
        // Returns the action that makes a pending kind possible later. Lowering needs a line with
        // a quantity above 1, so the answer is add when there are no lines, otherwise raise.
        // Saved-check kinds need a closed check. act() tests the returned step with possible()
        // again, so a step that is itself skipped drops out.
        if (kind == QLatin1String("lower") && !lowerable)
            return s.lines.empty() ? QStringLiteral("add") : QStringLiteral("raise");
        if (kind == QLatin1String("stock-delete") && documents_.empty())
            return QStringLiteral("stock-receipt");
        if (kind == QLatin1String("movement-delete") && movements_.empty())
            return QStringLiteral("movement-edit");
        if ((kind == QLatin1String("saved-delete") || kind == QLatin1String("saved-copy")) && savedChecks_.empty())
            return s.check == 0 ? QStringLiteral("add") : QStringLiteral("close-cash");
        if (s.check == 0 && !possible(kind, s, lowerable))
            return QStringLiteral("add");
        return kind;
    }

    void act()
    {
        const Screen s = screen(dm_);
        // Lines with a quantity above 1: only these can be lowered without reaching zero.
        std::vector<ScreenLine> lowerable;
        for (const ScreenLine& l : s.lines)
            if (l.quantity > 1)
                lowerable.push_back(l);

        QString kind;
        // every other time something not yet done once (or what it needs first), so that a short
        // run sees every path
        if (std::uniform_int_distribution<int>(0, 1)(rng_) == 0) {
            std::vector<QString> candidates;
            for (const QString& k : pending_) {
                const QString step = firstStep(k, s, !lowerable.empty());
                if (possible(step, s, !lowerable.empty()))
                    candidates.push_back(step);
            }
            if (!candidates.empty())
                kind = any(candidates);
        }
        if (kind.isEmpty()) {
            std::discrete_distribution<size_t> mix(weights_.begin(), weights_.end());
            kind = QLatin1String(kMix[mix(rng_)].name);
        }
        // A kind that cannot be done now falls back: "table" when no table is shown, otherwise
        // "table" one time in four and "add" three times in four.
        if (!possible(kind, s, !lowerable.empty()))
            kind = s.table == 0 || std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? QStringLiteral("table")
                                                                                       : QStringLiteral("add");
        run(kind, s, lowerable);
    }

    void run(const QString& kind, const Screen& s, const std::vector<ScreenLine>& lowerable)
    {
        if (kind == QLatin1String("table")) {
            const int table = any(tables_);
            perform(kind, [&] { return selectTable(dm_, table); });
        } else if (kind == QLatin1String("add")) {
            const int product = any(menu_);
            perform(kind, [&] { return addProduct(dm_, work_, product); });
        } else if (kind == QLatin1String("raise")) {
            const int sn = any(s.lines).sn;
            perform(kind, [&] { return raiseLine(dm_, sn); });
        } else if (kind == QLatin1String("lower")) {
            const int sn = any(lowerable).sn;
            perform(kind, [&] { return lowerLine(dm_, sn); });
        } else if (kind == QLatin1String("cancel-line")) {
            const int sn = any(s.lines).sn;
            perform(kind, [&] { return cancelLine(dm_, sn); });
        } else if (kind == QLatin1String("kitchen")) {
            perform(kind, [&] { return printKitchenTicket(dm_); });
        } else if (kind == QLatin1String("close-cash")) {
            perform(kind, [&] { return closeInCash(dm_, work_); });
        } else if (kind == QLatin1String("close-card")) {
            perform(kind, [&] { return closeByCard(dm_, work_, means_.posAccountId); });
        } else if (kind == QLatin1String("close-credit")) {
            perform(kind, [&] { return closeOnAccount(dm_, work_, means_.customerId); });
        } else if (kind == QLatin1String("close-split")) {
            perform(kind, [&] { return closeSplit(dm_, work_, means_.registerId, means_.posAccountId); });
        } else if (kind == QLatin1String("discount")) {
            const int percent = std::uniform_int_distribution<int>(0, 20)(rng_);
            perform(kind, [&] { return discount(dm_, percent); });
        } else if (kind == QLatin1String("cancel-check")) {
            perform(kind, [&] { return cancelCheck(dm_); });
        } else if (kind == QLatin1String("move")) {
            const quint64 p = pick();
            perform(kind, [&] { return moveTable(dm_, work_, tables_, p); });
        } else if (kind == QLatin1String("merge")) {
            const quint64 p = pick();
            perform(kind, [&] { return mergeTable(dm_, work_, tables_, p); });
        } else if (kind == QLatin1String("split")) {
            const quint64 p = pick();
            perform(kind, [&] { return splitTable(dm_, work_, tables_, p); });
        } else if (kind == QLatin1String("subcheck-pay")) {
            const quint64 p = pick();
            perform(kind, [&] { return paySubCheckInCash(dm_, work_, means_.registerId, p); });
        } else if (kind == QLatin1String("saved-delete")) {
            // The check leaves the list before the attempt, so it is not tried again even if
            // deleting it fails.
            const size_t i = pick() % savedChecks_.size();
            const int check = savedChecks_[i];
            savedChecks_.erase(savedChecks_.begin() + qsizetype(i));
            perform(kind, [&] { return deleteSavedCheck(dm_, check); });
        } else if (kind == QLatin1String("saved-copy")) {
            const int check = any(savedChecks_);
            perform(kind, [&] { return copySavedCheck(dm_, work_, check); });
        } else if (kind == QLatin1String("stock-receipt") || kind == QLatin1String("stock-issue")) {
            const bool receipt = kind == QLatin1String("stock-receipt");
            // The tag's letter after the prefix records the document type. At 422, "L…-3-R5" with
            // the prefix cut off becomes "R5", a receipt.
            const QString tag = nextTag(receipt ? "R" : "I");
            const int product = any(means_.stockProducts);
            const int quantity = std::uniform_int_distribution<int>(1, 9)(rng_);
            // Only documents saved successfully are kept for a later stock-delete.
            if (perform(kind, [&] { return stockDocument(dm_, receipt, product, quantity, tag); }, tag))
                documents_.push_back(tag);
        } else if (kind == QLatin1String("stock-delete")) {
            const size_t i = pick() % documents_.size();
            const QString tag = documents_[i];
            documents_.erase(documents_.begin() + qsizetype(i));
            const bool receipt = tag.mid(tagPrefix_.size()).startsWith(QLatin1Char('R'));
            perform(kind, [&] { return deleteStockDocument(dm_, receipt, tag); }, tag);
        } else if (kind == QLatin1String("movement-edit")) {
            // a new movement while there are few, otherwise a change of one
            const bool isNew = movements_.size() < 3 || std::uniform_int_distribution<int>(0, 2)(rng_) == 0;
            const QString tag = isNew ? nextTag("M") : any(movements_);
            // An amount from 1.00 to 999.99 in steps of one cent, built from whole cents so no
            // rounding is involved.
            const double amount = std::uniform_int_distribution<int>(100, 99999)(rng_) / 100.0;
            // Only a new movement that succeeded is added; a changed one is already in the list.
            if (perform(kind, [&] { return saveRegisterMovement(dm_, means_.registerId, tag, amount, isNew); }, tag) && isNew)
                movements_.push_back(tag);
        } else if (kind == QLatin1String("movement-delete")) {
            const size_t i = pick() % movements_.size();
            const QString tag = movements_[i];
            movements_.erase(movements_.begin() + qsizetype(i));
            perform(kind, [&] { return deleteRegisterMovement(dm_, means_.registerId, tag); }, tag);
        }
    }

    // Runs one action and journals it; true when it was done.
    template <class Fn>
    bool perform(const QString& kind, Fn fn, const QString& tag = {})
    {
        // The screen is read before the action, so the begin line and any unfinished entry name
        // the table and check the action started from.
        const Screen shown = screen(dm_);
        journal_.begin(kind, shown.table, shown.check, tag);
        // The lock-retry counter is read before and after the action; the difference is the number
        // of retries charged to this action.
        const qint64 retriesBefore = data::lockRetries();
        const qint64 start = now();
        QElapsedTimer clock;
        clock.start();
        ActionResult r = fn();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const qint64 end = now();
        Journal part;
        part.actions.push_back({kind, ms, r.outcome, r.message, data::lockRetries() - retriesBefore, end});
        // Whether the server applied the work is unknown here, so the action's changes are not
        // recorded. The kind also stays pending, because it returns false without reaching the
        // pending_ erase.
        if (r.connectionLost || r.uncertain) {
            // whether the server took the work before it went (or what it was) is not known
            part.unfinished.push_back({options_.terminal, kind, shown.table, shown.check, tag});
            journal_.end(part);
            if (r.connectionLost && reconnect(dm_, until_)) {
                // as the panel does once it is back: the sales datasets the loss caught closed
                // are opened again
                try {
                    data::Tdegiskenler(dm_, work_).SatisTablolariAc();
                } catch (const fb::Error&) {
                    // away again: the next action meets it and reconnects
                }
            }
            return false;
        }
        // Each quantity change is stamped with the action's wall-clock start and end.
        for (QuantityChange& c : r.changes) {
            c.startMs = start;
            c.endMs = end;
            part.changes.push_back(c);
        }
        part.cancelledLines = r.cancelledLines;
        if (r.closed) {
            part.closedChecks.push_back(*r.closed);
            // Sub-check payments ("sub") do not become saved checks. Other closed checks are
            // candidates for saved-delete and saved-copy.
            if (r.closed->how != QLatin1String("sub"))
                savedChecks_.push_back(r.closed->adisyonId);
        }
        if (r.cancelledCheck)
            part.cancelledChecks.push_back({r.cancelledCheck, r.cancelledAt});
        part.bookings = r.bookings;
        journal_.end(part);
        // A kind leaves pending_ only when it succeeds, so a kind that failed is tried again when
        // pending kinds are chosen.
        if (r.outcome == Outcome::Ok)
            pending_.erase(kind);
        return r.outcome == Outcome::Ok;
    }
};

// Restores the printing the program would use, whatever way the terminal ends.
struct SinkScope {
    // Installs the sink on construction and clears it on destruction, including when an exception
    // unwinds.
    explicit SinkScope(report::PrintSink* sink) { report::setDefaultPrintSink(sink); }
    ~SinkScope() { report::setDefaultPrintSink(nullptr); }
};

bool waitForGo()
{
    // std::endl flushes, so the controlling process sees "ready" at once. End of input, or any
    // line other than "go", returns false.
    std::cout << "ready" << std::endl;
    std::string line;
    return std::getline(std::cin, line) && line == "go";
}

}  // namespace

int runTerminal(const Options& options)
{
    // The closing entry starts as finished with no fatal text; any error caught below fills fatal
    // and makes the exit code 1.
    Journal last;
    last.terminal = options.terminal;
    last.finished = true;
    // Held by pointer so that, if opening it fails, nothing tries to write a closing line into it.
    std::unique_ptr<JournalFile> journal;
    try {
        journal = std::make_unique<JournalFile>(journalPath(options.workDir, options.terminal));
        const QString folder = terminalFolder(options.workDir, options.terminal);
        // Clearing the folder removes settings and tickets left from an earlier run; the journal
        // and print log live outside it.
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            throw std::runtime_error(("cannot create " + folder).toStdString());
        installKitchenTicket(folder);
        const auto credentials = fb::Credentials::fromSettings(QCoreApplication::applicationDirPath() +
                                                               QStringLiteral("/servinola.conf"));
        const QString settings = folder + QStringLiteral("/DB_AYAR.GDB");
        data::createSettingsDatabase(settings, credentials);

        PrintLog printer(printLogPath(options.workDir, options.terminal));
        // Declared after printer, so it is destroyed first and the default sink is cleared before
        // the PrintLog goes away.
        SinkScope printing(&printer);
        data::Tdm dm(credentials);
        dm.setProgramFolder(folder);
        dm.openSettings(settings);
        dm.T_Dokunmatik->open();
        configure(dm, options.terminal);
        dm.connectMain(options.database);
        data::WorkQueries work(dm);
        openPanel(dm, work);
        // The Waiter's constructor throws when there are no tables or products; that lands in the
        // std::exception handler as a fatal error.
        Waiter waiter(dm, work, options, *journal);

        if (!waitForGo()) {
            last.fatal = QStringLiteral("not started");
        } else {
            // The seconds are widened to qint64 before multiplying, so long runs do not overflow
            // int.
            waiter.work(now() + qint64(options.seconds) * 1000);
            waiter.lookAtPanel();
        }
    } catch (const fb::Error& e) {
        last.fatal = e.message();
    } catch (const std::exception& e) {
        last.fatal = QString::fromLocal8Bit(e.what());
    }
    // Written on success, on "not started" and on errors caught after the journal opened.
    if (journal)
        journal->end(last);
    if (!last.fatal.isEmpty())
        std::cerr << "servinola-load: terminal " << options.terminal << ": " << qPrintable(last.fatal) << "\n";
    // 0 when the terminal ran to its end, 1 on any fatal error; usage problems do not reach here.
    return last.fatal.isEmpty() ? 0 : 1;
}

}  // namespace sv::load
