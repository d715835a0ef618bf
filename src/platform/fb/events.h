// Database events: a name the database's triggers post (POST_EVENT) and that every attached
// client can wait for. The server delivers it once the posting transaction commits, a burst of
// posts by one transaction as one delivery.
#pragma once

#include "platform/fb/fb.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace sv::fb {

// Waits for one named event on an open connection. posted() is emitted on the thread that made
// the listener, once per delivery after the subscription began (not for posts made before it).
// The connection must outlive the listener or be closed first; a closed connection just ends
// the waiting.
class EventListener : public QObject {
    Q_OBJECT
public:
    EventListener(Connection& connection, const QByteArray& name, QObject* parent = nullptr);
    ~EventListener() override;

    // How many deliveries were seen (for tests and diagnostics).
    int deliveries() const { return deliveries_; }

    struct State;  // shared with the client library's thread

signals:
    void posted();
    // The subscription ended without being cancelled, or could not be renewed: the connection
    // may be gone (a lost server ends every subscription). No more posted() follows.
    void broken(const QString& reason);

private:
    std::shared_ptr<State> state_;
    Connection& connection_;
    QByteArray buffer_;  // the event parameter block with the counts known so far
    bool first_ = true;  // the first delivery only reports the counts as they stand
    int deliveries_ = 0;

    void queue();
    void cancel();

private slots:
    // A delivery, handed over from the client library's thread.
    void deliver(const QByteArray& block);
    void end(const QString& reason);
};

}  // namespace sv::fb
