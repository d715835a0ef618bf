// The commands the shell's own windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::app {

// Main window: "Yardım" (TF_Yardim).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::app
