#include "events.h"

#include "fb_p.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <mutex>

using namespace Firebird;

namespace sv::fb {

namespace {

// The count of the block's first (only) event: 1 version byte, a length byte, the name, then
// four bytes little-endian.
quint32 countOf(const QByteArray& block)
{
    if (block.size() < 2)
        return 0;
    const int at = 2 + quint8(block[1]);
    if (block.size() < at + 4)
        return 0;
    const auto* p = reinterpret_cast<const quint8*>(block.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

}  // namespace

// What the client library's thread and the listener share: the listener may be gone when a
// late delivery (a cancelled subscription answers with an empty block) arrives.
struct EventListener::State {
    std::mutex mutex;
    QPointer<EventListener> owner;
    IEvents* events = nullptr;  // the current subscription
    bool cancelling = false;    // we end it: an empty delivery is the server's answer to that
    const void* current = nullptr;  // the callback of the current subscription
    std::weak_ptr<detail::Session> session;
};

namespace {

class Callback final : public IEventCallbackImpl<Callback, ThrowStatusWrapper> {
public:
    explicit Callback(std::shared_ptr<EventListener::State> state) : state_(std::move(state)) {}

    void addRef() override { ++refs_; }
    int release() override
    {
        if (--refs_ == 0) {
            delete this;
            return 0;
        }
        return 1;
    }
    void eventCallbackFunction(unsigned length, const unsigned char* events) override
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        EventListener* owner = state_->owner.data();
        if (length == 0 || !events) {
            // A cancelled subscription. Letting a spent one go cancels it too; only the current
            // one, ended while we did not cancel it, ended with its connection.
            if (owner && !state_->cancelling && state_->current == this)
                QMetaObject::invokeMethod(owner, "end", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("the event subscription ended")));
            return;
        }
        const QByteArray block(reinterpret_cast<const char*>(events), int(length));
        if (owner)
            QMetaObject::invokeMethod(owner, "deliver", Qt::QueuedConnection, Q_ARG(QByteArray, block));
    }

private:
    std::shared_ptr<EventListener::State> state_;
    std::atomic<int> refs_{1};
};

}  // namespace

EventListener::EventListener(Connection& connection, const QByteArray& name, QObject* parent)
    : QObject(parent), state_(std::make_shared<State>()), connection_(connection)
{
    if (name.isEmpty() || name.size() > 255)
        throw Error(QStringLiteral("invalid event name"));
    state_->owner = this;
    state_->session = connection.impl()->session;
    buffer_.append(char(1));  // EPB_version1
    buffer_.append(char(name.size()));
    buffer_.append(name);
    buffer_.append(QByteArray(4, '\0'));
    queue();
}

EventListener::~EventListener()
{
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->owner = nullptr;
    }
    detail::quietly([this] { cancel(); });
}

void EventListener::cancel()
{
    IEvents* events = nullptr;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        std::swap(events, state_->events);
        state_->cancelling = true;
        state_->current = nullptr;
    }
    if (!events)
        return;
    if (!state_->session.expired())
        detail::quietly([&] { detail::call([&](ThrowStatusWrapper* st) { events->cancel(st); }); });
    events->release();
}

void EventListener::queue()
{
    if (state_->session.expired())
        return;  // the connection was closed: nothing more to wait for
    IAttachment* attachment = connection_.impl()->requireAttachment();
    {
        // the delivered subscription is spent: let it go before the next one is made
        IEvents* spent = nullptr;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            std::swap(spent, state_->events);
            state_->current = nullptr;
        }
        if (spent)
            spent->release();
    }
    auto* callback = new Callback(state_);
    IEvents* events = nullptr;
    try {
        events = detail::call([&](ThrowStatusWrapper* st) {
            return attachment->queEvents(st, callback, unsigned(buffer_.size()),
                                         reinterpret_cast<const unsigned char*>(buffer_.constData()));
        });
    } catch (...) {
        callback->release();
        throw;
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->events = events;
    state_->current = callback;
    callback->release();  // the subscription holds it now
}

void EventListener::deliver(const QByteArray& block)
{
    const bool counted = countOf(block) != countOf(buffer_);
    buffer_ = block;
    const bool initial = first_;
    first_ = false;
    bool renewed = true;
    QString reason;
    try {
        queue();  // wait for the next one before telling anyone
    } catch (const Error& e) {
        renewed = false;
        reason = e.message();
    } catch (...) {
        renewed = false;
    }
    if (!initial && counted) {
        ++deliveries_;
        emit posted();
    }
    if (!renewed)
        emit broken(reason);
}

void EventListener::end(const QString& reason)
{
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->cancelling)
            return;
    }
    emit broken(reason);
}

}  // namespace sv::fb
