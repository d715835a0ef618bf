// The workstation's answer to a lost server: one place for every path that meets it (a guarded
// slot's database call, the panel's timed check, a change notice, the login).
//
// The first failure tells the user once, in a notice that does not stop the program ("Sunucu
// bağlantısı koptu. Yeniden bağlanılıyor…" with the server's reason), stops the timed check and
// tries to reconnect with growing pauses. Every database failure meanwhile is a consequence of
// the same loss and is not shown again. Once back, the data module has re-opened what was open
// and re-subscribed to change notices; windows re-read on Tdm::reconnected(); work that was not
// committed is told as lost.
#pragma once

#include "data/datamodule.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace sv::windowkit {

QString connectionLostText();   // "Sunucu bağlantısı koptu. Yeniden bağlanılıyor…"
QString reconnectedText();      // the notice's last words, when the server is back
QString workLostText();         // what was not committed is gone

class ConnectionKeeper : public QObject {
    Q_OBJECT
public:
    // Installs itself as the guard's failure handler (the previous one is put back when it goes)
    // and listens to the data module's connection-lost notices.
    explicit ConnectionKeeper(data::Tdm& dm, QObject* parent = nullptr);
    ~ConnectionKeeper() override;

    // What an attempt does: dm.reconnect() unless told otherwise (the login connects its chosen
    // database anew).
    void setReconnect(std::function<void()> attempt) { attempt_ = std::move(attempt); }
    // The pauses between attempts: the first, doubled after each failure up to the longest.
    void setPauses(int firstMs, int longestMs);

    // A failure met anywhere: true when it is ours to handle (a lost connection, or any database
    // failure while reconnecting), false when it is to be shown as usual.
    bool handle(const fb::Error& error);
    bool recovering() const { return recovering_; }
    int attempts() const { return attempts_; }

signals:
    void recovered();

private:
    data::Tdm& dm_;
    std::function<void()> attempt_;
    QTimer retry_;
    int firstPause_ = 500, longestPause_ = 5000, pause_ = 500;
    int attempts_ = 0;
    bool recovering_ = false;
    bool timerWasRunning_ = false;
    std::function<bool(std::exception_ptr)> previous_;

    void lost(const QString& reason);
    void tryAgain();
};

}  // namespace sv::windowkit
