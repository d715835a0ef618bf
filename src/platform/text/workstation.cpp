#include "platform/text/workstation.h"

#include <optional>

namespace sv::text {

namespace {
std::optional<QLocale>& overridden()
{
    static std::optional<QLocale> locale;
    return locale;
}
}  // namespace

QLocale workstationLocale()
{
    if (overridden())
        return *overridden();
    // The program speaks Turkish: on a system without Turkish regional settings (a fresh install
    // runs in C/POSIX) numbers read and show the Turkish way, "1.234,50", everywhere alike.
    const QLocale system;
    return system.language() == QLocale::Turkish ? system : QLocale(QLocale::Turkish, QLocale::Turkey);
}

void setWorkstationLocale(const QLocale& locale)
{
    overridden() = locale;
}

void resetWorkstationLocale()
{
    overridden().reset();
}

}  // namespace sv::text
