#include "registration.h"

#include "u_F_Numarator.h"
#include "u_F_Yedek.h"
#include "u_L_Ayarlar.h"
#include "u_L_Garson.h"
#include "u_L_Kullanici.h"
#include "u_L_Masa.h"

#include "data/rights.h"

namespace sv::admin {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    // The "Parametreler" menu: its right on every path, the user definitions for the administrator only.
    auto settings = [](const CommandContext& c) { return data::hasRight(c.dm, "MODUL_PARAMETRELER"); };

    commands.add(Surface::MainWindow, QStringLiteral("TL_Masa"), [settings](const CommandContext& c) {
        if (!settings(c))
            return;
        TL_Masa window(c.dm, c.folder, c.parent);
        window.exec();
    });
    // "Açık Masa Sum" of the panel shows the tables to anyone; changing them takes the right
    commands.add(Surface::Panel, QStringLiteral("po_AcikMasaSum"), [settings](const CommandContext& c) {
        TL_Masa window(c.dm, c.folder, c.parent);
        window.setEditable(settings(c));
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Garson"), [settings](const CommandContext& c) {
        if (!settings(c))
            return;
        TL_Garson window(c.dm, c.folder, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Ayarlar"), [settings](const CommandContext& c) {
        if (!settings(c))
            return;
        TL_Ayarlar window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Kullanici"), [settings](const CommandContext& c) {
        if (!settings(c) || !data::isAdministrator(c.dm))
            return;
        TL_Kullanici window(c.dm, c.folder, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TF_Numarator"), [settings](const CommandContext& c) {
        if (!settings(c))
            return;
        TF_Numarator window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TF_Yedek"), [settings](const CommandContext& c) {
        if (!settings(c))
            return;
        TF_Yedek window(c.dm, c.parent);
        window.exec();
    });
}

}  // namespace sv::admin
