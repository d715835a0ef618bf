// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::reports {

// The ids of the commands declared here (main window, "Rapor").
namespace command {
inline constexpr char EndOfDay[] = "Tr_GunSonu";
inline constexpr char EndOfDayTimes[] = "Tr_GunSonTime";
inline constexpr char SalesAnalysis[] = "Tr_SatisAnaliz";
inline constexpr char IncomeExpense[] = "Tr_GelirGider";
inline constexpr char Waiters[] = "Tr_Garson";
inline constexpr char Preparation[] = "Tr_Hazirlik";
inline constexpr char Logs[] = "Tr_LOG";
}  // namespace command

// Main window, for a user with the reports right: "Gün Sonu Analiz" (Tr_GunSonu), "Gün Sonu Analiz
// (Saat)" (Tr_GunSonTime), "Satış Analiz (Gruplu)" (Tr_SatisAnaliz), "İşletme Analiz (Özet)"
// (Tr_GelirGider), "Garson Analiz" (Tr_Garson) and the logs (Tr_LOG).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::reports
