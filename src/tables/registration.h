// The commands the table panel and this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::tables {

// The ids of the commands declared here (the panel's are its controls' names).
namespace command {
inline constexpr char Panel[] = "TL_Adisyon";                 // main window: "Adisyon Paneli"
inline constexpr char AddOne[] = "ToolButton18";              // "+1"
inline constexpr char TakeOne[] = "ToolButton19";             // "-1"
inline constexpr char QuantityPad[] = "toSayac";              // "MM"
inline constexpr char Extras[] = "po_EkMenu";                 // "Ek Menü" of the lower bar's menu
inline constexpr char ExtrasMenu[] = "po_EkMenu1";            // "Ek Menü" of the pop-up menu
inline constexpr char ClearExtras[] = "po_EkMenuTemizle";     // "Ek Menü Temizle"
inline constexpr char CancelLine[] = "po_iAdisyonHareket";    // "Adisyon Hareket İptal"
inline constexpr char CancelCheck[] = "btn_BaslikIptal";      // "Adisyon iptal"
inline constexpr char KitchenTicket[] = "ToolButton17";       // "Mutfak Fişi"
inline constexpr char CheckReceipt[] = "ToolButton16";        // "Adisyon Fişi"
inline constexpr char DeliveryReceipt[] = "ToolButton3";      // "Paket Fişi"
inline constexpr char MoveTable[] = "ToolButton24";           // "Masa Değiştir"
inline constexpr char MergeTables[] = "ToolButton25";         // "Masa Birleştir"
inline constexpr char SplitTable[] = "ToolButton26";          // "Masa Böl"
inline constexpr char ErrorCheck[] = "po_HataKontrol";        // "Hata Kontrol"
}  // namespace command

// Main window: "Adisyon Paneli" (TL_Adisyon), the table panel; after the login it is built
// ahead when the panel is kept for the whole run (PANEL_ACILIS_OPSIYON "False").
// Panel: the quantities, the line operations, the kitchen ticket and the receipts with their
// designs and previews, moving, merging and splitting tables, "Hata Kontrol".
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::tables
