// The handheld server through a Qt network client: login and its cookie, failed logins slowed,
// rights and sessions checked on the server, orders through the panel's operations with a desktop
// workstation on the same table, and the pushes another phone receives.
#include "data/passwords.h"
#include "platform/report/printing.h"
#include "platform/text/workstation.h"
#include "settlement/checkclose.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "waiterserver.h"
#include "workstation.h"

#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWebSocket>
#include <QtTest>

using namespace sv;

namespace {

// Stands in for the printers: every job is recorded as a (printer, plain text) pair and nothing is
// printed. init installs it as the default sink and empties it, so tests can count jobs and see
// which printer each one went to and what it said.
class Sink : public report::PrintSink {
public:
    // These are the names init writes into YAZICI_1 and YAZICI_2, so the printers the server's
    // settings name are ones this sink reports.
    QStringList printers() const override { return {"KASA", "MUTFAK"}; }
    // The int argument is ignored. Each call appends one entry, so a ticket printed twice shows up
    // as two entries.
    void submit(const report::PreparedReport& report, const QString& printer, int) override
    {
        jobs.push_back({printer, report.plainText()});
    }
    std::vector<std::pair<QString, QString>> jobs;
};

// One HTTP answer flattened for assertions. body is filled when the payload was a JSON object and
// list when it was an array; the other stays empty, and both stay empty for non-JSON. raw keeps
// the bytes so tests can search for text that must or must not appear.
struct Reply {
    int status = 0;
    QJsonObject body;
    QJsonArray list;
    QByteArray raw;
    QList<QByteArray> cookies;  // Set-Cookie headers as sent
    // send stores every header name lowercased, so lowering the asked name here makes the lookup
    // case-insensitive.
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    QHash<QByteArray, QByteArray> headers;
};

// A phone: its own cookies, synchronous requests.
class Phone {
public:
    // base is the scheme, host and port with no trailing slash, as startServer builds it; paths
    // are appended to it as given.
    explicit Phone(QString base) : base_(std::move(base)) {}

    // Blocks the test but not the server, which runs on the same thread: QSignalSpy::wait spins
    // the event loop for up to 15 seconds. Only a POST carries a body, the serialized object. With
    // asJson false the Content-Type is left off, so a test can send a POST that is not declared as
    // JSON. Extra raw headers, such as Origin or Cookie, are set last.
    Reply send(const QByteArray& method, const QString& path, const QJsonObject& body = {},
               const QList<std::pair<QByteArray, QByteArray>>& extra = {}, bool asJson = true)
    {
        QNetworkRequest req(QUrl(base_ + path));
        // GET and DELETE get no Content-Type and, from the next call, an empty body.
        if (method == "POST" && asJson)
            req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        for (const auto& [k, v] : extra)
            req.setRawHeader(k, v);
        // sendCustomRequest takes the method as bytes, which lets the table-driven test send
        // DELETE through the same path as GET and POST.
        QNetworkReply* r = nam.sendCustomRequest(req, method, method == "POST" ? QJsonDocument(body).toJson() : QByteArray());
        // Lets the tls test reach a server with a self-signed certificate; over plain HTTP it has
        // no effect.
        r->ignoreSslErrors();
        // The spy is attached before the event loop runs again, so the finished signal cannot slip
        // past it.
        QSignalSpy done(r, &QNetworkReply::finished);
        // Waiting only when the reply has not ended avoids a 15-second stall on one that already
        // finished.
        if (!r->isFinished())
            done.wait(15000);
        Reply out;
        // An invalid attribute converts to 0. A timeout or a refused connection therefore shows up
        // as status 0 rather than failing here.
        out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.raw = r->readAll();
        // A payload that is not JSON gives a null document, so body and list are both empty and
        // only raw holds the answer.
        const QJsonDocument doc = QJsonDocument::fromJson(out.raw);
        out.body = doc.object();
        out.list = doc.array();
        // Names are lowercased on insert. A repeated name keeps only its last value in headers,
        // because QHash::insert replaces; cookies keeps every Set-Cookie value in order.
        for (const auto& [k, v] : r->rawHeaderPairs()) {
            out.headers.insert(k.toLower(), v);
            if (k.toLower() == "set-cookie")
                out.cookies << v;
        }
        // deleteLater rather than delete, because the reply may still be referenced by events
        // queued for it; it is freed on a later turn of the event loop.
        r->deleteLater();
        return out;
    }
    Reply get(const QString& path) { return send("GET", path); }
    Reply post(const QString& path, const QJsonObject& body = {}) { return send("POST", path, body); }
    // On success the session cookie lands in this Phone's own cookie jar, and later requests from
    // the same Phone send it back.
    Reply login(const QString& user, const QString& password)
    {
        return post("/api/login", {{"user", user}, {"password", password}});
    }
    // Joins this Phone's cookies for base into one Cookie header value, such as "a=1; b=2". Pushes
    // needs it because its socket does not read this manager's jar. The result is empty when the
    // Phone has no cookie.
    QByteArray cookieHeader()
    {
        QByteArray h;
        // NameAndValueOnly drops attributes such as HttpOnly or SameSite, which a Cookie request
        // header must not carry.
        for (const QNetworkCookie& c : nam.cookieJar()->cookiesForUrl(QUrl(base_)))
            h += (h.isEmpty() ? "" : "; ") + c.toRawForm(QNetworkCookie::NameAndValueOnly);
        return h;
    }

    // Each Phone has its own manager and jar, so two Phone objects act as two separate devices.
    // Being public lets cookieHeader reach the jar.
    QNetworkAccessManager nam;

private:
    QString base_;
};

// A phone's WebSocket: every message it received, in order.
class Pushes {
public:
    // The message handler is connected before open, so no early push, such as the first "tables"
    // list, is lost. An empty cookie sends no Cookie header at all, which makes this socket a
    // stranger to the server.
    Pushes(const QString& url, const QByteArray& cookie)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& m) { messages.push_back(QJsonDocument::fromJson(m.toUtf8()).object()); });
        QNetworkRequest req{QUrl(url)};
        if (!cookie.isEmpty())
            req.setRawHeader("Cookie", cookie);
        socket.open(req);
    }
    // Sends {"watch": masaId}. Tests follow it with a short qWait so the server handles it before
    // the next write they want pushed.
    void watch(int masaId)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"watch", masaId}}).toJson()));
    }
    // The first message since `from` that satisfies pred, waiting up to ms.
    std::optional<QJsonObject> waitFor(const std::function<bool(const QJsonObject&)>& pred, int ms = 1000, size_t from = 0)
    {
        QElapsedTimer t;
        t.start();
        // Each pass rescans from `from`, so the oldest match wins, and a message that arrived
        // before the call counts. The timeout is checked only after a full scan, so even ms = 0
        // looks at what is already there.
        for (;;) {
            for (size_t i = from; i < messages.size(); ++i)
                if (pred(messages[i]))
                    return messages[i];
            if (t.hasExpired(ms))
                return std::nullopt;
            // qWait runs the event loop, which lets the socket deliver messages and the in-process
            // server answer while this loop polls.
            QTest::qWait(10);
        }
    }
    QWebSocket socket;
    // Only grows. Tests note size() before an action and pass it as `from`, so pushes sent before
    // that action cannot satisfy the wait.
    std::vector<QJsonObject> messages;
};

// Finds the entry of "lines" whose "sn" equals sn. Reply bodies and pushed "check" messages both
// carry that array, so this works on either. An empty object means no such line, which tests read
// as "not shown" or "cancelled".
QJsonObject lineBySn(const QJsonObject& view, int sn)
{
    for (const QJsonValue& v : view.value("lines").toArray())
        if (v.toObject().value("sn").toInt() == sn)
            return v.toObject();
    return {};
}

}  // namespace

// init and cleanup give every test slot a fresh desk and an empty sink. The server is started
// inside each slot, because some slots change settings or options first.
class TestWaiter : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> desk;  // a desktop workstation on the same database
    // A member, so one folder serves the whole run; init rewrites database.txt and recreates the
    // settings database before each test.
    QTemporaryDir folder;                     // the server's workspace
    // Reset first in cleanup, so it stops while the sink and the desk it shares the database with
    // still exist.
    std::unique_ptr<waiter::WaiterServer> server;
    Sink sink;
    // Filled by startServer, so they are valid only after it ran in the current test.
    QString base, wsUrl;
    int tea = 0, soup = 0;  // products of the demo menu

    // Queries the desk's main database, the same one init points the server at through
    // database.txt, so writes made by the server are visible here.
    QVariant committed(const QString& sql) { return test::committed(desk->mainDb(), sql); }
    void exec(const QString& sql) { test::execCommitted(desk->mainDb(), sql); }

    // Forces port 0 so the system picks a free port, then builds base and wsUrl from the port and
    // from secure(). The tls test makes secure() true through the certificate options. The
    // workspace opened here is the one init prepared, so any setServerAyar call must come before
    // this.
    void startServer(waiter::ServerOptions options = {})
    {
        options.port = 0;
        server = std::make_unique<waiter::WaiterServer>(waiter::Workspace::open(folder.path()), options);
        const quint16 port = server->start();
        QVERIFY(port > 0);
        const QString scheme = server->secure() ? QStringLiteral("https") : QStringLiteral("http");
        base = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(port);
        wsUrl = QStringLiteral("%1://127.0.0.1:%2/ws").arg(server->secure() ? QStringLiteral("wss") : QStringLiteral("ws")).arg(port);
    }

    int product(const char* name)
    {
        // Matches the product name exactly. A missing product converts to 0, which init rejects
        // for tea and soup.
        return committed(QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'").arg(QString::fromUtf8(name))).toInt();
    }

    // The settings of the server's workspace, as its administrator sets them before starting it.
    void setServerAyar(const std::vector<std::pair<const char*, QString>>& values)
    {
        // Writes the given columns into the current row of the workspace's settings database, then
        // posts and commits. init calls it for the defaults, and waiterChosenWhenRequired calls it
        // again before startServer to switch the waiter option on.
        data::Tdm cfg(test::credentials());
        cfg.openSettings(folder.path() + "/DB_AYAR.GDB");
        cfg.T_Ayar->edit();
        for (const auto& [column, value] : values)
            cfg.T_Ayar->field(QLatin1String(column)).setValue(value);
        cfg.T_Ayar->post();
        cfg.commitSettings();
    }

    // Stores the hashed password, never the plain one, plus a rights row whose PANEL_HAREKETIPTAL
    // is the text 'True' or 'False'. lineCancelNeedsTheRight later flips that text with an UPDATE
    // while the user is logged in.
    void addUser(int id, const QString& name, const QString& password, bool lineCancel)
    {
        exec(QStringLiteral("INSERT INTO T_KULLANICI (KULLANICI_ID, KULLANICI_ADI, SIFRE) VALUES (%1, '%2', '%3')")
                 .arg(id).arg(name, data::hashPassword(password)));
        exec(QStringLiteral("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, PANEL_HAREKETIPTAL) VALUES (%1, '%2')")
                 .arg(id).arg(lineCancel ? QStringLiteral("True") : QStringLiteral("False")));
    }

private slots:
    // Order matters here. The desk must exist before its database path is written to database.txt.
    // The settings database must exist before setServerAyar edits it. The report templates must be
    // in rapor before anything prints. Tea and soup are looked up last, through the desk.
    void init()
    {
        // The Turkish locale is set before anything else in each test.
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        desk = std::make_unique<test::Workstation>();
        // "kasa" is the desk's user; kitchenDisplay expects it as the waiter on the desk's kitchen
        // ticket.
        desk->setAyar("KULLANICI_ADI", "kasa");
        const QString dir = folder.path();
        QFile db(dir + "/database.txt");
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(desk->mainDb().toUtf8() + "\n");
        db.close();
        test::freshSettingsDatabase(dir);
        // GARSON_OPSIYON is False so adds need no waiter; only waiterChosenWhenRequired turns it
        // on.
        setServerAyar({{"YAZICI_1", "KASA"}, {"YAZICI_2", "MUTFAK"}, {"GARSON_OPSIYON", "False"}, {"STOK_GRUPLAMA", "False"}});
        QDir().mkpath(dir + "/rapor");
        // Copies every XML template into the workspace's rapor folder; a file that already exists
        // there is not overwritten, because QFile::copy refuses it.
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, dir + "/rapor/" + f);
        sink.jobs.clear();
        // From here on, prints made by the server or by the desk land in sink.jobs.
        report::setDefaultPrintSink(&sink);
        tea = product("ÇAY");
        soup = product("MERCİMEK ÇORBASI");
        QVERIFY(tea > 0);
        QVERIFY(soup > 0);
    }

    // The server goes before the sink is unset and before the desk is destroyed, so it never runs
    // without either of them.
    void cleanup()
    {
        server.reset();
        report::setDefaultPrintSink(nullptr);
        desk.reset();
    }

    // Walks one phone from the page through a failed login, the slowdown, a good login, the checks
    // on its cookie and a write, then logout.
    void pageAndLogin()
    {
        startServer();
        Phone phone(base);
        const Reply page = phone.get("/");
        QCOMPARE(page.status, 200);
        QVERIFY(page.raw.contains("Giriş"));
        // The page must come with a Content-Security-Policy that starts from default-src 'none'.
        QVERIFY(page.header("Content-Security-Policy").contains("default-src 'none'"));
        QCOMPARE(phone.get("/app.js").status, 200);

        QCOMPARE(phone.get("/api/tables").status, 401);
        const Reply wrong = phone.login("admin", "yanlis");
        QCOMPARE(wrong.status, 401);
        QCOMPARE(wrong.body.value("error").toString(), QStringLiteral("Şifre Hatalı"));
        // A failed login must not hand out any cookie.
        QVERIFY(wrong.cookies.isEmpty());
        // at once again, even with the right password: slowed
        const Reply slowed = phone.login("admin", test::adminPassword());
        QCOMPARE(slowed.status, 429);
        QVERIFY(slowed.body.value("error").toString().contains("saniye"));
        // Waiting just over a second is enough to let the next attempt through.
        QTest::qWait(1100);
        const Reply ok = phone.login("admin", test::adminPassword());
        QCOMPARE(ok.status, 200);
        // The login answer must not echo the password back.
        QVERIFY(!ok.raw.contains(test::adminPassword().toUtf8()));
        QCOMPARE(ok.cookies.size(), 1);
        const QByteArray cookie = ok.cookies.first();
        QVERIFY(cookie.contains("HttpOnly"));
        QVERIFY(cookie.contains("SameSite=Strict"));
        // Over plain HTTP the cookie has no Secure flag; the tls test checks the opposite. With no
        // Max-Age or Expires it is a session cookie.
        QVERIFY(!cookie.contains("Secure"));
        QVERIFY(!cookie.contains("Max-Age") && !cookie.contains("Expires"));
        QCOMPARE(phone.get("/api/session").body.value("user").toString(), QStringLiteral("admin"));
        // The admin's rights include line cancel; lineCancelNeedsTheRight checks a user without
        // it.
        QVERIFY(phone.get("/api/session").body.value("rights").toObject().value("hareketIptal").toBool());
        QCOMPARE(phone.get("/api/tables").status, 200);
        QVERIFY(phone.get("/api/tables").list.size() > 3);

        // a write a foreign page sends, or one that is not JSON, is refused before anything happens
        QCOMPARE(phone.send("POST", "/api/tables/1/add", {{"product", tea}}, {{"Origin", "http://evil.example"}}).status, 403);
        QCOMPARE(phone.send("POST", "/api/tables/1/add", {{"product", tea}}, {}, false).status, 403);
        QCOMPARE(committed("SELECT COUNT(*) FROM T_STOK_HAREKET").toInt(), 0);

        // another device without the cookie is a stranger
        Phone other(base);
        QCOMPARE(other.post("/api/tables/1/add", {{"product", tea}}).status, 401);
        // A made-up value under the session cookie's name is treated like no cookie at all.
        QCOMPARE(other.send("POST", "/api/tables/1/add", {{"product", tea}}, {{"Cookie", "servinola_oturum=guessed"}}).status, 401);

        QCOMPARE(phone.post("/api/logout").status, 200);
        QCOMPARE(phone.get("/api/tables").status, 401);
        // Logout removes the session on the server as well, not just on the phone.
        QCOMPARE(server->sessionCount(), 0);
    }

    // Inputs that are not what the page sends change nothing and say so.
    void badRequests_data()
    {
        // One row per malformed or disallowed call. Table 1 is free in a fresh database, so line
        // and kitchen calls on it expect 409. An unknown path expects 404, and an unsupported
        // method expects 405.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("no table") << QByteArray("GET") << "/api/tables/999" << QJsonObject() << 404;
        // An id with SQL text in it gets the same 404 as a table that does not exist.
        QTest::newRow("table not a number") << QByteArray("GET") << "/api/tables/1%20OR%201=1" << QJsonObject() << 404;
        QTest::newRow("no product") << QByteArray("POST") << "/api/tables/1/add" << QJsonObject{{"product", "'; DROP"}} << 400;
        QTest::newRow("unknown product") << QByteArray("POST") << "/api/tables/1/add" << QJsonObject{{"product", 99999}} << 404;
        QTest::newRow("line of a free table") << QByteArray("POST") << "/api/tables/1/lines/1/plus" << QJsonObject() << 409;
        QTest::newRow("unknown remark") << QByteArray("POST") << "/api/tables/1/lines/1/remark" << QJsonObject{{"kind", "x"}} << 400;
        QTest::newRow("kitchen of a free table") << QByteArray("POST") << "/api/tables/1/kitchen" << QJsonObject() << 409;
        QTest::newRow("unknown call") << QByteArray("POST") << "/api/tables/1/close" << QJsonObject() << 404;
        QTest::newRow("other method") << QByteArray("DELETE") << "/api/tables/1" << QJsonObject() << 405;
    }
    // Every row is sent logged in as admin. Besides the status, the answer must carry a non-empty
    // error and must not contain a table name. Neither T_STOK_HAREKET nor T_ADISYON may gain a
    // row.
    void badRequests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        startServer();
        Phone phone(base);
        QCOMPARE(phone.login("admin", test::adminPassword()).status, 200);
        const Reply r = phone.send(method, path, body);
        QCOMPARE(r.status, status);
        QVERIFY(!r.body.value("error").toString().isEmpty());
        QVERIFY(!r.raw.contains("T_STOK_HAREKET"));  // the database's own words stay on the server
        QCOMPARE(committed("SELECT COUNT(*) FROM T_STOK_HAREKET").toInt(), 0);
        QCOMPARE(committed("SELECT COUNT(*) FROM T_ADISYON").toInt(), 0);
    }

    // Two phones and a desktop workstation on one table: every write through the panel's
    // operations, the other phone sees each change pushed.
    void ordersFromTwoPhonesAndTheDesk()
    {
        startServer();
        Phone a(base), b(base);
        QCOMPARE(a.login("admin", test::adminPassword()).status, 200);
        addUser(2, "garson", "garson-pw", true);
        QCOMPARE(b.login("garson", "garson-pw").status, 200);
        // b's socket authenticates with b's cookie. The first "tables" push confirms it was
        // accepted. b then watches table 1 and waits 50 ms so the subscription is in place before
        // a writes.
        Pushes bPush(wsUrl, b.cookieHeader());
        QVERIFY(bPush.waitFor([](const QJsonObject& m) { return m.value("type") == "tables"; }));
        bPush.watch(1);
        QTest::qWait(50);

        // a product tap on a free table opens its check
        const Reply added = a.post("/api/tables/1/add", {{"product", tea}});
        QCOMPARE(added.status, 200);
        // The answer carries "added" with the new line's sn and "created", which is true because
        // table 1 was free, next to the check's lines.
        const int sn = added.body.value("added").toObject().value("sn").toInt();
        QVERIFY(added.body.value("added").toObject().value("created").toBool());
        QCOMPARE(lineBySn(added.body, sn).value("name").toString(), QStringLiteral("ÇAY"));
        // The line records the user of the phone that added it.
        QCOMPARE(committed(QStringLiteral("SELECT E_KULLANICI FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toString(),
                 QStringLiteral("admin"));
        const auto pushed = bPush.waitFor([sn](const QJsonObject& m) {
            return m.value("type") == "check" && !lineBySn(m, sn).isEmpty();
        });
        QVERIFY2(pushed, "the other phone shows the new line within a second");
        // Table 1 must also show up with state 2 in a pushed "tables" list.
        QVERIFY(bPush.waitFor([](const QJsonObject& m) {
            if (m.value("type") != "tables")
                return false;
            for (const QJsonValue& t : m.value("tables").toArray())
                if (t.toObject().value("id").toInt() == 1)
                    return t.toObject().value("state").toInt() == 2;
            return false;
        }));

        // +1 is relative: the desk raised the line meanwhile
        desk->dm().Q_Masa->open();
        QVERIFY(desk->dm().Q_Masa->locate("MASA_ID", 1));
        data::WorkQueries work(desk->dm());
        data::Tdegiskenler(desk->dm(), work).SatisTablolariAc();
        QVERIFY(desk->dm().Q_Masa->locate("MASA_ID", 1));
        QVERIFY(desk->dm().Q_Stok_Hareket->locate("SN", sn));
        QVERIFY(tables::addOne(desk->dm()));
        QCOMPARE(lineBySn(b.post(QStringLiteral("/api/tables/1/lines/%1/plus").arg(sn)).body, sn).value("quantity").toDouble(), 3.0);
        QCOMPARE(lineBySn(a.post(QStringLiteral("/api/tables/1/lines/%1/minus").arg(sn)).body, sn).value("quantity").toDouble(), 2.0);

        // a line the desk adds reaches the phone without a request
        const size_t seen = bPush.messages.size();
        // The desk appends a soup line directly on its dataset; its SN is read after post.
        desk->dm().Q_Stok_Hareket->append();
        desk->dm().Q_Stok_Hareket->field("STOK_ID").setValue(soup);
        desk->dm().Q_Stok_Hareket->post();
        const int deskLine = desk->dm().Q_Stok_Hareket->field("SN").asInteger();
        QVERIFY2(bPush.waitFor([deskLine](const QJsonObject& m) { return m.value("type") == "check" && !lineBySn(m, deskLine).isEmpty(); },
                               1000, seen),
                 "the desk's line is pushed within a second");

        // extras as the extras window makes them, from the phone's own ticks
        const QJsonArray extras = a.get("/api/menu").body.value("extras").toArray();
        QVERIFY(extras.size() >= 2);
        // The extras are ticked in the order [1], [0], yet the expected remark lists extras[0]
        // first, then extras[1], then " var". So the remark follows the order of the menu's list,
        // not the order of the ticks.
        const Reply remark = a.post(QStringLiteral("/api/tables/1/lines/%1/remark").arg(deskLine),
                                    {{"kind", "var"}, {"extras", QJsonArray{extras[1].toObject().value("sn"), extras[0].toObject().value("sn")}}});
        QCOMPARE(remark.status, 200);
        const QString expected = extras[0].toObject().value("text").toString() + ", " +
                                 extras[1].toObject().value("text").toString() + " var";
        QCOMPARE(lineBySn(remark.body, deskLine).value("remark").toString(), expected);
        // Kind "tumu" replaces the whole remark with " tümü..", dropping the extras written
        // before.
        QCOMPARE(lineBySn(a.post(QStringLiteral("/api/tables/1/lines/%1/remark").arg(deskLine), {{"kind", "tumu"}}).body, deskLine)
                     .value("remark").toString(), QStringLiteral(" tümü.."));

        // the kitchen gets each unit once: a second tap prints nothing
        const Reply kitchen = a.post("/api/tables/1/kitchen");
        QCOMPARE(kitchen.status, 200);
        QCOMPARE(kitchen.body.value("sent").toInt(), 2);
        QCOMPARE(sink.jobs.size(), size_t(1));
        QCOMPARE(sink.jobs[0].first, QStringLiteral("MUTFAK"));
        QVERIFY(sink.jobs[0].second.contains("ÇAY"));
        QCOMPARE(b.post("/api/tables/1/kitchen").body.value("sent").toInt(), 0);
        QCOMPARE(sink.jobs.size(), size_t(1));
        QCOMPARE(committed(QStringLiteral("SELECT SUM(YAZDIR_KALAN) FROM T_STOK_HAREKET")).toDouble(), 0.0);
        // The receipt is a second job and goes to the KASA printer.
        QCOMPARE(a.post("/api/tables/1/receipt").status, 200);
        QCOMPARE(sink.jobs.size(), size_t(2));
        QCOMPARE(sink.jobs[1].first, QStringLiteral("KASA"));

        // the desk closes the check: the phones' taps on its lines are refused, nothing is written
        desk->dm().Q_Masa->refreshCurrent();
        const int kasa = committed("SELECT MIN(KASA_ID) FROM T_KASA").toInt();
        QCOMPARE(settlement::closeCheckInCash(desk->dm(), work, kasa).outcome, settlement::CashCloseResult::Outcome::Closed);
        const Reply late = b.post(QStringLiteral("/api/tables/1/lines/%1/plus").arg(sn));
        QCOMPARE(late.status, 409);
        QCOMPARE(committed(QStringLiteral("SELECT MIKTAR FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toDouble(), 2.0);
        QVERIFY(bPush.waitFor([](const QJsonObject& m) { return m.value("type") == "check" && m.value("check").isNull(); }));
    }

    // Rights are the server's to check, whatever the page shows.
    void lineCancelNeedsTheRight()
    {
        // komi has no line-cancel right. The session reports that, and cancelling komi's own line
        // is refused with 403 while IPTAL_ID stays 1. After the rights row is updated, the same
        // session is allowed; the line leaves the view, and IPTAL_ID becomes 2 with I_KULLANICI
        // komi.
        startServer();
        addUser(2, "komi", "komi-pw", false);
        Phone phone(base);
        QCOMPARE(phone.login("komi", "komi-pw").status, 200);
        QVERIFY(!phone.get("/api/session").body.value("rights").toObject().value("hareketIptal").toBool());
        const int sn = phone.post("/api/tables/2/add", {{"product", tea}}).body.value("added").toObject().value("sn").toInt();
        QVERIFY(sn > 0);
        const QString cancel = QStringLiteral("/api/tables/2/lines/%1/cancel").arg(sn);
        QCOMPARE(phone.post(cancel).status, 403);
        QCOMPARE(committed(QStringLiteral("SELECT IPTAL_ID FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toInt(), 1);
        exec("UPDATE T_KULLANICI_HAREKET SET PANEL_HAREKETIPTAL = 'True' WHERE KULLANICI_ID = 2");
        const Reply cancelled = phone.post(cancel);
        QCOMPARE(cancelled.status, 200);
        QVERIFY(lineBySn(cancelled.body, sn).isEmpty());
        QCOMPARE(committed(QStringLiteral("SELECT IPTAL_ID || I_KULLANICI FROM T_STOK_HAREKET WHERE SN = %1").arg(sn)).toString(),
                 QStringLiteral("2komi"));
    }

    // "Garson seçimi zorunlu": the phone names the waiter the waiter window would ask for.
    void waiterChosenWhenRequired()
    {
        // The option is written before the server starts. Then both an empty waiter name and one
        // not on the menu's list are refused with the same message, and no check is opened. A
        // listed waiter is accepted and stored in the line's GARSON column.
        setServerAyar({{"GARSON_OPSIYON", "True"}});
        startServer();
        Phone phone(base);
        QCOMPARE(phone.login("admin", test::adminPassword()).status, 200);
        const QJsonObject menu = phone.get("/api/menu").body;
        QVERIFY(menu.value("waiterRequired").toBool());
        const QJsonArray waiters = menu.value("waiters").toArray();
        QVERIFY(!waiters.isEmpty());
        for (const QString& name : {QString(), QStringLiteral("KİMSE")}) {
            const Reply r = phone.post("/api/tables/4/add", {{"product", tea}, {"waiter", name}});
            QCOMPARE(r.status, 400);
            QCOMPARE(r.body.value("error").toString(), QStringLiteral("Lütfen garson seçiniz!"));
        }
        QCOMPARE(committed("SELECT COUNT(*) FROM T_ADISYON").toInt(), 0);
        const Reply ok = phone.post("/api/tables/4/add", {{"product", tea}, {"waiter", waiters[0]}});
        QCOMPARE(ok.status, 200);
        QCOMPARE(committed(QStringLiteral("SELECT GARSON FROM T_STOK_HAREKET WHERE SN = %1")
                               .arg(ok.body.value("added").toObject().value("sn").toInt())).toString(),
                 waiters[0].toString());
    }

    void idleSessionEnds()
    {
        // With a one-second idle limit, a request right after login passes and one 1.3 s later
        // gets 401. The open socket receives a "bye" message, and no session is left.
        waiter::ServerOptions options;
        options.idleSeconds = 1;
        startServer(options);
        Phone phone(base);
        QCOMPARE(phone.login("admin", test::adminPassword()).status, 200);
        Pushes push(wsUrl, phone.cookieHeader());
        QVERIFY(push.waitFor([](const QJsonObject& m) { return m.value("type") == "tables"; }));
        QCOMPARE(phone.get("/api/tables").status, 200);
        QTest::qWait(1300);
        QCOMPARE(phone.get("/api/tables").status, 401);
        QVERIFY(push.waitFor([](const QJsonObject& m) { return m.value("type") == "bye"; }));
        QCOMPARE(server->sessionCount(), 0);

        // a WebSocket without a session hears nothing and is closed
        Pushes stranger(wsUrl, "servinola_oturum=guessed");
        QSignalSpy closed(&stranger.socket, &QWebSocket::disconnected);
        QVERIFY(closed.wait(2000));
        QVERIFY(stranger.messages.empty());
    }

    // A desk's kitchen ticket for table masaId with one product: claimed and printed as the panel does.
    void deskSends(int masaId, int stokId)
    {
        // Opens the sales tables, sets HareketModu to 1, locates the table, adds one line of
        // stokId and prints the kitchen ticket. That is the same path kitchenDisplay and
        // kitchenDisplayInARealBrowser rely on for the desk's tickets.
        data::WorkQueries work(desk->dm());
        data::Tdegiskenler(desk->dm(), work).SatisTablolariAc();
        desk->dm().flags.HareketModu = 1;
        QVERIFY(desk->dm().Q_Masa->locate("MASA_ID", masaId));
        tables::AddProductLine(desk->dm(), work, stokId);
        tables::printKitchenTicket(desk->dm());
    }

    // The kitchen display's API: its right, the tickets a claim keeps, "Hazır" once, "Geri Al".
    void kitchenDisplay()
    {
        // Station 2, named BAR, has a screen, and the SICAK İÇECEKLER group is routed to it. The
        // desk gets the MUTFAK printer and its own copy of the templates, because the desk is the
        // one printing here.
        exec("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, EKRAN, UYARI_DK, GEC_DK) VALUES (2, 'BAR', 'True', 5, 10)");
        exec("UPDATE T_GRUBU SET ISTASYON_ID = 2 WHERE GRUBU = 'SICAK İÇECEKLER'");
        desk->setAyar("YAZICI_2", "MUTFAK");
        QDir().mkpath(desk->folder() + "/rapor");
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, desk->folder() + "/rapor/" + f);
        startServer();
        addUser(2, "garson", "garson-pw", true);
        Phone waiterPhone(base);
        QCOMPARE(waiterPhone.login("garson", "garson-pw").status, 200);
        // A waiter without the display right is refused with 403 on both the list and recall. Only
        // stations with a screen are listed, so admin sees just BAR.
        QCOMPARE(waiterPhone.get("/api/stations").status, 403);
        QCOMPARE(waiterPhone.post("/api/stations/2/recall").status, 403);

        Phone screen(base);
        QCOMPARE(screen.login("admin", test::adminPassword()).status, 200);
        const QJsonArray stations = screen.get("/api/stations").body.value("stations").toArray();
        QCOMPARE(stations.size(), 1);
        QCOMPARE(stations[0].toObject().value("name").toString(), QStringLiteral("BAR"));
        Pushes other(wsUrl, screen.cookieHeader());
        QVERIFY(other.waitFor([](const QJsonObject& m) { return m.value("type") == "tables"; }));
        // Subscribes this socket to station 2's tickets, the way watch subscribes to a table.
        other.socket.sendTextMessage(QStringLiteral("{\"station\": 2}"));
        QTest::qWait(50);

        deskSends(5, tea);
        deskSends(6, soup);  // the kitchen's, no display
        // The push must hold exactly one ticket: tea reaches BAR, while the soup ticket belongs to
        // the kitchen, which has no display.
        const auto pushed = other.waitFor([](const QJsonObject& m) {
            return m.value("type") == "tickets" && m.value("tickets").toArray().size() == 1;
        });
        QVERIFY2(pushed, "the ticket reaches the display within a second");
        const QJsonObject card = pushed->value("tickets").toArray()[0].toObject();
        QCOMPARE(card.value("table").toString(), QStringLiteral("MASA 5"));
        // "kasa" is the desk's KULLANICI_ADI set in init.
        QCOMPARE(card.value("waiter").toString(), QStringLiteral("kasa"));
        QCOMPARE(card.value("lines").toArray()[0].toObject().value("text").toString(), QStringLiteral("1 × ÇAY"));
        const int fis = card.value("id").toInt();

        // Reads the table list and reports the table's "ready" flag, false when the table is not
        // listed.
        auto ready = [&screen](int masaId) {
            for (const QJsonValue& t : screen.get("/api/tables").list)
                if (t.toObject().value("id").toInt() == masaId)
                    return t.toObject().value("ready").toBool();
            return false;
        };
        QVERIFY(!ready(5));
        const QString bump = QStringLiteral("/api/stations/2/tickets/%1/bump").arg(fis);
        // A bump answers with the tickets still open, now none. Table 5 turns ready while table 6
        // does not. A second bump of the same ticket gets 409, and HAZIR_TARIHI is set.
        QCOMPARE(screen.post(bump).body.value("tickets").toArray().size(), 0);
        QVERIFY(ready(5));   // the phones show the table's order ready
        QVERIFY(!ready(6));  // the kitchen's soup was not bumped
        QCOMPARE(screen.post(bump).status, 409);  // the other screen was quicker
        QVERIFY(!committed(QStringLiteral("SELECT HAZIR_TARIHI FROM T_MUTFAK_FIS WHERE FIS_ID = %1").arg(fis)).isNull());
        // Recall puts the ticket back on the display, clears HAZIR_TARIHI and takes table 5's
        // ready flag away.
        QCOMPARE(screen.post("/api/stations/2/recall").body.value("tickets").toArray().size(), 1);
        QVERIFY(!ready(5));
        QVERIFY(committed(QStringLiteral("SELECT HAZIR_TARIHI FROM T_MUTFAK_FIS WHERE FIS_ID = %1").arg(fis)).isNull());
        QCOMPARE(screen.get("/api/stations/1").status, 404);  // the kitchen has no display
    }

    void kitchenDisplayInARealBrowser()
    {
        // Skips unless node, puppeteer-core and chromium are all present; CHROMIUM may point to
        // another binary. The setup is the same as kitchenDisplay's.
        const QString dir = QStringLiteral(SV_BROWSER_DIR);
        const QString node = QStandardPaths::findExecutable("node");
        if (node.isEmpty() || !QFileInfo::exists(dir + "/node_modules/puppeteer-core/package.json") ||
            !QFileInfo::exists(qEnvironmentVariable("CHROMIUM", "/usr/bin/chromium")))
            QSKIP("node, puppeteer-core (tests/browser) or chromium is missing; ./test.sh installs them");
        exec("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, EKRAN, UYARI_DK, GEC_DK) VALUES (2, 'BAR', 'True', 5, 10)");
        exec("UPDATE T_GRUBU SET ISTASYON_ID = 2 WHERE GRUBU = 'SICAK İÇECEKLER'");
        desk->setAyar("YAZICI_2", "MUTFAK");
        QDir().mkpath(desk->folder() + "/rapor");
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, desk->folder() + "/rapor/" + f);
        startServer();
        QProcess browser;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the script through the environment; the arguments carry only the
        // URL and the user.
        env.insert("SERVINOLA_TEST_PASSWORD", test::adminPassword());
        browser.setProcessEnvironment(env);
        browser.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{dir + "/kitchen.mjs", base + "/", "admin"};
        if (qEnvironmentVariableIsSet("SERVINOLA_SHOTS"))
            args << qEnvironmentVariable("SERVINOLA_SHOTS");
        browser.start(node, args);
        QVERIFY(browser.waitForStarted());
        QString output;
        QElapsedTimer t;
        t.start();
        // qWait keeps the server answering while the script runs, with a two-minute limit. Each
        // "SEND" line from the script makes the desk send a tea ticket for table 5, and the test
        // writes "sent" back.
        while (browser.state() != QProcess::NotRunning && !t.hasExpired(120000)) {
            QTest::qWait(20);
            while (browser.canReadLine()) {
                const QString line = QString::fromUtf8(browser.readLine());
                output += line;
                if (line.trimmed() == "SEND") {
                    deskSends(5, tea);
                    browser.write("sent\n");
                }
            }
        }
        // Collects output that arrived after the last read, so the failure message shows
        // everything. A script still running at the limit is killed.
        output += QString::fromUtf8(browser.readAll());
        if (browser.state() != QProcess::NotRunning) {
            browser.kill();
            browser.waitForFinished();
        }
        // Passes only if the script exited normally with code 0 and printed "step: done"; the
        // whole output becomes the failure message.
        QVERIFY2(browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0, qPrintable(output));
        QVERIFY(output.contains("step: done"));
    }

    // The page in Debian's chromium, driven headless by puppeteer-core (tests/browser).
    void pageInARealBrowser()
    {
        const QString dir = QStringLiteral(SV_BROWSER_DIR);
        const QString node = QStandardPaths::findExecutable("node");
        const QString chromium = qEnvironmentVariable("CHROMIUM", "/usr/bin/chromium");
        if (node.isEmpty() || !QFileInfo::exists(dir + "/node_modules/puppeteer-core/package.json") ||
            !QFileInfo::exists(chromium))
            QSKIP("node, puppeteer-core (tests/browser) or chromium is missing; ./test.sh installs them");
        startServer();
        // Table 3 is ordered with tea and FİNCAN ÇAY, passed as one comma-separated argument.
        const int table = 3, cup = product("FİNCAN ÇAY");
        QProcess browser;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SERVINOLA_TEST_PASSWORD", test::adminPassword());
        browser.setProcessEnvironment(env);
        browser.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{dir + "/order.mjs", base + "/", "admin", QString::number(table), QStringLiteral("%1,%2").arg(tea).arg(cup)};
        if (qEnvironmentVariableIsSet("SERVINOLA_SHOTS"))
            args << qEnvironmentVariable("SERVINOLA_SHOTS");
        browser.start(node, args);
        QVERIFY(browser.waitForStarted());
        // the server answers on this thread: wait without blocking it
        QString output;
        QElapsedTimer t;
        t.start();
        while (browser.state() != QProcess::NotRunning && !t.hasExpired(120000)) {
            QTest::qWait(20);
            while (browser.canReadLine()) {
                const QString line = QString::fromUtf8(browser.readLine());
                output += line;
                // When the script asks, the desk adds soup to table 3. The test answers with the
                // product name the script should then find on the page.
                if (line.trimmed() == "DESK") {
                    data::WorkQueries work(desk->dm());
                    data::Tdegiskenler(desk->dm(), work).SatisTablolariAc();
                    QVERIFY(desk->dm().Q_Masa->locate("MASA_ID", table));
                    tables::AddProductLine(desk->dm(), work, soup);
                    browser.write("MERCİMEK ÇORBASI\n");
                }
            }
        }
        output += QString::fromUtf8(browser.readAll());
        if (browser.state() != QProcess::NotRunning) {
            browser.kill();
            browser.waitForFinished();
        }
        QVERIFY2(browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0, qPrintable(output));
        QVERIFY(output.contains("step: done"));
        // Three lines end up on table 3's open check, with ACIK_KAPALI = 2, and exactly one print
        // job was made.
        QCOMPARE(committed(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET h JOIN T_ADISYON a ON a.ADISYON_ID = h.ADISYON_ID "
                                          "WHERE a.MASA_ID = %1 AND a.ACIK_KAPALI = 2").arg(table)).toInt(), 3);
        QCOMPARE(sink.jobs.size(), size_t(1));
    }

    void tls()
    {
        const QString openssl = QStandardPaths::findExecutable("openssl");
        if (openssl.isEmpty())
            QSKIP("no openssl to make a certificate");
        const QString cert = folder.path() + "/cert.pem", key = folder.path() + "/key.pem";
        QProcess make;
        make.setStandardOutputFile(QProcess::nullDevice());
        make.setStandardErrorFile(QProcess::nullDevice());
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "1",
                             "-subj", "/CN=127.0.0.1"});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitCode(), 0);
        waiter::ServerOptions options;
        options.certificate = cert;
        options.key = key;
        // The certificate and key make the server secure, so base starts with https and wsUrl with
        // wss.
        startServer(options);
        QVERIFY(base.startsWith("https://"));
        Phone phone(base);
        const Reply ok = phone.login("admin", test::adminPassword());
        QCOMPARE(ok.status, 200);
        // Over TLS the session cookie carries the Secure attribute. Phone ignores the certificate
        // errors, so the self-signed certificate is accepted.
        QVERIFY(ok.cookies.value(0).contains("; Secure"));
        QCOMPARE(phone.get("/api/tables").status, 200);
    }
};

// Runs every private slot of TestWaiter, with init before and cleanup after each one.
QTEST_MAIN(TestWaiter)
#include "tst_waiter.moc"
