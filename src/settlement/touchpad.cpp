/*
 * Builds the widgets the settlement dialogs share and tells the cashier how a close went. A window
 * calls settlementFrame first: it centres and styles the window and returns the root layout, the
 * table-name label and the empty grid. The window fills the grid with its rows, then calls
 * finishSettlementFrame, which adds the keypad (or free room) and the OK/exit row. The labels and
 * the check box are bound to data module datasets by column name. The keypad writes into whichever
 * entry its target function names at each touch.
 */
#include "touchpad.h"

#include "platform/ui/bindings.h"
#include "platform/ui/prompter.h"

#include "platform/ui/placement.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sv::settlement {

SettlementFrame settlementFrame(QDialog* window, data::Tdm& dm, const QString& objectName, const QString& caption,
                                const SettlementLook& look)
{
    ui::centreOnDesktop(window);
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    // One sheet covers the whole window. look.extraStyle comes last, so at equal specificity the
    // window's own rules override the shared ones.
    window->setStyleSheet(
        QStringLiteral("QDialog { background: %1; }").arg(look.background) +
        QStringLiteral(
            "QLabel, QComboBox, QLineEdit, QCheckBox { font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 16px; }"
            "QLineEdit, QComboBox { min-height: 36px; padding: 0 6px; }"
            "QCheckBox::indicator { width: 26px; height: 26px; }") +
        look.extraStyle);

    SettlementFrame frame;
    frame.root = new QVBoxLayout(window);
    frame.root->setContentsMargins(14, 12, 14, 12);
    frame.root->setSpacing(10);
    // Added first, so the table's name sits above the grid.
    frame.tableName = tableNameLabel(window, dm);
    frame.root->addWidget(frame.tableName);
    frame.form = new QGridLayout;
    frame.form->setHorizontalSpacing(look.columnSpacing);
    frame.form->setVerticalSpacing(8);
    frame.root->addLayout(frame.form);
    return frame;
}

void finishSettlementFrame(QDialog* window, const SettlementFrame& frame, ui::TouchButton*& ok,
                           ui::TouchButton*& exit, QLayout* keypad)
{
    // Without a keypad, the stretch pushes the OK/exit row to the bottom.
    if (keypad)
        frame.root->addLayout(keypad);
    else
        frame.root->addStretch();
    frame.root->addLayout(okExitRow(window, ok, exit));
    // Only exit is wired here. The caller receives ok through the reference and connects its own
    // handler.
    QObject::connect(exit, &QPushButton::clicked, window, &QDialog::reject);
}

QLabel* amountDueLabel(QWidget* owner, ds::Dataset* sums)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QStringLiteral("cxDBLabel1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("font-size: 22px;"));
    // With no dataset the label stays unbound, and the caller sets its text.
    if (sums)
        new ui::LabelBinding(label, sums, QStringLiteral("T_ARA_TUTAR"));
    return label;
}

QCheckBox* receiptBox(QWidget* owner, data::Tdm& dm, const QString& column)
{
    auto* box = new QCheckBox(QStringLiteral("Fiş Yazdır"), owner);
    box->setObjectName(QStringLiteral("cxDBCheckBox1"));
    new ui::CheckBinding(box, dm.T_Ayar, column);
    return box;
}

QHBoxLayout* amountKeypad(QWidget* owner, QLineEdit* entry)
{
    // Wraps the fixed entry in a lambda that always returns it, so both overloads share one body.
    return amountKeypad(owner, [entry] { return entry; });
}

QHBoxLayout* amountKeypad(QWidget* owner, std::function<QLineEdit*()> target)
{
    auto* pad = new QGridLayout;
    pad->setSpacing(6);
    // Laid out row by row: key i goes to row i / 3, column i % 3. For example, i = 10 (",") lands
    // at row 3, column 1, and i = 11 ("SİL") at row 3, column 2.
    const char* keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ",", "SİL"};
    for (int i = 0; i < 12; ++i) {
        const QString key = QString::fromUtf8(keys[i]);
        auto* b = new ui::TouchButton(key, owner);
        // Names the keys btn_Virgul, btn_Sil, or btn_ plus the digit, such as btn_7.
        b->setObjectName(i == 10 ? QStringLiteral("btn_Virgul") : i == 11 ? QStringLiteral("btn_Sil")
                                                                           : QStringLiteral("btn_") + key);
        b->setFocusPolicy(Qt::NoFocus);  // the entry keeps the focus and its cursor
        b->setFixedSize(65, 41);
        b->setFontPointSize(14);
        b->setBold(true);
        b->setBackgroundColor(i == 11 ? QColor(0xf2, 0xd7, 0xd5) : QColor(0xfa, 0xfb, 0xfc));
        const bool clears = i == 11;
        // target is asked at each touch, so a null answer makes the touch do nothing. The key is
        // appended at the end of the text, not at the cursor: "12" then "," gives "12,".
        QObject::connect(b, &QPushButton::clicked, owner, [target, key, clears] {
            QLineEdit* entry = target();
            if (!entry)
                return;
            if (clears)
                entry->clear();
            else
                entry->setText(entry->text() + key);
        });
        pad->addWidget(b, i / 3, i % 3);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addLayout(pad);
    row->addStretch();
    return row;
}

QHBoxLayout* okExitRow(QWidget* owner, ui::TouchButton*& ok, ui::TouchButton*& exit)
{
    ok = new ui::TouchButton(QStringLiteral("Tamam"), owner);
    ok->setObjectName(QStringLiteral("btn_Tamam"));
    exit = new ui::TouchButton(QStringLiteral("Çıkış"), owner);
    exit->setObjectName(QStringLiteral("btn_Cikis"));
    for (ui::TouchButton* b : {ok, exit}) {
        b->setFixedSize(100, 49);
        b->setFontPointSize(12);
        b->setBold(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    ok->setBackgroundColor(QColor(0xc8, 0xe6, 0xc9));
    exit->setBackgroundColor(QColor(0xe0, 0xe4, 0xe8));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(exit);
    return row;
}

QLabel* tableNameLabel(QWidget* owner, data::Tdm& dm)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QStringLiteral("cxDBLabel3"));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 22px; color: #1f3b57;"));
    new ui::LabelBinding(label, dm.Q_Masa, QStringLiteral("MASA_ADI"));
    return label;
}

bool tellCloseOutcome(QDialog* window, const CashCloseResult& result)
{
    using Outcome = CashCloseResult::Outcome;
    // Only Closed returns true. NotOpen also rejects the window, while DueChanged and NegativePart
    // leave it open for another try.
    switch (result.outcome) {
    case Outcome::NotOpen:
        ui::prompter().message(checkClosedMessage(), QStringLiteral("hata"), ui::MessageIcon::Warning);
        window->reject();
        return false;
    case Outcome::DueChanged:
        ui::prompter().message(dueChangedMessage(result.amount), QStringLiteral("hata"), ui::MessageIcon::Warning);
        return false;
    case Outcome::NegativePart:
        ui::prompter().message(negativePartMessage());
        return false;
    case Outcome::Closed:
        break;
    }
    // The check is closed; what failed afterwards (the receipt, most often) is told, not undone.
    for (const QString& problem : result.problems)
        ui::prompter().error(problem);
    // The window is accepted before the rethrow, so it closes as accepted even when the lost
    // connection then reaches the caller.
    window->accept();
    if (result.connectionLost)
        std::rethrow_exception(result.connectionLost);  // the connection keeper tells and reconnects
    return true;
}

}  // namespace sv::settlement
