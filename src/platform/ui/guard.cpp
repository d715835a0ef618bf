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
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

bool runGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (...) {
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
