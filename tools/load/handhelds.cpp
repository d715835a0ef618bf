/*
 * Serves the waiter server for a load run and plays the phones that use it. The server runs in its
 * own process on a fresh folder and settings database, with the kitchen printer going to a print
 * log. It prints "ready <port>" and serves until the coordinator closes its input. Each phone logs
 * in over HTTP, builds a short menu, and opens a WebSocket in the same session. It then taps at
 * random until its deadline, journaling each request's latency and outcome along with the line
 * changes and cancels the server confirmed. Server pushes and answers keep the phone's copy of the
 * watched table's lines current. The journal is written once, whole, when the phone ends.
 */
#include "handhelds.h"

#include "actions.h"
#include "journal.h"
#include "printlog.h"
#include "terminal.h"

#include "data/databases.h"
#include "waiterserver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <unistd.h>

namespace sv::load {

// The server's print log sits in the work folder, where the coordinator reads it after the server
// has ended.
QString waiterPrintLogPath(const QString& workDir)
{
    return workDir + QStringLiteral("/waiter-printed.jsonl");
}

namespace {

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A local event loop rather than a sleep, so network replies and WebSocket messages are handled
// during the wait.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

// ------------------------------------------------------------------ the server

int runWaiterServer(const Options& options)
{
    try {
        const QString folder = options.workDir + QStringLiteral("/waiter");
        // Files from an earlier run in the same work folder are removed first, so the server
        // starts empty.
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            throw std::runtime_error(("cannot create " + folder).toStdString());
        installKitchenTicket(folder);
        waiter::Workspace workspace;
        workspace.folder = folder;
        workspace.database = options.database;
        workspace.credentials = fb::Credentials::fromSettings(QCoreApplication::applicationDirPath() +
                                                              QStringLiteral("/servinola.conf"));
        data::createSettingsDatabase(workspace.settingsPath(), workspace.credentials);
        {
            data::Tdm dm(workspace.credentials);
            dm.openSettings(workspace.settingsPath());
            dm.T_Ayar->edit();
            dm.T_Ayar->field("YAZICI_2").setValue(kKitchenPrinter);  // the kitchen ticket goes to the print log
            dm.T_Ayar->field("GARSON_OPSIYON").setValue(QStringLiteral("False"));
            dm.T_Ayar->post();
            dm.commitSettings();
        }
        PrintLog printer(waiterPrintLogPath(options.workDir));
        // The print sink is set before the server starts and cleared on both the normal and the
        // failing exit.
        report::setDefaultPrintSink(&printer);
        waiter::ServerOptions serverOptions;
        // Port 0 lets the system choose; start returns the real port, which is printed for the
        // coordinator's serverPort.
        serverOptions.port = 0;
        waiter::WaiterServer server(workspace, serverOptions);
        const quint16 port = server.start();
        std::cout << "ready " << port << std::endl;
        // serves until the coordinator closes our input
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&input] {
            char buffer[256];
            // Whatever is read is discarded; only end of input (0) or a read error stops the
            // server.
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        QCoreApplication::exec();
        report::setDefaultPrintSink(nullptr);
        return 0;
    } catch (const fb::Error& e) {
        std::cerr << "servinola-load: waiter server: " << qPrintable(e.message()) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "servinola-load: waiter server: " << e.what() << "\n";
    }
    report::setDefaultPrintSink(nullptr);
    return 1;
}

// ------------------------------------------------------------------ a phone

namespace {

struct Answer {
    int status = 0;
    QJsonObject body;
    QJsonArray list;
};

class Phone {
public:
    // seeds_ is declared before rng_ and so is built first. It mixes both halves of the run's seed
    // with the handheld number, so each phone has its own sequence that a given seed repeats.
    Phone(const Options& options, Journal& journal)
        : options_(options), journal_(journal), base_(QStringLiteral("http://127.0.0.1:%1").arg(options.port)),
          seeds_{quint32(options.seed), quint32(options.seed >> 32), quint32(1000 + options.handheld)}, rng_(seeds_)
    {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) {
            const QJsonObject push = QJsonDocument::fromJson(m.toUtf8()).object();
            if (push.value(QStringLiteral("type")) == QLatin1String("check"))
                show(push);
        });
    }

    void setUp()
    {
        // The password comes from the environment variable the coordinator set for this process.
        const Answer login = call("POST", QStringLiteral("login"),
                                  {{"user", options_.user}, {"password", qEnvironmentVariable("SERVINOLA_LOAD_PASSWORD")}});
        if (login.status != 200)
            throw std::runtime_error(("login: " + login.body.value(QStringLiteral("error")).toString()).toStdString());
        const Answer tables = call("GET", QStringLiteral("tables"));
        // Only the first options_.tables tables, in the server's order, are used.
        for (const QJsonValue& t : tables.list)
            if (int(tables_.size()) < options_.tables)
                tables_.push_back(t.toObject().value(QStringLiteral("id")).toInt());
        // a short menu spread over the products, as the terminals order
        std::vector<int> products;
        for (const QJsonValue& g : call("GET", QStringLiteral("menu")).body.value(QStringLiteral("groups")).toArray())
            for (const QJsonValue& p : g.toObject().value(QStringLiteral("products")).toArray())
                products.push_back(p.toObject().value(QStringLiteral("id")).toInt());
        std::sort(products.begin(), products.end());
        const size_t menu = std::min<size_t>(products.size(), 8);
        // The menu is spread evenly over the sorted ids: with 20 products it takes indices 0, 2,
        // 5, 7, 10, 12, 15 and 17.
        for (size_t i = 0; i < menu; ++i)
            menu_.push_back(products[i * products.size() / menu]);
        if (tables_.empty() || menu_.empty())
            throw std::runtime_error("the server shows no tables or no products");

        QNetworkRequest handshake(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(options_.port)));
        QByteArray cookie;
        // The session cookies that the login left in the manager's jar are copied onto the
        // handshake, so the socket is opened in that session.
        for (const QNetworkCookie& c : nam_.cookieJar()->cookiesForUrl(QUrl(base_)))
            cookie += c.toRawForm(QNetworkCookie::NameAndValueOnly);
        handshake.setRawHeader("Cookie", cookie);
        socket_.open(handshake);
        QElapsedTimer t;
        t.start();
        // Up to ten seconds, with events handled while waiting.
        while (socket_.state() != QAbstractSocket::ConnectedState && !t.hasExpired(10000))
            waitMs(10);
        if (socket_.state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error("the WebSocket did not connect");
    }

    void work(qint64 until)
    {
        for (;;) {
            // The pause comes before the deadline check, so no tap starts after until, though one
            // started just before it may end after it.
            pause();
            if (now() >= until)
                break;
            act();
        }
    }

private:
    const Options& options_;
    Journal& journal_;
    QString base_;
    QNetworkAccessManager nam_;
    QWebSocket socket_;
    std::seed_seq seeds_;
    std::mt19937_64 rng_;
    std::vector<int> tables_, menu_;
    int table_ = 0;
    std::vector<ScreenLine> lines_;

    template <class T>
    const T& any(const std::vector<T>& items)
    {
        // Requires a non-empty list: setUp makes sure tables_ and menu_ have items, and act checks
        // each line list before picking from it.
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng_)];
    }

    void pause()
    {
        if (options_.paceMs <= 0) {
            QCoreApplication::processEvents();
            return;
        }
        // With paceMs 200 each pause lasts between 100 and 300 ms.
        waitMs(std::uniform_int_distribution<int>(options_.paceMs / 2, options_.paceMs * 3 / 2)(rng_));
    }

    void show(const QJsonObject& view)
    {
        // Views of any table other than the watched one are ignored, so a late push about a table
        // left behind does not overwrite the lines.
        if (view.value(QStringLiteral("table")).toObject().value(QStringLiteral("id")).toInt() != table_)
            return;
        lines_.clear();
        for (const QJsonValue& l : view.value(QStringLiteral("lines")).toArray())
            lines_.push_back({l.toObject().value(QStringLiteral("sn")).toInt(),
                              l.toObject().value(QStringLiteral("quantity")).toDouble()});
    }

    Answer call(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        QNetworkRequest req(QUrl(base_ + QStringLiteral("/api/") + path));
        if (method == "POST")
            req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* r = nam_.sendCustomRequest(req, method, method == "POST" ? QJsonDocument(body).toJson() : QByteArray());
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A request unanswered after 60 s gives status 0, which perform books as an Error.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (!r->isFinished())
            loop.exec();
        Answer a;
        a.status = r->isFinished() ? r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        const QJsonDocument doc = QJsonDocument::fromJson(r->readAll());
        a.body = doc.object();
        a.list = doc.array();
        // The reply is aborted after being read, so a request that timed out does not finish
        // later.
        r->abort();
        r->deleteLater();
        return a;
    }

    // One tap: the request, its latency, and what the server said was done.
    template <class Done>
    void perform(const QString& kind, const QByteArray& method, const QString& path, const QJsonObject& body, Done done)
    {
        const qint64 start = now();
        QElapsedTimer clock;
        clock.start();
        const Answer a = call(method, path, body);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const qint64 end = now();
        // the record goes first: what `done` finds wrong in the answer is booked on this action
        journal_.actions.push_back({kind, ms, Outcome::Ok, {}});
        // On success the answer's view replaces the lines before `done` books what changed.
        if (a.status == 200) {
            show(a.body);
            done(a, start, end);
        } else {
            // the program's refusals (the check or line changed meanwhile) are told to the waiter
            ActionRecord& record = journal_.actions.back();
            // Only 409 is a refusal; every other status, including 0 for a timeout, is an error.
            record.outcome = a.status == 409 ? Outcome::Refused : Outcome::Error;
            record.message = QStringLiteral("%1 %2").arg(a.status).arg(a.body.value(QStringLiteral("error")).toString());
        }
    }

    void changed(int sn, double delta, bool created, qint64 start, qint64 end)
    {
        // A success whose answer names no line turns the record that perform just pushed into an
        // error.
        if (sn <= 0) {
            journal_.actions.back().outcome = Outcome::Error;
            journal_.actions.back().message = QStringLiteral("the answer names no line");
            return;
        }
        journal_.changes.push_back({sn, delta, created, start, end});
    }

    void act()
    {
        // Rolls 0–13 and 96–99 pick a new table (also forced while none is chosen). 50–61 raises a
        // line, 62–69 lowers one, 70–73 cancels one, and 74–85 asks for a kitchen ticket.
        // Everything else adds a product, including a line roll with no line to act on.
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        std::vector<ScreenLine> lowerable;
        // Only lines above one unit may be lowered, so a lower never takes a line to zero.
        for (const ScreenLine& l : lines_)
            if (l.quantity > 1)
                lowerable.push_back(l);
        const QString table = QStringLiteral("tables/%1").arg(table_);
        auto nothing = [](const Answer&, qint64, qint64) {};

        if (table_ == 0 || roll < 14 || roll >= 96) {
            table_ = any(tables_);
            lines_.clear();
            // The "watch" message asks the server to push this table's check over the socket, and
            // the GET then loads its current view.
            socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"watch", table_}}).toJson(QJsonDocument::Compact)));
            perform(QStringLiteral("hh-table"), "GET", QStringLiteral("tables/%1").arg(table_), {}, nothing);
        } else if (roll >= 50 && roll < 62 && !lines_.empty()) {
            const int sn = any(lines_).sn;
            perform(QStringLiteral("hh-raise"), "POST", QStringLiteral("%1/lines/%2/plus").arg(table).arg(sn), {},
                    [&](const Answer&, qint64 s, qint64 e) { changed(sn, 1, false, s, e); });
        } else if (roll >= 62 && roll < 70 && !lowerable.empty()) {
            const int sn = any(lowerable).sn;
            perform(QStringLiteral("hh-lower"), "POST", QStringLiteral("%1/lines/%2/minus").arg(table).arg(sn), {},
                    [&](const Answer&, qint64 s, qint64 e) { changed(sn, -1, false, s, e); });
        } else if (roll >= 70 && roll < 74 && !lines_.empty()) {
            const int sn = any(lines_).sn;
            perform(QStringLiteral("hh-cancel-line"), "POST", QStringLiteral("%1/lines/%2/cancel").arg(table).arg(sn), {},
                    [&](const Answer&, qint64, qint64) { journal_.cancelledLines.push_back(sn); });
        } else if (roll >= 74 && roll < 86) {
            perform(QStringLiteral("hh-kitchen"), "POST", table + QStringLiteral("/kitchen"), {}, nothing);
        } else {
            const int product = any(menu_);
            perform(QStringLiteral("hh-add"), "POST", table + QStringLiteral("/add"), {{"product", product}},
                    [&](const Answer& a, qint64 s, qint64 e) {
                        const QJsonObject added = a.body.value(QStringLiteral("added")).toObject();
                        changed(added.value(QStringLiteral("sn")).toInt(), 1, added.value(QStringLiteral("created")).toBool(), s, e);
                    });
        }
    }
};

}  // namespace

int runHandheld(const Options& options)
{
    Journal journal;
    // terminal + handheld equals the number the coordinator gave this phone, so it reads the
    // journal from the right path.
    journal.terminal = options.terminals + options.handheld;
    try {
        Phone phone(options, journal);
        phone.setUp();
        std::cout << "ready" << std::endl;
        std::string line;
        // Closed input or any line but "go" leaves the phone unstarted, with the journal still
        // written.
        if (!std::getline(std::cin, line) || line != "go")
            journal.fatal = QStringLiteral("not started");
        else
            phone.work(now() + qint64(options.seconds) * 1000);
    } catch (const std::exception& e) {
        journal.fatal = QString::fromLocal8Bit(e.what());
    }
    journal.finished = true;  // read as the one line of a journal kept as it goes
    // QSaveFile replaces the journal only when commit succeeds, so the coordinator never reads a
    // half-written one.
    QSaveFile f(journalPath(options.workDir, journal.terminal));
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(journal.toJson()).toJson(QJsonDocument::Compact)) < 0 ||
        !f.commit())
        std::cerr << "servinola-load: cannot write the journal of handheld " << options.handheld << "\n";
    if (!journal.fatal.isEmpty())
        std::cerr << "servinola-load: handheld " << options.handheld << ": " << qPrintable(journal.fatal) << "\n";
    return journal.fatal.isEmpty() ? 0 : 1;
}

}  // namespace sv::load
