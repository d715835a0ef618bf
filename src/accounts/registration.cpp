#include "registration.h"

#include "data/rights.h"
#include "u_L_Banka.h"
#include "u_L_Kasa.h"

namespace sv::accounts {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    // The opener checks the right itself, whatever path reached it.
    commands.add(Surface::MainWindow, QStringLiteral("TL_Kasa"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_KASA"))
            return;
        TL_Kasa window(c.dm, c.work, c.folder, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Banka"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_BANKA"))
            return;
        TL_Banka window(c.dm, c.work, c.folder, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
}

}  // namespace sv::accounts
