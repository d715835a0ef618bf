#include "registration.h"

#include "data/rights.h"
#include "u_F_Iskonto.h"
#include "u_F_Kart.h"
#include "u_F_ParaUzeri.h"

namespace sv::settlement {

using windowkit::CommandContext;
using windowkit::Surface;

void registerCommands(windowkit::CommandRegistry& commands)
{
    commands.add(Surface::Panel, QStringLiteral("btn_Nakit"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_NAKIT"))
            return;
        c.dm.flags.TahsilatModu = 1;  // the table's main check
        TF_ParaUzeri window(c.dm, c.work, c.parent);
        if (window.ready())
            window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("btn_Kart"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_KART"))
            return;
        c.dm.flags.TahsilatModu = 1;
        TF_Kart window(c.dm, c.work, c.parent);
        if (window.ready())
            window.exec();
    });
    commands.add(Surface::Panel, QStringLiteral("btn_iskonto"), [](const CommandContext& c) {
        if (!data::hasRight(c.dm, "PANEL_ISKONTO"))
            return;
        TF_Iskonto window(c.dm, c.parent);
        window.exec();
    });
}

}  // namespace sv::settlement
