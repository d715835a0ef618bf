#include "registration.h"

#include "data/rights.h"
#include "u_r_GunSonTime.h"
#include "u_r_GunSonu.h"

namespace sv::reports {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    commands.add(Surface::MainWindow, QStringLiteral("Tr_GunSonu"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_RAPOR"))
            return;
        Tr_GunSonu window(c.dm, c.work, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("Tr_GunSonTime"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_RAPOR"))
            return;
        Tr_GunSonTime window(c.dm, c.work, c.parent);
        window.exec();
    });
}

}  // namespace sv::reports
