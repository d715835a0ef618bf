#include "registration.h"

#include "u_L_Garson.h"
#include "u_L_Masa.h"

namespace sv::admin {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    auto tables = [](const CommandContext& c) {
        TL_Masa window(c.dm, c.folder, c.parent);
        window.exec();
    };
    commands.add(Surface::MainWindow, QStringLiteral("TL_Masa"), tables);
    commands.add(Surface::Panel, QStringLiteral("po_AcikMasaSum"), tables);
    commands.add(Surface::MainWindow, QStringLiteral("TL_Garson"), [](const CommandContext& c) {
        TL_Garson window(c.dm, c.folder, c.parent);
        window.exec();
    });
}

}  // namespace sv::admin
