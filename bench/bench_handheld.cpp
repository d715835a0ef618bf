// A waiter's tap on a phone: the product through the handheld server's HTTP API to the stored
// line, and the change pushed to a second phone's WebSocket.
#include "benchdb.h"

#include "data/databases.h"
#include "waiterserver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

using namespace sv;

namespace {

// Runs the event loop until done() or the time is up.
template <class Done>
bool spin(Done done, int ms = 5000)
{
    // Checks done() before each round of event processing, so it returns true at once if the
    // condition already holds. Replies and socket messages only move forward while processEvents
    // runs inside this loop.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The deadline is checked only between rounds, so a wait can run past ms by up to one
        // round. On timeout it returns false, and the caller decides what to skip.
        if (t.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Sends the body as compact JSON. The reply finishes only while the event loop runs, and the
// caller deletes it.
QNetworkReply* post(QNetworkAccessManager& nam, const QString& url, const QJsonObject& body)
{
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return nam.post(req, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

void BM_HandheldAddLine(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString db = bench::freshDemoDatabase("handheld");
    {
        // The workspace folder gets a database.txt holding the demo database's path and a newline.
        // The file closes at the end of this block, before the server is built.
        QFile f(folder.path() + QStringLiteral("/database.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(db.toUtf8() + '\n');
    }
    waiter::Workspace workspace;
    workspace.folder = folder.path();
    workspace.database = db;
    workspace.credentials = bench::credentials();
    data::createSettingsDatabase(workspace.settingsPath(), workspace.credentials);
    waiter::ServerOptions options;
    options.port = 0;
    waiter::WaiterServer server(workspace, options);
    const quint16 port = server.start();
    const QString base = QStringLiteral("http://127.0.0.1:%1/api/").arg(port);

    // two phones of one user: one taps, the other shows the same table
    QNetworkAccessManager tapping, watching;
    // Each manager logs in on its own and keeps its own cookie jar. A failed login deletes its
    // reply, then skips the benchmark before any timing.
    for (QNetworkAccessManager* nam : {&tapping, &watching}) {
        QNetworkReply* r = post(*nam, base + QStringLiteral("login"), {{"user", "admin"}, {"password", "bench"}});
        spin([r] { return r->isFinished(); });
        if (r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            state.SkipWithError("login failed");
            delete r;
            return;
        }
        delete r;
    }
    QWebSocket socket;
    int pushes = 0;
    // Only text frames containing the compact "type":"check" pair are counted, so a space after
    // the colon would not match.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&pushes](const QString& m) {
        if (m.contains(QLatin1String("\"type\":\"check\"")))
            ++pushes;
    });
    QNetworkRequest handshake(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    QByteArray cookie;
    // The handshake carries the watching manager's cookies for the API base URL, in name=value
    // form.
    for (const QNetworkCookie& c : watching.cookieJar()->cookiesForUrl(QUrl(base)))
        cookie += c.toRawForm(QNetworkCookie::NameAndValueOnly);
    handshake.setRawHeader("Cookie", cookie);
    socket.open(handshake);
    if (!spin([&] { return socket.state() == QAbstractSocket::ConnectedState; })) {
        state.SkipWithError("no WebSocket");
        return;
    }
    // Table 1 is the table every tap posts to. The 50 ms spin below never meets its condition and
    // only lets the event loop run before timing starts.
    socket.sendTextMessage(QStringLiteral("{\"watch\":1}"));
    spin([] { return false; }, 50);

    int i = 0;
    for (auto _ : state) {
        const int before = pushes;
        QNetworkReply* r = post(tapping, base + QStringLiteral("tables/1/add"), {{"product", i % 40 + 1}});
        // The timed span ends only when the HTTP reply has finished and at least one new check
        // push has arrived. Products cycle 1 to 40, so i = 41 adds product 2.
        const bool ok = spin([&] { return r->isFinished() && pushes > before; });
        if (!ok || r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            state.SkipWithError("the tap was not stored and pushed");
            delete r;
            break;
        }
        delete r;
        ++i;
    }
}
BENCHMARK(BM_HandheldAddLine)->Unit(benchmark::kMillisecond);

}  // namespace
