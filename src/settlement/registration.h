// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::settlement {

// Panel: "Nakit Tahsilat" (btn_Nakit), the cash close of the selected table's main check, for a
// user with the cash-close right.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::settlement
