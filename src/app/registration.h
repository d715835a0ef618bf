// The commands the shell's own windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::app {

// The ids of the commands declared here.
namespace command {
inline constexpr char Yardim[] = "TF_Yardim";  // main window: "Yardım"
}

// Main window: "Yardım" (TF_Yardim).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::app
