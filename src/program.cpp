#include "program.h"

#include "accounts/registration.h"
#include "admin/registration.h"
#include "app/registration.h"
#include "app/u_L_AnaMenu.h"
#include "reports/registration.h"
#include "settlement/registration.h"
#include "stock/registration.h"
#include "tables/registration.h"
#include "tables/u_L_Adisyon.h"

namespace sv::program {

void registerAllCommands(windowkit::CommandRegistry& commands)
{
    app::registerCommands(commands);
    tables::registerCommands(commands);
    settlement::registerCommands(commands);
    accounts::registerCommands(commands);
    stock::registerCommands(commands);
    reports::registerCommands(commands);
    admin::registerCommands(commands);
    commands.checkOffered(windowkit::Surface::MainWindow, TL_AnaMenu::offeredCommands());
    commands.checkOffered(windowkit::Surface::Panel, TL_Adisyon::offeredCommands());
    commands.checkServices();
}

}  // namespace sv::program
