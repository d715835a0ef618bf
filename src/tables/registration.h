// The commands the table panel and this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::tables {

// Main window: "Adisyon Paneli" (TL_Adisyon), the table panel; after the login it is built
// ahead when the panel is kept for the whole run (PANEL_ACILIS_OPSIYON "False").
// Panel: the line operations, the kitchen ticket and the receipts with their designs and
// previews.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::tables
