/*
 * The discount dialog. It shows the amount due from qry_Sum and a Tutar/Yüzde choice bound to
 * T_Ayar.ISKONTO_TURU, and takes a value from the keyboard or the amount keypad. Tamam or Enter
 * passes the typed text and the chosen kind to applyDiscount. The dialog then closes or stays open
 * depending on the outcome. The check-mark button stores the settings, so the chosen kind becomes
 * the default.
 */
#include "u_F_Iskonto.h"

#include "discount.h"
#include "touchpad.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::settlement::DiscountResult;
using sv::ui::guarded;
using sv::ui::prompter;

TF_Iskonto::TF_Iskonto(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Iskonto"));
    setWindowTitle(QStringLiteral("İskonto"));
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef1f4; }"
        "QLabel, QLineEdit, QGroupBox, QRadioButton { font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 16px; }"
        "QLineEdit { min-height: 36px; padding: 0 6px; font-size: 22px; }"
        "QRadioButton::indicator { width: 24px; height: 24px; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(10);

    cxDBLabel1 = new QLabel(this);
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxDBLabel1->setStyleSheet(QStringLiteral("font-size: 22px; color: #1f3b57;"));
    // Bound to qry_Sum.T_ARA_TUTAR, the sums that applyDiscount re-reads after it writes.
    new sv::ui::LabelBinding(cxDBLabel1, dm.qry_Sum, QStringLiteral("T_ARA_TUTAR"));
    root->addWidget(cxDBLabel1);

    auto* kindRow = new QHBoxLayout;
    cxDBRadioGroup1 = new sv::ui::RadioGroup(QStringLiteral("Türü"), {QStringLiteral("Tutar"), QStringLiteral("Yüzde")}, 2, this);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    // Store::Text keeps the caption itself in the setting, and discountKindOf reads that text back
    // when Tamam is pressed.
    new sv::ui::RadioBinding(cxDBRadioGroup1, dm.T_Ayar, QStringLiteral("ISKONTO_TURU"), sv::ui::RadioBinding::Store::Text);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);  // flat
    SpeedButton1->setIcon(sv::ui::glyphIcon("✔", QColor(0x1f, 0x3b, 0x57), 32));
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setFixedSize(49, 49);
    SpeedButton1->setToolTip(QStringLiteral("Türü varsayılan olarak kaydet"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    kindRow->addWidget(cxDBRadioGroup1, 1);
    kindRow->addWidget(SpeedButton1, 0, Qt::AlignBottom);
    root->addLayout(kindRow);

    edt_Value = new QLineEdit(this);
    edt_Value->setObjectName(QStringLiteral("edt_Value"));
    edt_Value->setAlignment(Qt::AlignRight);
    root->addWidget(edt_Value);
    root->addLayout(sv::settlement::amountKeypad(this, edt_Value));
    root->addLayout(sv::settlement::okExitRow(this, btn_Tamam, btn_Cikis));

    // The handlers that reach the data go through guarded; Çıkış only rejects.
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TF_Iskonto::SpeedButton1Click));
    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_Iskonto::btn_TamamClick));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the entry does the same as Tamam.
    connect(edt_Value, &QLineEdit::returnPressed, this, guarded(this, &TF_Iskonto::btn_TamamClick));
    edt_Value->setFocus();
}

// The radio binding has already put the choice into T_Ayar; storing the settings makes it the
// value the next dialog opens with.
void TF_Iskonto::SpeedButton1Click()
{
    // the chosen type becomes the default of the next discount
    dm_.storeSettings();
}

void TF_Iskonto::btn_TamamClick()
{
    // kind is empty when neither caption is chosen. applyDiscount answers that with NoKind, so no
    // test is needed here.
    const auto kind = sv::settlement::discountKindOf(cxDBRadioGroup1->itemText());
    const DiscountResult result = sv::settlement::applyDiscount(dm_, edt_Value->text(), kind);
    // Applied accepts. NotOpen means the check was closed elsewhere, so the dialog warns and
    // rejects. NoValue, NoKind, NotANumber and NoDue keep the dialog open, with the focus back in
    // the entry for another try.
    switch (result.outcome) {
    case DiscountResult::Outcome::Applied:
        accept();
        return;
    case DiscountResult::Outcome::NotOpen:
        prompter().message(sv::settlement::discountMessage(result.outcome), QStringLiteral("hata"),
                           sv::ui::MessageIcon::Warning);
        reject();
        return;
    default:
        prompter().message(sv::settlement::discountMessage(result.outcome),
                           sv::settlement::discountMessageTitle(result.outcome));
        edt_Value->setFocus();
        return;
    }
}
