// The whole program's wiring: every subsystem registers the commands it serves, and the result
// is checked against what the main window and the table panel offer.
#pragma once

#include "windowkit/commands.h"

namespace sv::program {

// Every subsystem's commands. Throws windowkit::WiringError for a name wired twice or wired to
// a command neither window offers.
void registerAllCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::program
