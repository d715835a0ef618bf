// The whole program's wiring: every subsystem declares the commands it serves, with their
// actions; the main window and the table panel build their controls from the declarations.
#pragma once

#include "windowkit/commands.h"

class TL_AnaMenu;
namespace sv::app {
class EndRequests;
}

namespace sv::program {

// Every subsystem's commands. Throws windowkit::WiringError for a name declared twice, a place
// the surface does not have, or a service nobody serves.
void registerAllCommands(windowkit::CommandRegistry& commands);
// Every command's declaration without its action: both windows' controls, none wired (for a
// window shown with actions of its own).
windowkit::CommandRegistry declaredCommands();

// Shows the main window and runs the program until it ends: when the main window is closed, or
// when the end is asked from outside (`ending`'s signals, or the desktop session ending with
// QGuiApplication::commitDataRequest). Then every open window's loop is left as if it were
// closed, the main window's end runs as at a normal close (what the run holds committed, the
// exit backup taken as the settings say) and the program returns 0; the databases are left when
// the main window is destroyed.
int run(TL_AnaMenu& mainWindow, app::EndRequests& ending);

}  // namespace sv::program
