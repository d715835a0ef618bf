#include "terminal.h"

#include "actions.h"
#include "journal.h"
#include "printlog.h"

#include "data/databases.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>

#include <iostream>
#include <random>
#include <string>

namespace sv::load {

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

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The settings a terminal runs with, as its administrator would set them at the workstation.
void configure(data::Tdm& dm, int k)
{
    const std::pair<const char*, QVariant> settings[] = {
        {"KULLANICI_ADI", QStringLiteral("terminal-%1").arg(k)},
        {"YAZICI_2", kKitchenPrinter},   // the kitchen ticket goes to the print log
        {"NAKIT_FIS_FT", QStringLiteral("False")},
        {"GARSON_OPSIYON", QStringLiteral("False")},
    };
    dm.T_Ayar->edit();
    for (const auto& [column, value] : settings)
        dm.T_Ayar->field(QLatin1String(column)).setValue(value);
    dm.T_Ayar->post();
    dm.commitSettings();
    dm.flags.AyarModu = 0;  // configured before the day starts, not edited during it
}

// A waiter who is also the cashier: picks the next thing to do from what the panel shows.
class Waiter {
public:
    Waiter(data::Tdm& dm, data::WorkQueries& work, const Options& options, Journal& journal)
        : dm_(dm), work_(work), options_(options), journal_(journal),
          seeds_{quint32(options.seed), quint32(options.seed >> 32), quint32(options.terminal)}, rng_(seeds_)
    {
        const std::vector<int> tables = tableIds(dm);
        tables_.assign(tables.begin(), tables.begin() + std::min<size_t>(tables.size(), size_t(options.tables)));
        // a short menu spread over the product list: the dishes that are ordered all day
        const std::vector<int> products = productIds(dm);
        const size_t menu = std::min<size_t>(products.size(), 8);
        for (size_t i = 0; i < menu; ++i)
            menu_.push_back(products[i * products.size() / menu]);
        if (tables_.empty() || menu_.empty())
            throw std::runtime_error("the database has no tables or no products (create it with --create-demo)");
    }

    void work(qint64 until)
    {
        qint64 nextTick = now() + 1000;
        for (;;) {
            pause();
            if (now() >= until)
                break;
            if (now() >= nextTick) {
                nextTick = now() + 1000;
                if (!panelBusy(dm_))
                    perform(QStringLiteral("timer"), [&] { return timerTick(dm_, work_); });
            }
            act();
        }
    }

private:
    data::Tdm& dm_;
    data::WorkQueries& work_;
    const Options& options_;
    Journal& journal_;
    std::seed_seq seeds_;  // the run's seed and the terminal's number: each terminal its own jitter
    std::mt19937_64 rng_;
    std::vector<int> tables_;
    std::vector<int> menu_;

    template <class T>
    const T& any(const std::vector<T>& items)
    {
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng_)];
    }

    // A human pace: the mean pause, give or take half of it.
    void pause()
    {
        if (options_.paceMs <= 0)
            return;
        const int ms = std::uniform_int_distribution<int>(options_.paceMs / 2, options_.paceMs * 3 / 2)(rng_);
        QThread::msleep(ulong(ms));
    }

    void act()
    {
        const Screen s = screen(dm_);
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        std::vector<ScreenLine> lowerable;
        for (const ScreenLine& l : s.lines)
            if (l.quantity > 1)
                lowerable.push_back(l);

        if (s.table == 0 || roll < 14 || roll >= 96) {
            const int table = any(tables_);
            perform(QStringLiteral("table"), [&] { return selectTable(dm_, table); });
        } else if (roll >= 50 && roll < 62 && !s.lines.empty()) {
            const int sn = any(s.lines).sn;
            perform(QStringLiteral("raise"), [&] { return raiseLine(dm_, sn); });
        } else if (roll >= 62 && roll < 70 && !lowerable.empty()) {
            const int sn = any(lowerable).sn;
            perform(QStringLiteral("lower"), [&] { return lowerLine(dm_, sn); });
        } else if (roll >= 70 && roll < 74 && !s.lines.empty()) {
            const int sn = any(s.lines).sn;
            perform(QStringLiteral("cancel-line"), [&] { return cancelLine(dm_, sn); });
        } else if (roll >= 74 && roll < 86 && s.check != 0) {
            perform(QStringLiteral("kitchen"), [&] { return printKitchenTicket(dm_); });
        } else if (roll >= 86 && roll < 94 && s.check != 0) {
            perform(QStringLiteral("close-cash"), [&] { return closeInCash(dm_, work_); });
        } else if (roll >= 94 && s.check != 0) {
            perform(QStringLiteral("cancel-check"), [&] { return cancelCheck(dm_); });
        } else {
            // the rest, and whatever needs a line or a check the screen does not show: an order
            const int product = any(menu_);
            perform(QStringLiteral("add"), [&] { return addProduct(dm_, work_, product); });
        }
    }

    template <class Fn>
    void perform(const QString& kind, Fn fn)
    {
        const qint64 start = now();
        QElapsedTimer clock;
        clock.start();
        ActionResult r = fn();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const qint64 end = now();
        journal_.actions.push_back({kind, ms, r.outcome, r.message});
        for (QuantityChange& c : r.changes) {
            c.startMs = start;
            c.endMs = end;
            journal_.changes.push_back(c);
        }
        journal_.cancelledLines.insert(journal_.cancelledLines.end(), r.cancelledLines.begin(), r.cancelledLines.end());
        if (r.closed)
            journal_.closedChecks.push_back(*r.closed);
        if (r.cancelledCheck)
            journal_.cancelledChecks.push_back(r.cancelledCheck);
    }
};

// Restores the printing the program would use, whatever way the terminal ends.
struct SinkScope {
    explicit SinkScope(report::PrintSink* sink) { report::setDefaultPrintSink(sink); }
    ~SinkScope() { report::setDefaultPrintSink(nullptr); }
};

bool waitForGo()
{
    std::cout << "ready" << std::endl;
    std::string line;
    return std::getline(std::cin, line) && line == "go";
}

void writeJournal(const Journal& journal, const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(journal.toJson()).toJson(QJsonDocument::Compact)) < 0 ||
        !f.commit())
        std::cerr << "servinola-load: cannot write " << qPrintable(path) << "\n";
}

}  // namespace

int runTerminal(const Options& options)
{
    Journal journal;
    journal.terminal = options.terminal;
    try {
        const QString folder = terminalFolder(options.workDir, options.terminal);
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            throw std::runtime_error(("cannot create " + folder).toStdString());
        installKitchenTicket(folder);
        const auto credentials = fb::Credentials::fromSettings(QCoreApplication::applicationDirPath() +
                                                               QStringLiteral("/servinola.conf"));
        const QString settings = folder + QStringLiteral("/DB_AYAR.GDB");
        data::createSettingsDatabase(settings, credentials);

        PrintLog printer(printLogPath(options.workDir, options.terminal));
        SinkScope printing(&printer);
        data::Tdm dm(credentials);
        dm.setProgramFolder(folder);
        dm.openSettings(settings);
        dm.T_Dokunmatik->open();
        configure(dm, options.terminal);
        dm.connectMain(options.database);
        data::WorkQueries work(dm);
        openPanel(dm, work);
        Waiter waiter(dm, work, options, journal);

        if (!waitForGo()) {
            journal.fatal = QStringLiteral("not started");
        } else {
            waiter.work(now() + qint64(options.seconds) * 1000);
        }
    } catch (const fb::Error& e) {
        journal.fatal = e.message();
    } catch (const std::exception& e) {
        journal.fatal = QString::fromLocal8Bit(e.what());
    }
    writeJournal(journal, journalPath(options.workDir, options.terminal));
    if (!journal.fatal.isEmpty())
        std::cerr << "servinola-load: terminal " << options.terminal << ": " << qPrintable(journal.fatal) << "\n";
    return journal.fatal.isEmpty() ? 0 : 1;
}

}  // namespace sv::load
