// The commands this folder's windows serve.
#pragma once

#include "windowkit/commands.h"

namespace sv::settlement {

// The ids of the commands declared here. The closes (cash, card, customer account, partial) take
// theirs from the payment kinds (data::paymentKinds(), `panelCommand`).
namespace command {
inline constexpr char Discount[] = "btn_iskonto";           // "İskonto"
inline constexpr char SubCheck[] = "too_KismiAdisyon";      // "Kısmı Adisyon"
inline constexpr char CallSavedCheck[] = "po_KayitliCagir"; // "Kayıtlı Adisyonlardan Çağır"
inline constexpr char SavedChecks[] = "TL_KayitliAdisyonlar";  // main window: "Kayıtlı Adisyonlar"
}  // namespace command

// Panel: the closes of the selected table's check (cash, card, customer account, partial), the
// discount, the sub-check and a saved check called back; main window: the saved checks.
void registerCommands(windowkit::CommandRegistry& commands);

}  // namespace sv::settlement
