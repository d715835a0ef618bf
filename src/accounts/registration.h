// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::accounts {

// The ids of the commands declared here.
namespace command {
inline constexpr char Registers[] = "TL_Kasa";          // main window: "Kasa"
inline constexpr char BankAccounts[] = "TL_Banka";      // "Banka"
inline constexpr char Customers[] = "TL_Cari";          // "Cari"
inline constexpr char IncomeTypes[] = "TL_GelirGider";  // "Gelir Gider Parametre Tanımları"
inline constexpr char DeliveryCustomer[] = "ToolButton4";  // panel: "Paket Cari"
}  // namespace command

// Main window: "Kasa", "Banka", "Cari" and the income and expense types; panel: "Paket Cari";
// the customer picker other windows ask for.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::accounts
