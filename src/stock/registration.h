// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::stock {

// Main window: "Grup Tanımları" (TL_Grubu), "Stok Listesi" (TL_Stok), "Birim" (TL_Birim).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::stock
