#include "registration.h"

#include "data/rights.h"
#include "u_L_Banka.h"
#include "u_L_Cari.h"
#include "u_L_GelirGider.h"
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
    commands.add(Surface::MainWindow, QStringLiteral("TL_Cari"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_CARI"))
            return;
        TL_Cari window(c.dm, c.work, c.folder, c.parent);
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_GelirGider"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "MODUL_PARAMETRELER"))
            return;
        TL_GelirGider window(c.dm, c.folder, c.parent);
        window.exec();
    });
    // "Paket Cari": the delivery customer and address go onto the table's open check
    commands.add(Surface::Panel, QStringLiteral("ToolButton4"), [](const CommandContext& c) {
        TL_Cari window(c.dm, c.work, c.folder, c.parent, 3);  // picks the delivery customer
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    });
    commands.serveCustomerPicker([](const CommandContext& c, windowkit::CustomerPick why)
                                     -> std::optional<windowkit::PickedCustomer> {
        TL_Cari window(c.dm, c.work, c.folder, c.parent, int(why));
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
        if (const auto choice = window.choice())
            return windowkit::PickedCustomer{choice->id, choice->name};
        return std::nullopt;
    });
}

}  // namespace sv::accounts
