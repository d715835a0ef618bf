/*
 * Turns exceptions into the error box's text and lets one replaceable, process-wide handler see
 * each failure first. runGuarded runs the work and offers any exception to handleFailure; only
 * when no handler takes it does it show describeException's text through prompter(), so nothing
 * escapes to the caller.
 */
#include "platform/ui/guard.h"

#include "platform/fb/fb.h"
#include "platform/ui/prompter.h"

#include <QDebug>

namespace sv::ui {

QString describeException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const sv::fb::Error& e) {
        if (e.isLockConflict())
            return QStringLiteral("Bu kayıt şu anda başka bir terminalde değiştiriliyor.\r"
                                  "Lütfen biraz sonra tekrar deneyin.");
        constexpr qint64 isc_except = 335544517;  // a rule of the database refused: its own text
        if (e.hasCode(isc_except)) {
            // The rule's own text is the message's third line, minus a leading dash; with two
            // lines or fewer, the whole message is returned.
            const QStringList lines = e.message().split(u'\n');
            if (lines.size() > 2)
                return lines[2].mid(lines[2].startsWith(u'-') ? 1 : 0);
        }
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

namespace {
FailureHandler& failureHandler()
{
    // A function-local static, built on first use and shared by every caller.
    static FailureHandler handler;
    return handler;
}
}  // namespace

FailureHandler setFailureHandler(FailureHandler handler)
{
    return std::exchange(failureHandler(), std::move(handler));
}

bool handleFailure(std::exception_ptr error)
{
    const FailureHandler handler = failureHandler();  // a copy: the handler may replace itself
    if (!handler)
        return false;
    try {
        return handler(error);
    } catch (...) {
        // A handler that throws counts as declining.
        qCritical("the failure handler failed");
        return false;
    }
}

bool runGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (...) {
        // True means the handler dealt with it, so no box is shown.
        if (handleFailure(std::current_exception()))
            return false;
        const QString text = describeException(std::current_exception());
        try {
            prompter().error(text);
        } catch (...) {
            // The error box itself failed; the event loop must still not see an exception.
            qCritical().noquote() << text;
        }
        return false;
    }
}

}  // namespace sv::ui
