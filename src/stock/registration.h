// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::stock {

// Main window: "Grup Tanımları" (TL_Grubu), "Stok Listesi" (TL_Stok), "Birim" (TL_Birim), "Fiziksel
// Stoklar" (TL_FzkStok), "Fiziksel Stok Raporu" (TrStok), the saved receipts and issues (TL_StokGiris,
// TL_StokCikis) and the new ones the main window has started (TF_StokGiris, TF_StokCikis).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::stock
