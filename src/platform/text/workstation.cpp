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
    return overridden() ? *overridden() : QLocale();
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
