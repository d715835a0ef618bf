#include "registration.h"

#include "u_F_Yardim.h"

namespace sv::app {

void registerCommands(windowkit::CommandRegistry& commands)
{
    commands.add(windowkit::Surface::MainWindow, QStringLiteral("TF_Yardim"), [](const windowkit::CommandContext& c) {
        TF_Yardim about(c.parent);
        about.exec();
    });
}

}  // namespace sv::app
