/*
 * Registers the admin commands. Six main-window entries go in the settings menu, each needing the
 * Parametreler right, and one entry goes in the panel menu. Each handler builds its window on the
 * stack from the context's data module, parent and, for the list windows, folder. It runs the
 * window modally, so the window is destroyed when exec returns.
 */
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
using windowkit::Place;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    // The "Parametreler" menu: its right on every path, the user definitions for the administrator only.
    auto item = [](const char* id, int order, const char* caption, bool separatorBefore = false) {
        // order places the entries from 10 to 70 in the menu; separatorBefore starts a new group
        // above the table definitions and the backup settings.
        return windowkit::CommandSpec{.surface = Surface::MainWindow, .id = QLatin1String(id),
                                      .place = Place::MainSettingsMenu, .order = order,
                                      .caption = QString::fromUtf8(caption), .right = data::Right::Parametreler,
                                      .separatorBefore = separatorBefore};
    };
    commands.add(item(command::Settings, 10, "Ayarlar"), [](const CommandContext& c) {
        TL_Ayarlar window(c.dm, c.parent);
        window.exec();
    });
    commands.add(item(command::Tables, 20, "Masa Tanımları", true), [](const CommandContext& c) {
        TL_Masa window(c.dm, c.folder, c.parent);
        window.exec();
    });
    commands.add(item(command::Waiters, 30, "Garson Tanımları"), [](const CommandContext& c) {
        TL_Garson window(c.dm, c.folder, c.parent);
        window.exec();
    });
    commands.add(item(command::Backup, 40, "Yedek Ayarları", true), [](const CommandContext& c) {
        TF_Yedek window(c.dm, c.parent);
        window.exec();
    });
    commands.add(item(command::Numbering, 50, "Numaratör"), [](const CommandContext& c) {
        TF_Numarator window(c.dm, c.parent);
        window.exec();
    });
    windowkit::CommandSpec users = item(command::Users, 70, "Kullanıcı Tanımları");
    // Beyond the Parametreler right, the user list is also limited to the administrator.
    users.administratorOnly = true;
    commands.add(users, [](const CommandContext& c) {
        TL_Kullanici window(c.dm, c.folder, c.parent);
        window.exec();
    });
    // "Açık Masa Sum" of the panel shows the tables to anyone; changing them takes the right
    commands.add({.surface = Surface::Panel, .id = command::OpenTables, .place = Place::PanelMenu, .order = 90,
                  .caption = QStringLiteral("Açık Masa Sum")},
                 [](const CommandContext& c) {
                     TL_Masa window(c.dm, c.folder, c.parent);
                     window.setEditable(data::hasRight(c.dm, data::Right::Parametreler));
                     window.exec();
                 });
}

}  // namespace sv::admin
