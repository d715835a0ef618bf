/*
 * The bank account card edits the current Q_Banka row through bindings: name, HESAP_TIPI chosen
 * from POS, CARI and KART, branch, phone and remark. "&Kaydet" checks the row with checkBankCard,
 * then either shows the first problem or saves through saveCardRow and accepts. Every close,
 * accept included, passes through done, where mayCloseCard may ask notSavedQuestion.
 */
#include "u_F_Banka.h"

#include "ledger.h"
#include "windowkit/cardwindow.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

QString TF_Banka::notSavedQuestion()
{
    return QStringLiteral("Banka Kartı kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
}

TF_Banka::TF_Banka(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("F_Banka"));
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { min-height: 28px; }"));
    sv::ds::Dataset* banka = dm.Q_Banka;
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    // Makes a line edit bound to a Q_Banka column with the given length limit.
    auto edit = [&](const char* name, const char* column, int length) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        (new sv::ui::EditBinding(e, banka, QLatin1String(column)))->setMaxLength(length);
        return e;
    };
    cxDBTextEdit1 = edit("cxDBTextEdit1", "BANKA_ADI", 40);
    cxDBComboBox1 = new QComboBox(this);
    cxDBComboBox1->setObjectName(QStringLiteral("cxDBComboBox1"));
    // The combo offers only these three values for HESAP_TIPI.
    new sv::ui::ComboBinding(cxDBComboBox1, banka, QStringLiteral("HESAP_TIPI"),
                             {QStringLiteral("POS"), QStringLiteral("CARI"), QStringLiteral("KART")});
    cxDBTextEdit2 = edit("cxDBTextEdit2", "SUBE", 20);
    cxDBTextEdit3 = edit("cxDBTextEdit3", "TELEFON", 20);
    cxDBTextEdit4 = edit("cxDBTextEdit4", "ACIKLAMA", 20);
    form->addRow(QStringLiteral("Banka/Hesap"), cxDBTextEdit1);
    form->addRow(QStringLiteral("Hesap Tipi*"), cxDBComboBox1);
    form->addRow(QStringLiteral("Şube"), cxDBTextEdit2);
    form->addRow(QStringLiteral("Telefon"), cxDBTextEdit3);
    form->addRow(QStringLiteral("Açıklama"), cxDBTextEdit4);
    root->addLayout(form);
    root->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    sv::ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);
    for (QPushButton* b : {btn_Kaydet, btn_Vazgec, btn_Cikis})
        bar->addWidget(b);
    root->addLayout(bar);
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TF_Banka::btn_KaydetClick));
    resize(420, 0);
    cxDBTextEdit1->setFocus();
}

void TF_Banka::btn_KaydetClick()
{
    const auto problem = sv::accounts::checkBankCard(dm_);
    if (problem != sv::accounts::BankCardProblem::None) {
        prompter().message(sv::accounts::bankCardMessage(problem));
        // Nothing is saved and the card stays open.
        return;
    }
    sv::data::saveCardRow(dm_, *dm_.Q_Banka);
    // accept goes through the done override, so mayCloseCard also runs after a save.
    accept();
}

void TF_Banka::done(int result)
{
    // When mayCloseCard returns false, QDialog::done is not called and the card stays open.
    if (sv::windowkit::mayCloseCard(dm_, *dm_.Q_Banka, notSavedQuestion()))
        QDialog::done(result);
}
