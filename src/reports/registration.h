// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::reports {

// Main window: "Gün Sonu Analiz" (Tr_GunSonu) and "Gün Sonu Analiz (Saat)" (Tr_GunSonTime), for a
// user with the reports right.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::reports
