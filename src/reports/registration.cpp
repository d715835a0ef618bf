#include "registration.h"

#include "data/rights.h"

#include <memory>
#include "u_r_GunSonTime.h"
#include "u_r_GunSonu.h"
#include "u_r_Garson.h"
#include "u_r_Hazirlik.h"
#include "u_r_GelirGider.h"
#include "u_r_LOG.h"
#include "u_r_SatisAnaliz.h"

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
    auto report = [&commands](const char* name, auto make) {
        commands.add(Surface::MainWindow, QLatin1String(name), [make](const CommandContext& c) {
            if (!data::hasRight(c.dm, "MODUL_RAPOR"))
                return;
            auto window = make(c);
            window->exec();
        });
    };
    report("Tr_SatisAnaliz", [](const CommandContext& c) { return std::make_unique<Tr_SatisAnaliz>(c.dm, c.work, c.parent); });
    report("Tr_GelirGider", [](const CommandContext& c) { return std::make_unique<Tr_GelirGider>(c.dm, c.work, c.parent); });
    report("Tr_Garson", [](const CommandContext& c) { return std::make_unique<Tr_Garson>(c.dm, c.work, c.parent); });
    report("Tr_Hazirlik", [](const CommandContext& c) { return std::make_unique<Tr_Hazirlik>(c.dm, c.work, c.parent); });
    report("Tr_LOG", [](const CommandContext& c) { return std::make_unique<Tr_LOG>(c.dm, c.work, c.parent); });
}

}  // namespace sv::reports
