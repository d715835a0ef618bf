/*
 * Builds the credit-sale dialog, which closes the main check (its due comes from qry_Sum) for its
 * whole amount on a customer account. The customer comes from the Picker handed in and is held in
 * cariId_ and c_CariAdi until btn_TamamClick books it; btn_TamamClick refuses to close while
 * either is missing. The receipt box and the copy-count edit are bound to settings fields.
 */
#include "u_F_Veresiye.h"

#include "checkclose.h"
#include "touchpad.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TF_Veresiye::TF_Veresiye(sv::data::Tdm& dm, sv::data::WorkQueries& work, Picker pickCustomer, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), pick_(std::move(pickCustomer))
{
    const auto frame =
        sv::settlement::settlementFrame(this, dm, QStringLiteral("F_Veresiye"), QStringLiteral("Veresiye Satış"));
    cxDBLabel3 = frame.tableName;
    QGridLayout* form = frame.form;
    cxDBLabel1 = sv::settlement::amountDueLabel(this, dm.qry_Sum);
    c_CariAdi = new QLabel(this);
    c_CariAdi->setObjectName(QStringLiteral("c_CariAdi"));
    c_CariAdi->setMinimumWidth(220);
    c_CariAdi->setStyleSheet(QStringLiteral("color: #1f3b57; background: white; border: 1px solid #b8c4d0; padding: 4px;"));
    btn_CariSec = new sv::ui::TouchButton(QStringLiteral("Cari Seç"), this);
    btn_CariSec->setObjectName(QStringLiteral("btn_CariSec"));
    btn_CariSec->setFixedSize(100, 41);
    btn_CariSec->setFontPointSize(12);
    btn_CariSec->setBold(true);
    btn_CariSec->setFocusPolicy(Qt::NoFocus);
    cxDBCheckBox1 = sv::settlement::receiptBox(this, dm, QStringLiteral("VERESIYE_FIS_FT"));
    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setMaximumWidth(80);
    cxDBTextEdit1->setAlignment(Qt::AlignRight);
    // Ties the copy count to the VERESIYE_FIS_PRINT_AD field of the settings dataset T_Ayar, not
    // to a field of this window.
    new sv::ui::EditBinding(cxDBTextEdit1, dm.T_Ayar, QStringLiteral("VERESIYE_FIS_PRINT_AD"));
    form->addWidget(new QLabel(QStringLiteral("Hesap"), this), 0, 0);
    form->addWidget(cxDBLabel1, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Cari Adı"), this), 1, 0);
    form->addWidget(c_CariAdi, 1, 1);
    form->addWidget(btn_CariSec, 1, 2);
    form->addWidget(cxDBCheckBox1, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Fiş Copya"), this), 3, 0);
    form->addWidget(cxDBTextEdit1, 3, 1);
    form->setColumnStretch(1, 1);
    sv::settlement::finishSettlementFrame(this, frame, btn_Tamam, btn_Cikis);
    connect(btn_CariSec, &QPushButton::clicked, this, guarded(this, &TF_Veresiye::btn_CariSecClick));
    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_Veresiye::btn_TamamClick));
}

void TF_Veresiye::btn_CariSecClick()
{
    // Without a picker the button does nothing and no customer can be chosen, so Tamam keeps
    // refusing.
    if (!pick_)
        return;
    // the pick is this window's own until the close books it with the check
    if (const auto picked = pick_()) {
        cariId_ = picked->id;
        c_CariAdi->setText(picked->name);
    }
}

void TF_Veresiye::btn_TamamClick()
{
    // Both the shown name and the stored id must be present, so a picked customer with an empty
    // name is refused too.
    if (c_CariAdi->text().isEmpty() || cariId_.isNull()) {
        prompter().message(QStringLiteral("Cari Seçiniz!"), QStringLiteral("hata"), sv::ui::MessageIcon::Warning);
        return;
    }
    // The id is converted with toInt from the QVariant the picker supplied.
    const auto result = sv::settlement::closeCheck(dm_, work_, sv::settlement::Payment::onAccount(cariId_.toInt()));
    sv::settlement::tellCloseOutcome(this, result);
}
