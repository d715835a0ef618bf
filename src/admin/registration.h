// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::admin {

// Main window: "Masa Tanımları" (TL_Masa), "Garson Tanımları" (TL_Garson).
// Panel: "Açık Masa Sum" (po_AcikMasaSum) opens the table list.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::admin
