// Wires the definition windows of this folder to the main window's menu items.
#pragma once

class TL_AnaMenu;

namespace sv::admin {

// "Masa Tanımları" (TL_Masa) and "Garson Tanımları" (TL_Garson).
void registerWindows(TL_AnaMenu& mainWindow);

}  // namespace sv::admin
