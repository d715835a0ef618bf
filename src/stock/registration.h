// Wires the menu windows of this folder to the main window's menu items.
#pragma once

class TL_AnaMenu;

namespace sv::stock {

// "Grup Tanımları" (TL_Grubu), "Stok Listesi" (TL_Stok) and "Birim" (TL_Birim).
void registerWindows(TL_AnaMenu& mainWindow);

}  // namespace sv::stock
