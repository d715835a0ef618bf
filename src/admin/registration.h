// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::admin {

// The ids of the commands declared here.
namespace command {
inline constexpr char Settings[] = "TL_Ayarlar";     // main window, "Parametreler"
inline constexpr char Tables[] = "TL_Masa";
inline constexpr char Waiters[] = "TL_Garson";
inline constexpr char Backup[] = "TF_Yedek";
inline constexpr char Numbering[] = "TF_Numarator";
inline constexpr char Users[] = "TL_Kullanici";
inline constexpr char OpenTables[] = "po_AcikMasaSum";  // panel: "Açık Masa Sum"
}  // namespace command

// Main window: the "Parametreler" menu's settings, definitions, backup, numbering and users.
// Panel: "Açık Masa Sum" (po_AcikMasaSum) opens the table list.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::admin
