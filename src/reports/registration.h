// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::reports {

// Main window, for a user with the reports right: "Gün Sonu Analiz" (Tr_GunSonu), "Gün Sonu Analiz
// (Saat)" (Tr_GunSonTime), "Satış Analiz (Gruplu)" (Tr_SatisAnaliz), "İşletme Analiz (Özet)"
// (Tr_GelirGider), "Garson Analiz" (Tr_Garson) and the logs (Tr_LOG).
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::reports
