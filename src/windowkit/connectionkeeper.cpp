/*
 * Recovers from a lost database connection: lost() enters the recovering state, stops the data
 * module's timer and starts a single-shot retry; tryAgain() repeats the attempt with doubling
 * pauses until it no longer throws, then clears the notice and restarts the timer. The loss
 * arrives either through the Tdm signal or through the failure handler installed in the
 * constructor, which handles fb::Error itself and passes anything else on to the handler it
 * replaced.
 */
#include "windowkit/connectionkeeper.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <algorithm>

namespace sv::windowkit {

QString connectionLostText()
{
    return QStringLiteral("Sunucu bağlantısı koptu. Yeniden bağlanılıyor…");
}

QString reconnectedText()
{
    return QStringLiteral("Sunucu bağlantısı yeniden kuruldu.");
}

QString workLostText()
{
    return QStringLiteral("Bağlantı koptuğunda kaydedilmemiş olan işlem kayboldu.\rLütfen yeniden girin.");
}

ConnectionKeeper::ConnectionKeeper(data::Tdm& dm, QObject* parent) : QObject(parent), dm_(dm)
{
    attempt_ = [this] { dm_.reconnect(); };
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &ConnectionKeeper::tryAgain);
    connect(&dm_, &data::Tdm::connectionLost, this, &ConnectionKeeper::lost);
    previous_ = ui::setFailureHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const fb::Error& e) {
            if (handle(e))
                return true;
        } catch (...) {
        }
        // A non-database failure, or an fb::Error that is not a lost connection outside recovery,
        // goes to the replaced handler; with none, false lets it be shown as usual.
        return previous_ && previous_(error);
    });
}

ConnectionKeeper::~ConnectionKeeper()
{
    ui::setFailureHandler(std::move(previous_));
    if (recovering_)
        ui::prompter().notice(QString());
}

void ConnectionKeeper::setPauses(int firstMs, int longestMs)
{
    // Example: setPauses(0, 200) gives 1 and 200; setPauses(800, 300) gives 800 and 800, so the
    // longest never falls below the first.
    firstPause_ = std::max(1, firstMs);
    longestPause_ = std::max(firstPause_, longestMs);
}

bool ConnectionKeeper::handle(const fb::Error& error)
{
    if (recovering_)
        return true;  // the same loss, seen again by another call
    if (!error.isConnectionLost())
        return false;
    lost(error.message());
    return true;
}

void ConnectionKeeper::lost(const QString& reason)
{
    if (recovering_)
        return;
    recovering_ = true;
    attempts_ = 0;
    pause_ = firstPause_;
    // the timed check would only fail again meanwhile
    timerWasRunning_ = dm_.Timer1.isActive();
    dm_.Timer1.stop();
    ui::prompter().notice(connectionLostText() + QStringLiteral("\r") + reason);
    retry_.start(pause_);
}

void ConnectionKeeper::tryAgain()
{
    ++attempts_;
    try {
        attempt_();
    } catch (const fb::Error&) {
        // still away (or away again): wait longer each time; the notice stays as it is
        pause_ = std::min(pause_ * 2, longestPause_);
        retry_.start(pause_);
        return;
    } catch (const std::exception& e) {
        qWarning("reconnecting failed: %s", e.what());
        pause_ = longestPause_;
        retry_.start(pause_);
        return;
    }
    recovering_ = false;
    ui::prompter().notice(QString());
    if (timerWasRunning_)
        dm_.Timer1.start();
    emit recovered();
    if (!dm_.lostWork().isEmpty())
        ui::prompter().message(reconnectedText() + QStringLiteral("\r") + workLostText());
}

}  // namespace sv::windowkit
