/*
 * Serves the waiters' and kitchen pages, a JSON API under /api and WebSocket pushes, on top of one
 * HandheldSession per login. An API request is checked for method, origin and content type,
 * matched to a session through a SHA-256 of its cookie token, and then dispatched to tableRequest
 * or stationRequest. After a change, publishTables, publishCheck and publishStation update the
 * caches tables_, checks_ and stations_ and send only what differs to the sockets whose session is
 * still open. A separate data module, watcher_, is opened in start() before listening; its change
 * notices and a one-second poll go through schedulePush to pushChanges, which rereads what clients
 * watch. start() must run before the server serves anything; until then watcher_ is null and
 * pushChanges does nothing.
 */
#include "waiterserver.h"

#include "platform/report/reporterror.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QWebSocket>

#include <algorithm>
#include <stdexcept>

namespace sv::waiter {

using Status = QHttpServerResponder::StatusCode;

namespace {

const QByteArray kCookie = QByteArrayLiteral("servinola_oturum");
// At login, a user's sessions are ended, longest idle first, until fewer than 8 remain, so at most
// 8 exist together with the new one.
constexpr int kSessionsPerUser = 8;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Every API answer is marked no-store so check data is not kept in a browser cache.
QHttpServerResponse json(const QJsonObject& body, Status status = Status::Ok)
{
    QHttpServerResponse r(body, status);
    r.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    r.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    return r;
}

QHttpServerResponse json(const QJsonArray& body)
{
    QHttpServerResponse r(body);
    r.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    r.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    return r;
}

QHttpServerResponse refusal(int status, const QString& message)
{
    return json(QJsonObject{{"error", message}}, static_cast<Status>(status));
}

QString lockConflictText()
{
    return QStringLiteral("Bu kayıt şu anda başka bir terminalde değiştiriliyor.\rLütfen biraz sonra tekrar deneyin.");
}

QString unexpectedText()
{
    return QStringLiteral("Beklenmeyen bir hata oluştu.");
}

// What the phone is told about an exception; anything but the program's own refusals is logged
// and answered with a plain sentence.
QHttpServerResponse failure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Refusal& r) {
        return refusal(r.status, r.message);
    } catch (const data::Refused& e) {
        return refusal(409, e.message());
    } catch (const fb::Error& e) {
        if (data::isCheckClosed(e))
            return refusal(409, data::checkClosedText());
        if (e.isLockConflict())
            return refusal(409, lockConflictText());
        qWarning("servinola-waiter: %s", qPrintable(e.message()));
        return refusal(500, unexpectedText());
    } catch (const report::ReportError& e) {
        return refusal(500, e.message());  // the printer or template, in the program's words
    } catch (const std::exception& e) {
        qWarning("servinola-waiter: %s", e.what());
        return refusal(500, unexpectedText());
    } catch (...) {
        return refusal(500, unexpectedText());
    }
}

// sessions_ is keyed by the hash, so the token itself is held only in the cookie.
QByteArray sessionKey(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

// The first part named exactly servinola_oturum wins: "a=1; servinola_oturum=XYZ" gives "XYZ". A
// missing cookie gives an empty value, which sessionOf treats as no session.
QByteArray cookieValue(const QByteArray& header)
{
    for (const QByteArray& part : header.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.startsWith(kCookie + '='))
            return p.mid(kCookie.size() + 1);
    }
    return {};
}

// A number in a path, or 0.
int pathNumber(const QString& part)
{
    bool ok = false;
    const int n = part.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The host as the browser named it, if it is a plain host[:port].
QByteArray plainHost(const QByteArray& host)
{
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']'))
            return {};
    return host;
}

// A resource that cannot be opened gives an empty body, not an error.
QByteArray resource(const QString& name)
{
    QFile f(QStringLiteral(":/waiter/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// ------------------------------------------------------------------ failed logins

int LoginThrottle::waitSeconds(const QString& key) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return 0;
    const qint64 left = it->second.notBeforeMs - nowMs();
    return left > 0 ? int((left + 999) / 1000) : 0;
}

// The wait doubles with each failure, starting at 1 s: 1, 2, 4, 8, 16 and 32 s, and from the
// seventh failure 64 s capped to 60 s. The failure count itself stops at 30.
void LoginThrottle::failed(const QString& key)
{
    const qint64 now = nowMs();
    // forget keys nobody tried for a quarter of an hour
    for (auto it = entries_.begin(); it != entries_.end();)
        it = now - it->second.lastMs > 15 * 60 * 1000 ? entries_.erase(it) : std::next(it);
    Entry& e = entries_[key];
    e.failures = std::min(e.failures + 1, 30);
    e.lastMs = now;
    e.notBeforeMs = now + std::min<qint64>(qint64(1000) << std::min(e.failures - 1, 6), 60 * 1000);
}

// A success clears the key entirely, so the next failure starts again at 1 s.
void LoginThrottle::succeeded(const QString& key)
{
    entries_.erase(key);
}

// ------------------------------------------------------------------ the server

WaiterServer::WaiterServer(const Workspace& workspace, const ServerOptions& options, QObject* parent)
    : QObject(parent), workspace_(workspace), options_(options)
{
    auto page = [this](const QString& file, const QHttpServerRequest& request) {
        QHttpServerResponse r(QByteArrayLiteral("text/html; charset=utf-8"), resource(file));
        const QByteArray host = plainHost(request.value(QByteArrayLiteral("host")));
        QByteArray connect = "'self'";
        if (!host.isEmpty())
            connect += (secure() ? " wss://" : " ws://") + host;
        r.setHeader(QByteArrayLiteral("Content-Security-Policy"),
                    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src " + connect +
                        "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        r.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
        r.setHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
        r.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
        return r;
    };
    http_.route(QStringLiteral("/"), [page](const QHttpServerRequest& request) { return page(QStringLiteral("index.html"), request); });
    http_.route(QStringLiteral("/mutfak"),
                [page](const QHttpServerRequest& request) { return page(QStringLiteral("mutfak.html"), request); });
    for (const auto& [file, type] : {std::pair{"app.js", "text/javascript; charset=utf-8"},
                                     std::pair{"mutfak.js", "text/javascript; charset=utf-8"},
                                     std::pair{"style.css", "text/css; charset=utf-8"}}) {
        const QString name = QLatin1String(file);
        const QByteArray mime = type;
        http_.route(QLatin1Char('/') + name, [name, mime] {
            QHttpServerResponse r(mime, resource(name));
            r.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
            r.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
            return r;
        });
    }
    // Any exception from an API call becomes a JSON error answer through failure().
    http_.route(QStringLiteral("/api/<arg>"), [this](const QUrl& rest, const QHttpServerRequest& request) {
        try {
            return api(rest.path(), request);
        } catch (...) {
            return failure(std::current_exception());
        }
    });
    // Qt's server hands a WebSocket upgrade over only on a path that has a route of its own.
    http_.route(QStringLiteral("/ws"), [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        // Only a request that is not an upgrade gets 400; an upgrade request is left unanswered
        // here, so the server can go on to the WebSocket handshake.
        if (request.value(QByteArrayLiteral("upgrade")).compare("websocket", Qt::CaseInsensitive) != 0)
            responder.write(Status::BadRequest);
    });
    connect(&http_, &QAbstractHttpServer::newWebSocketConnection, this, &WaiterServer::acceptWebSocket);

    poll_.setInterval(1000);  // changes are found even where change notices do not arrive
    connect(&poll_, &QTimer::timeout, this, &WaiterServer::schedulePush);
    // Single-shot, to run a push that schedulePush had to defer.
    pushLater_.setSingleShot(true);
    connect(&pushLater_, &QTimer::timeout, this, &WaiterServer::pushChanges);
    // Idle sessions are looked for every 10 seconds.
    sweep_.setInterval(10 * 1000);
    connect(&sweep_, &QTimer::timeout, this, &WaiterServer::sweepIdle);
}

// Each socket is disconnected from this object before it is aborted, so its disconnected handler
// cannot edit clients_ during the loop. The sessions go afterwards, each with its own data module.
WaiterServer::~WaiterServer()
{
    for (QWebSocket* s : clients_.keys()) {
        s->disconnect(this);
        s->abort();
        delete s;
    }
    clients_.clear();
    sessions_.clear();
}

// The certificate and key must be given together. The key is tried as RSA and then as EC, and only
// the first certificate of the PEM is used. A database error while preparing watcher_ becomes a
// runtime_error, so main prints one line.
quint16 WaiterServer::start()
{
    if (options_.certificate.isEmpty() != options_.key.isEmpty())
        throw std::runtime_error("--cert and --key go together");
    if (secure()) {
        QFile certFile(options_.certificate), keyFile(options_.key);
        if (!certFile.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + options_.certificate).toStdString());
        if (!keyFile.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + options_.key).toStdString());
        const QList<QSslCertificate> chain = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
        const QByteArray keyPem = keyFile.readAll();
        QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
        if (key.isNull())
            key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || key.isNull())
            throw std::runtime_error("the certificate or key is not a PEM file this server can use");
        http_.sslSetup(chain.first(), key);
    }
    try {
        watcher_ = connectDataModule(workspace_);
        watcherWork_ = std::make_unique<data::WorkQueries>(*watcher_);
        data::Tdegiskenler(*watcher_, *watcherWork_).SatisTablolariAc();
        watcher_->listenForSalesChanges(true);
        connect(watcher_.get(), &data::Tdm::salesChanged, this, &WaiterServer::schedulePush);
        // The table list is seeded before listening, so the first WebSocket client gets the
        // current tables at once.
        tables_ = readTables(*watcher_);
    } catch (const fb::Error& e) {
        throw std::runtime_error(("database: " + e.message()).toStdString());
    }
    // Returns the port actually bound, which matters when 0 was asked for; 0 here means listening
    // failed.
    const quint16 port = http_.listen(options_.address, options_.port);
    if (port == 0)
        throw std::runtime_error(QStringLiteral("cannot listen on %1:%2").arg(options_.address.toString()).arg(options_.port).toStdString());
    poll_.start();
    sweep_.start();
    return port;
}

// With clear set, Max-Age=0 makes the browser drop the cookie; Secure is added only over HTTPS.
QByteArray WaiterServer::cookie(const QByteArray& value, bool clear) const
{
    QByteArray c = kCookie + '=' + value + "; Path=/; HttpOnly; SameSite=Strict";
    if (clear)
        c += "; Max-Age=0";
    if (secure())
        c += "; Secure";
    return c;
}

bool WaiterServer::sameOrigin(const QHttpServerRequest& request) const
{
    const QByteArray origin = request.value(QByteArrayLiteral("origin"));
    if (origin.isEmpty())
        return true;  // not a browser's cross-site request
    return origin == (secure() ? "https://" : "http://") + request.value(QByteArrayLiteral("host"));
}

// Returns the session for the request's cookie, or nullptr. A session found idle too long is ended
// here, so it is refused at once instead of up to 10 seconds later at the next sweep.
WaiterServer::Session* WaiterServer::sessionOf(const QByteArray& cookieHeader, QByteArray* keyOut)
{
    const QByteArray token = cookieValue(cookieHeader);
    if (token.isEmpty())
        return nullptr;
    const QByteArray key = sessionKey(token);
    const auto it = sessions_.find(key);
    if (it == sessions_.end())
        return nullptr;
    if (it->second.idle.hasExpired(qint64(options_.idleSeconds) * 1000)) {
        endSession(key, QStringLiteral("Oturumun süresi doldu."));
        return nullptr;
    }
    if (keyOut)
        *keyOut = key;
    return &it->second;
}

// Clearing each client's session key first means the publish functions skip these sockets while
// they close. The HandheldSession and its data module go when the entry is erased, after the
// goodbyes are sent.
void WaiterServer::endSession(const QByteArray& key, const QString& why)
{
    // closing may report the socket gone at once, which takes it out of clients_
    QList<QWebSocket*> sockets;
    for (auto it = clients_.begin(); it != clients_.end(); ++it)
        if (it->session == key) {
            it->session.clear();
            sockets << it.key();
        }
    for (QWebSocket* socket : sockets) {
        sendTo(socket, QJsonObject{{"type", "bye"}, {"message", why}});
        socket->close();
    }
    sessions_.erase(key);
}

// The keys are gathered first because endSession erases from sessions_, which would invalidate the
// loop's iterator.
void WaiterServer::sweepIdle()
{
    std::vector<QByteArray> idle;
    for (const auto& [key, s] : sessions_)
        if (s.idle.hasExpired(qint64(options_.idleSeconds) * 1000))
            idle.push_back(key);
    for (const QByteArray& key : idle)
        endSession(key, QStringLiteral("Oturumun süresi doldu."));
}

// Only GET and POST are accepted. Login and logout are routed before the session lookup; every
// other path needs a live session.
QHttpServerResponse WaiterServer::api(const QString& path, const QHttpServerRequest& request)
{
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    if (!post && request.method() != QHttpServerRequest::Method::Get)
        return refusal(405, QStringLiteral("Geçersiz istek"));
    if (post) {
        // a form another site posts cannot be JSON without the browser asking first
        if (!sameOrigin(request) ||
            !request.value(QByteArrayLiteral("content-type")).startsWith("application/json"))
            return refusal(403, QStringLiteral("Geçersiz istek"));
    }
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts == QStringList{QStringLiteral("login")} && post)
        return login(request);
    if (parts == QStringList{QStringLiteral("logout")} && post)
        return logout(request);

    QByteArray key;
    Session* session = sessionOf(request.value(QByteArrayLiteral("cookie")), &key);
    if (!session)
        return refusal(401, QStringLiteral("Lütfen giriş yapınız."));
    // Only API requests restart the idle timer. WebSocket messages do not, so a phone that only
    // listens is ended after the idle time.
    session->idle.restart();
    HandheldSession& h = *session->handheld;
    // The user's existence costs one query per session at most every 30 seconds.
    if (session->checked.hasExpired(30 * 1000)) {
        session->checked.restart();
        if (!h.userStillExists()) {
            endSession(key, QStringLiteral("Kullanıcı hatalı"));
            return refusal(401, QStringLiteral("Kullanıcı hatalı"));
        }
    }

    if (parts == QStringList{QStringLiteral("session")} && !post)
        return json(QJsonObject{{"user", h.user()}, {"rights", h.rights()}, {"now", nowMs()}});
    // Reading the tables also publishes them, so a difference found by one phone reaches every
    // connected one.
    if (parts == QStringList{QStringLiteral("tables")} && !post) {
        const QJsonArray tables = readTables(h.dm());
        publishTables(tables);
        return json(tables);
    }
    if (parts == QStringList{QStringLiteral("menu")} && !post) {
        // A local WorkQueries, so the menu datasets do not disturb the session's own.
        data::WorkQueries work(h.dm());
        return json(readMenu(h.dm(), work));
    }
    if (parts.size() >= 2 && parts[0] == QLatin1String("tables"))
        return tableRequest(*session, parts.mid(1), request);
    if (!parts.isEmpty() && parts[0] == QLatin1String("stations"))
        return stationRequest(*session, parts.mid(1), request);
    return refusal(404, QStringLiteral("Geçersiz istek"));
}

QHttpServerResponse WaiterServer::login(const QHttpServerRequest& request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    const QString user = body.value(QStringLiteral("user")).toString();
    const QString password = body.value(QStringLiteral("password")).toString();
    // An over-long user name or password is refused before any database work and is not counted
    // against the throttle.
    if (user.isEmpty() || user.size() > 20 || password.size() > 200)
        return refusal(401, QStringLiteral("Kullanıcı hatalı"));

    const QString byAddress = QStringLiteral("address:") + request.remoteAddress().toString();
    const QString byUser = QStringLiteral("user:") + user;
    // The longer of the two waits applies: an address waiting 4 s and a user waiting 0 s give 4.
    const int wait = std::max(throttle_.waitSeconds(byAddress), throttle_.waitSeconds(byUser));
    if (wait > 0) {
        QHttpServerResponse r = refusal(429, QStringLiteral("Çok fazla hatalı giriş. Lütfen %1 saniye sonra tekrar deneyin.").arg(wait));
        r.setHeader(QByteArrayLiteral("Retry-After"), QByteArray::number(wait));
        return r;
    }

    app::LoginResult result;
    std::unique_ptr<HandheldSession> handheld = HandheldSession::login(workspace_, user, password, result);
    if (!handheld) {
        // A database failure is not counted as a failed attempt, so an outage does not lock users
        // out.
        if (result.outcome == app::LoginResult::Outcome::DatabaseError) {
            qWarning("servinola-waiter: login: %s", qPrintable(result.detail));
            return refusal(503, result.message);
        }
        throttle_.failed(byAddress);
        throttle_.failed(byUser);
        qWarning("servinola-waiter: failed login from %s", qPrintable(request.remoteAddress().toString()));
        return refusal(401, result.message);
    }
    throttle_.succeeded(byAddress);
    throttle_.succeeded(byUser);

    // the device's earlier session ends with this one
    QByteArray oldKey;
    if (sessionOf(request.value(QByteArrayLiteral("cookie")), &oldKey))
        endSession(oldKey, QString());
    // each session holds a database connection: a user's oldest gives way past a handful
    std::vector<std::pair<qint64, QByteArray>> users;
    // Each pair is (ms idle, key). After the ascending sort the longest-idle session is at the
    // back, and it is ended first.
    for (const auto& [key, s] : sessions_)
        if (s.handheld->user() == user)
            users.emplace_back(s.idle.elapsed(), key);
    std::sort(users.begin(), users.end());
    while (int(users.size()) >= kSessionsPerUser) {
        endSession(users.back().second, QStringLiteral("Bu kullanıcı başka bir cihazda giriş yaptı."));
        users.pop_back();
    }

    // Fills 32 bytes as eight 32-bit words from the system generator; base64url without padding
    // makes a 43-character token.
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(random.data()),
                                         reinterpret_cast<quint32*>(random.data() + random.size()));
    const QByteArray token = random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    Session& s = sessions_[sessionKey(token)];
    s.handheld = std::move(handheld);
    s.idle.start();
    s.checked.start();
    QHttpServerResponse r = json(QJsonObject{{"user", user}, {"rights", s.handheld->rights()}, {"now", nowMs()}});
    r.addHeader(QByteArrayLiteral("Set-Cookie"), cookie(token));
    return r;
}

// The cookie is cleared even when the request had no live session.
QHttpServerResponse WaiterServer::logout(const QHttpServerRequest& request)
{
    QByteArray key;
    if (sessionOf(request.value(QByteArrayLiteral("cookie")), &key))
        endSession(key, QString());
    QHttpServerResponse r = json(QJsonObject{{"ok", true}});
    r.addHeader(QByteArrayLiteral("Set-Cookie"), cookie(QByteArray(), true));
    return r;
}

// The forms handled are GET tables/N, POST tables/N/add, kitchen and receipt, and POST
// tables/N/lines/SN/plus, minus, cancel and remark. The body is parsed only for POST; invalid JSON
// gives an empty object.
QHttpServerResponse WaiterServer::tableRequest(Session& session, const QStringList& parts,
                                               const QHttpServerRequest& request)
{
    HandheldSession& h = *session.handheld;
    const int masaId = pathNumber(parts[0]);
    if (masaId == 0)
        return refusal(404, QStringLiteral("Masa bulunamadı"));
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const QJsonObject body = post ? QJsonDocument::fromJson(request.body()).object() : QJsonObject();

    QJsonObject view;
    if (parts.size() == 1 && !post) {
        view = h.view(masaId);
    } else if (parts.size() == 2 && post && parts[1] == QLatin1String("add")) {
        const int stokId = body.value(QStringLiteral("product")).toInt();
        // A missing or non-numeric product reads as 0 and is refused before anything is touched.
        if (stokId <= 0)
            return refusal(400, QStringLiteral("Stok Yok"));
        const HandheldSession::Added added = h.addProduct(masaId, stokId, body.value(QStringLiteral("waiter")).toString());
        view = added.check;
        // Published before "added" is set; publishCheck also strips "added", so other phones never
        // see it.
        publishCheck(view);
        view["added"] = QJsonObject{{"sn", added.sn}, {"created", added.created}, {"extras", added.openExtras}};
        return json(view);
    } else if (parts.size() == 2 && post && parts[1] == QLatin1String("kitchen")) {
        view = h.kitchenTicket(masaId);
    } else if (parts.size() == 2 && post && parts[1] == QLatin1String("receipt")) {
        view = h.checkReceipt(masaId);
    } else if (parts.size() == 4 && post && parts[1] == QLatin1String("lines")) {
        const int sn = pathNumber(parts[2]);
        if (sn == 0)
            return refusal(404, data::lineChangedText());
        const QString op = parts[3];
        if (op == QLatin1String("plus")) {
            view = h.addOne(masaId, sn);
        } else if (op == QLatin1String("minus")) {
            view = h.takeOne(masaId, sn);
        } else if (op == QLatin1String("cancel")) {
            view = h.cancelLine(masaId, sn);
        } else if (op == QLatin1String("remark")) {
            static const QHash<QString, HandheldSession::Remark> kinds{
                {QStringLiteral("var"), HandheldSession::Remark::Var},
                {QStringLiteral("yok"), HandheldSession::Remark::Yok},
                {QStringLiteral("tumu"), HandheldSession::Remark::Tumu},
                {QStringLiteral("temizle"), HandheldSession::Remark::Temizle}};
            const QString kind = body.value(QStringLiteral("kind")).toString();
            if (!kinds.contains(kind))
                return refusal(400, QStringLiteral("Geçersiz istek"));
            QList<int> ticked;
            // Entries that are not numbers become 0.
            for (const QJsonValue& v : body.value(QStringLiteral("extras")).toArray())
                ticked << v.toInt();
            view = h.setRemark(masaId, sn, kinds.value(kind), ticked);
        } else {
            return refusal(404, QStringLiteral("Geçersiz istek"));
        }
    } else {
        return refusal(404, QStringLiteral("Geçersiz istek"));
    }
    // Only POST answers are published; a GET view changes nothing and is not pushed.
    if (post)
        publishCheck(view);
    return json(view);
}

// The display right is checked on every request. After a bump or recall the station is reread,
// published, and a push is scheduled so the tables' ready state follows.
QHttpServerResponse WaiterServer::stationRequest(Session& session, const QStringList& parts,
                                                 const QHttpServerRequest& request)
{
    data::Tdm& dm = session.handheld->dm();
    if (!mayWorkDisplay(dm))
        return refusal(403, QStringLiteral("Bu işlem için yetkiniz yok."));
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    if (parts.isEmpty() && !post)
        return json(QJsonObject{{"stations", readDisplayStations(dm)}, {"now", nowMs()}});
    const int station = parts.isEmpty() ? 0 : pathNumber(parts[0]);
    // A station with no display makes readStationTickets return an empty object, which is what
    // gives 404 here.
    if (station == 0 || readStationTickets(dm, station).isEmpty())
        return refusal(404, QStringLiteral("İstasyon bulunamadı"));
    if (parts.size() == 4 && post && parts[1] == QLatin1String("tickets") && parts[3] == QLatin1String("bump")) {
        // A ticket number that is not valid reads as 0, changes no row and gets the 409 answer.
        if (!bumpTicket(dm, station, pathNumber(parts[2])))
            return refusal(409, QStringLiteral("Bu fiş başka bir ekranda kapatıldı."));
    } else if (parts.size() == 2 && post && parts[1] == QLatin1String("recall")) {
        if (!recallTicket(dm, station))
            return refusal(409, QStringLiteral("Geri alınacak fiş yok."));
    } else if (parts.size() != 1 || post) {
        return refusal(404, QStringLiteral("Geçersiz istek"));
    }
    QJsonObject tickets = readStationTickets(dm, station);
    if (post) {
        publishStation(station, tickets);
        schedulePush();  // the phones show the table's order ready, or no longer
    }
    tickets["now"] = nowMs();
    return json(tickets);
}

// ------------------------------------------------------------------ pushes

void WaiterServer::acceptWebSocket()
{
    while (http_.hasPendingWebSocketConnections()) {
        QWebSocket* socket = http_.nextPendingWebSocketConnection().release();
        socket->setParent(this);
        const QNetworkRequest handshake = socket->request();
        QByteArray key;
        const QByteArray origin = handshake.rawHeader(QByteArrayLiteral("Origin"));
        const bool originOk = origin.isEmpty() ||
                              origin == (secure() ? "https://" : "http://") + handshake.rawHeader(QByteArrayLiteral("Host"));
        if (!originOk || !sessionOf(handshake.rawHeader(QByteArrayLiteral("Cookie")), &key)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Lütfen giriş yapınız."));
            socket->deleteLater();
            continue;
        }
        clients_.insert(socket, Client{key, 0});
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& message) { onClientMessage(socket, message); });
        // A closed socket removes itself from clients_, which is why endSession gathers its
        // sockets before closing any.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            clients_.remove(socket);
            socket->deleteLater();
        });
        sendTo(socket, QJsonObject{{"type", "tables"}, {"tables", tables_}, {"now", nowMs()}});
    }
}

// A message may carry "station", "watch" or both. A client whose session has ended is ignored.
// Nothing is sent back here: the caches are seeded so that later pushes send only differences.
void WaiterServer::onClientMessage(QWebSocket* socket, const QString& message)
{
    auto it = clients_.find(socket);
    if (it == clients_.end() || !sessions_.count(it->session))
        return;
    const QJsonObject m = QJsonDocument::fromJson(message.toUtf8()).object();
    if (m.contains(QStringLiteral("station"))) {
        const auto session = sessions_.find(it->session);
        // Negative values become 0, and 0 stops watching.
        const int station = std::max(0, m.value(QStringLiteral("station")).toInt());
        try {
            // The right is checked on the session's own data module; without it the client watches
            // no station.
            it->station = station > 0 && mayWorkDisplay(session->second.handheld->dm()) ? station : 0;
            if (it->station > 0 && !stations_.contains(station))
                stations_.insert(station, readStationTickets(*watcher_, station));
        } catch (const fb::Error& e) {
            qWarning("servinola-waiter: %s", qPrintable(e.message()));
        }
    }
    if (m.contains(QStringLiteral("watch"))) {
        const int masaId = std::max(0, m.value(QStringLiteral("watch")).toInt());
        it->watched = masaId;
        if (masaId > 0 && !checks_.contains(masaId)) {
            // what it shows now is what later pushes are compared with
            try {
                // This moves the current table of watcher_, the one data module shared by every
                // push.
                if (selectTable(*watcher_, masaId))
                    checks_.insert(masaId, checkView(*watcher_));
            } catch (const fb::Error& e) {
                qWarning("servinola-waiter: %s", qPrintable(e.message()));
            }
        }
    }
}

void WaiterServer::sendTo(QWebSocket* socket, const QJsonObject& message)
{
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// The whole array is compared; nothing is sent when it equals the cached one. Clients whose
// session has ended are skipped.
void WaiterServer::publishTables(const QJsonArray& tables)
{
    if (tables == tables_)
        return;
    tables_ = tables;
    const QJsonObject message{{"type", "tables"}, {"tables", tables_}, {"now", nowMs()}};
    for (auto it = clients_.begin(); it != clients_.end(); ++it)
        if (!it->session.isEmpty())
            sendTo(it.key(), message);
}

void WaiterServer::publishCheck(const QJsonObject& view)
{
    const QJsonObject table = view.value(QStringLiteral("table")).toObject();
    const int masaId = table.value(QStringLiteral("id")).toInt();
    // the table's look among all tables
    QJsonArray tables = tables_;
    for (int i = 0; i < tables.size(); ++i)
        if (tables[i].toObject().value(QStringLiteral("id")).toInt() == masaId)
            tables[i] = table;
    publishTables(tables);

    QJsonObject check = view;
    // sent and added belong to one request; removing them keeps them out of the comparison and out
    // of other phones' pushes.
    check.remove(QStringLiteral("sent"));
    check.remove(QStringLiteral("added"));
    // A table not yet cached yields an empty object, which never equals a view, so the first
    // publish always stores and sends.
    if (checks_.value(masaId) == check)
        return;
    checks_.insert(masaId, check);
    check["type"] = QStringLiteral("check");
    for (auto it = clients_.begin(); it != clients_.end(); ++it)
        if (it->watched == masaId && !it->session.isEmpty())
            sendTo(it.key(), check);
}

// Sends to display clients of this station only when the tickets differ from the cached ones.
void WaiterServer::publishStation(int station, const QJsonObject& tickets)
{
    if (stations_.value(station) == tickets)
        return;
    stations_.insert(station, tickets);
    QJsonObject message = tickets;
    message["type"] = QStringLiteral("tickets");
    message["now"] = nowMs();
    for (auto it = clients_.begin(); it != clients_.end(); ++it)
        if (it->station == station && !it->session.isEmpty())
            sendTo(it.key(), message);
}

// Pushes at most once per 150 ms, and calls arriving while a push is pending are merged into it.
// If the last push was 40 ms ago, the timer waits 110 ms.
void WaiterServer::schedulePush()
{
    constexpr int kGapMs = 150;
    if (pushLater_.isActive())
        return;
    if (!lastPush_.isValid() || lastPush_.hasExpired(kGapMs))
        pushChanges();
    else
        pushLater_.start(int(kGapMs - lastPush_.elapsed()));
}

// Errors are logged and the push is skipped; the next poll tries again a second later.
void WaiterServer::pushChanges()
{
    if (!watcher_)
        return;
    lastPush_.start();
    try {
        publishTables(readTables(*watcher_));
        QSet<int> displays;
        for (const Client& c : std::as_const(clients_))
            if (c.station > 0 && !c.session.isEmpty())
                displays.insert(c.station);
        // A station nobody watches is dropped from the cache, so when it is watched again its
        // tickets are read fresh.
        for (auto it = stations_.begin(); it != stations_.end();)
            it = displays.contains(it.key()) ? std::next(it) : stations_.erase(it);
        for (int station : std::as_const(displays))
            publishStation(station, readStationTickets(*watcher_, station));
        QSet<int> watched;
        for (const Client& c : std::as_const(clients_))
            if (c.watched > 0 && !c.session.isEmpty())
                watched.insert(c.watched);
        for (auto it = checks_.begin(); it != checks_.end();)
            it = watched.contains(it.key()) ? std::next(it) : checks_.erase(it);
        if (watched.isEmpty())
            return;
        // Which open checks changed: every stored line gets a new change stamp, so a check's
        // lines with their stamps tell; only a watched table whose check changed is read again.
        fb::Statement q(watcher_->IBTransaction1,
                        QStringLiteral("SELECT a.MASA_ID, a.ADISYON_ID, COUNT(h.SN), SUM(h.HABERLESME_ID), MAX(h.HABERLESME_ID) "
                                       "FROM T_ADISYON a LEFT JOIN T_STOK_HAREKET h ON h.ADISYON_ID = a.ADISYON_ID "
                                       "WHERE a.ACIK_KAPALI = 2 AND a.IPTAL_ID = 1 AND a.TURU_ID = 1 "
                                       "GROUP BY a.MASA_ID, a.ADISYON_ID"));
        q.open();
        QHash<int, QString> now;
        while (q.fetch())
            now[q.value(0).toInt()] += QStringLiteral("%1/%2/%3/%4;").arg(q.value(1).toString(), q.value(2).toString(),
                                                                          q.value(3).toString(), q.value(4).toString());
        for (int masaId : std::as_const(watched)) {
            const QString print = now.value(masaId);
            // A table is reread only when its fingerprint changed or no view is cached; a newly
            // watched table has no stored fingerprint, so it is always read.
            if (fingerprints_.contains(masaId) && fingerprints_.value(masaId) == print && checks_.contains(masaId))
                continue;
            fingerprints_.insert(masaId, print);
            // publishCheck compares with the cache, so a reread that shows the same check sends
            // nothing.
            if (selectTable(*watcher_, masaId))
                publishCheck(checkView(*watcher_));
        }
        for (auto it = fingerprints_.begin(); it != fingerprints_.end();)
            it = watched.contains(it.key()) ? std::next(it) : fingerprints_.erase(it);
    } catch (const fb::Error& e) {
        qWarning("servinola-waiter: looking for changes: %s", qPrintable(e.message()));
    }
}

}  // namespace sv::waiter
