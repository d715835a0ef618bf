// What the settlement windows share: their frame (the look, the table's name across the top, the
// grid of the window's own rows, the "Tamam"/"Çıkış" row), the amount due, the receipt box, the
// amount keypad, and telling the cashier how a close went.
#pragma once

#include "platform/ui/touchbutton.h"

#include <functional>

#include "checkclose.h"

class QCheckBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace sv::settlement {

// The frame of a settlement dialog, built by settlementFrame: the window centred on the desktop
// with its object name and caption, bold 16 px text, 36 px high entries and lists, large check
// boxes on `background` (plus the window's own `extraStyle` rules); the table's name
// (cxDBLabel3) across the top and under it the grid the window fills with its rows.
struct SettlementFrame {
    QVBoxLayout* root;
    QGridLayout* form;
    QLabel* tableName;
};
struct SettlementLook {
    QString background = QStringLiteral("#eef1f4");
    QString extraStyle;
    int columnSpacing = 12;
};
SettlementFrame settlementFrame(QDialog* window, data::Tdm& dm, const QString& objectName, const QString& caption,
                                const SettlementLook& look = {});
// Ends the frame: the window's keypad under the grid (or, without one, the free room), then
// "Tamam" and "Çıkış" (btn_Tamam, btn_Cikis); "Çıkış" rejects the window.
void finishSettlementFrame(QDialog* window, const SettlementFrame& frame, ui::TouchButton*& ok,
                           ui::TouchButton*& exit, QLayout* keypad = nullptr);

// cxDBLabel1: the amount due, large and right-aligned; bound to `sums`.T_ARA_TUTAR when given.
QLabel* amountDueLabel(QWidget* owner, ds::Dataset* sums = nullptr);
// cxDBCheckBox1 "Fiş Yazdır", bound to the settings column that says whether the receipt prints.
QCheckBox* receiptBox(QWidget* owner, data::Tdm& dm, const QString& column);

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
