// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::stock {

// The ids of the commands declared here (main window).
namespace command {
inline constexpr char Groups[] = "TL_Grubu";
inline constexpr char Products[] = "TL_Stok";
inline constexpr char PhysicalStock[] = "TL_FzkStok";
inline constexpr char Units[] = "TL_Birim";
inline constexpr char InventoryReport[] = "TrStok";
inline constexpr char NewReceipt[] = "TF_StokGiris";
inline constexpr char NewIssue[] = "TF_StokCikis";
inline constexpr char Receipts[] = "TL_StokGiris";
inline constexpr char Issues[] = "TL_StokCikis";
}  // namespace command

// Main window: "Grup Tanımları" (TL_Grubu), "Stok Listesi" (TL_Stok), "Birim" (TL_Birim), "Fiziksel
// Stoklar" (TL_FzkStok), "Fiziksel Stok Raporu" (TrStok), the saved receipts and issues (TL_StokGiris,
// TL_StokCikis) and the new ones the main window has started (TF_StokGiris, TF_StokCikis).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::stock
