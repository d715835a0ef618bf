// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::accounts {

// Main window: "Kasa" (TL_Kasa), for a user with the register right.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::accounts
