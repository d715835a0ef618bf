#include "registration.h"

#include "u_L_Birim.h"
#include "u_L_Grubu.h"
#include "u_L_Stok.h"

namespace sv::stock {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    commands.add(Surface::MainWindow, QStringLiteral("TL_Grubu"), [](const CommandContext& c) {
        TL_Grubu window(c.dm, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Stok"), [](const CommandContext& c) {
        TL_Stok window(c.dm, c.work, c.parent);
        window.exec();
    });
    commands.add(Surface::MainWindow, QStringLiteral("TL_Birim"), [](const CommandContext& c) {
        TL_Birim window(c.dm, c.parent);
        window.exec();
    });
}

}  // namespace sv::stock
