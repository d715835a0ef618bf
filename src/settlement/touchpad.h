// What the settlement windows share: the table's name across the top, the amount keypad, the
// "Tamam"/"Çıkış" row, and telling the cashier how a close went.
#pragma once

#include "platform/ui/touchbutton.h"

#include <functional>

#include "checkclose.h"

class QDialog;
class QHBoxLayout;
class QLabel;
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

// cxDBLabel3: the selected table's name (Q_Masa.MASA_ADI), large and centred.
QLabel* tableNameLabel(QWidget* owner, data::Tdm& dm);

// A close's outcome told in the window: a check closed elsewhere closes the window, a changed due
// or a refused part keeps it open (the new due is on its labels already), what failed after the
// close is shown and the window accepted. True when the check was closed.
bool tellCloseOutcome(QDialog* window, const CashCloseResult& result);

}  // namespace sv::settlement
