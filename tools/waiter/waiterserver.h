// The handheld server: one web page, a small JSON API and a WebSocket that pushes changes, on
// the event loop the data modules' change notices arrive on. Every write goes through the
// operations the table panel calls (HandheldSession).
//
//   GET  /                         the page (and /app.js, /style.css)
//   POST /api/login                {user, password} -> {user, rights}; sets the session cookie
//   POST /api/logout
//   GET  /api/session              {user, rights, now}
//   GET  /api/tables               [table]
//   GET  /api/menu                 {groups, extras}
//   GET  /api/tables/N             the table's check
//   POST /api/tables/N/add         {product[, waiter]} -> check + {added: {sn, created, extras}}
//   POST /api/tables/N/lines/S/plus | minus | cancel
//   POST /api/tables/N/lines/S/remark  {kind: var|yok|tumu|temizle, extras: [sn]}
//   POST /api/tables/N/kitchen     the kitchen ticket -> check + {sent}
//   POST /api/tables/N/receipt     the check receipt
//   GET  /mutfak                   the kitchen display (and /mutfak.js); the right MUTFAK_EKRANI
//   GET  /api/stations             the stations with a display
//   GET  /api/stations/N           the station's open tickets
//   POST /api/stations/N/tickets/F/bump | /api/stations/N/recall   "Hazır" and "Geri Al"
//   GET  /ws                       WebSocket: {"watch": N} or {"station": N} in;
//                                  {"type": "tables"|"check"|"tickets"|"bye"} out
//
// A refusal answers {error} with a status: 400 bad request, 401 not logged in, 403 no right,
// 404 no such table or product, 409 the check or line changed meanwhile, 429 too many failed
// logins, 500 anything else (the details go to the log, never to the phone).
#pragma once

#include "handheld.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

class QWebSocket;

namespace sv::waiter {

struct ServerOptions {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 8080;      // 0: any free port
    QString certificate;      // PEM files; both given: HTTPS and WSS only
    QString key;
    int idleSeconds = 20 * 60;  // a session nobody used for this long ends
};

// Failed logins slow the next ones down, per address and per user name: after the n-th failure
// in a row that key waits 2^(n-1) seconds (at most a minute) before a password is checked again.
class LoginThrottle {
public:
    // Seconds key still has to wait; 0 when a login may be tried.
    int waitSeconds(const QString& key) const;
    void failed(const QString& key);
    void succeeded(const QString& key);

private:
    struct Entry {
        int failures = 0;
        qint64 notBeforeMs = 0;
        qint64 lastMs = 0;
    };
    std::map<QString, Entry> entries_;
};

class WaiterServer : public QObject {
    Q_OBJECT
public:
    WaiterServer(const Workspace& workspace, const ServerOptions& options, QObject* parent = nullptr);
    ~WaiterServer() override;

    // Connects the server's own data module (the change notices), then listens. Returns the port;
    // throws std::runtime_error with the reason when it cannot.
    quint16 start();
    bool secure() const { return !options_.certificate.isEmpty(); }
    int sessionCount() const { return int(sessions_.size()); }
    // Looks for changes made elsewhere and pushes them (the change notice and a timer call it).
    void pushChanges();
    // pushChanges now, or when the last one is 150 ms old: a busy floor's notices come in bursts.
    void schedulePush();

private:
    struct Session {
        std::unique_ptr<HandheldSession> handheld;
        QElapsedTimer idle;
        QElapsedTimer checked;  // since the user row was last checked
    };
    struct Client {
        QByteArray session;  // key of sessions_
        int watched = 0;     // the table whose check the phone shows
        int station = 0;     // the station a kitchen display shows
    };

    Workspace workspace_;
    ServerOptions options_;
    QHttpServer http_;
    std::unique_ptr<data::Tdm> watcher_;
    std::unique_ptr<data::WorkQueries> watcherWork_;
    std::map<QByteArray, Session> sessions_;
    QHash<QWebSocket*, Client> clients_;
    LoginThrottle throttle_;
    QTimer poll_, sweep_, pushLater_;
    QElapsedTimer lastPush_;
    QHash<int, QString> fingerprints_;  // per table: its open check and its lines' change stamps
    QHash<int, QJsonObject> stations_;  // per watched station: its open tickets as last pushed
    QJsonArray tables_;                // as last pushed
    QHash<int, QJsonObject> checks_;  // as last pushed, per watched table

    QHttpServerResponse api(const QString& path, const QHttpServerRequest& request);
    QHttpServerResponse login(const QHttpServerRequest& request);
    QHttpServerResponse logout(const QHttpServerRequest& request);
    QHttpServerResponse tableRequest(Session& session, const QStringList& parts, const QHttpServerRequest& request);
    Session* sessionOf(const QByteArray& cookieHeader, QByteArray* key = nullptr);
    void endSession(const QByteArray& key, const QString& why);
    void sweepIdle();
    void acceptWebSocket();
    void onClientMessage(QWebSocket* socket, const QString& message);
    void sendTo(QWebSocket* socket, const QJsonObject& message);
    // Pushes a table's check (and its table's look) to the phones that show it, when it differs
    // from what was pushed last.
    void publishCheck(const QJsonObject& view);
    void publishTables(const QJsonArray& tables);
    // Pushes a station's open tickets to its displays when they differ from the last push.
    void publishStation(int station, const QJsonObject& tickets);
    QHttpServerResponse stationRequest(Session& session, const QStringList& parts, const QHttpServerRequest& request);
    QByteArray cookie(const QByteArray& value, bool clear = false) const;
    bool sameOrigin(const QHttpServerRequest& request) const;
};

}  // namespace sv::waiter
