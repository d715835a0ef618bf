// What the settlement windows share on screen: the amount keypad and the "Tamam"/"Çıkış" row.
#pragma once

#include "platform/ui/touchbutton.h"

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace sv::settlement {

// "7" "8" "9" / "4" "5" "6" / "1" "2" "3" / "0" "," "SİL", 65 × 41 each, centred in its row: a key
// appends its caption to `entry`, "SİL" clears it. The keys never take the focus from the entry.
QHBoxLayout* amountKeypad(QWidget* owner, QLineEdit* entry);
// The same keypad writing into whichever entry `target` names at the moment of the touch.
QHBoxLayout* amountKeypad(QWidget* owner, std::function<QLineEdit*()> target);

// "Tamam" and "Çıkış" (btn_Tamam, btn_Cikis), 100 × 49, at the right.
QHBoxLayout* okExitRow(QWidget* owner, ui::TouchButton*& ok, ui::TouchButton*& exit);

}  // namespace sv::settlement
