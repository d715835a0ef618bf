#include "movementcard.h"

#include "platform/text/amount.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

MovementCard::MovementCard(sv::data::Tdm& dm, const sv::accounts::Ledger& ledger, const QString& amountColumn,
                           const QString& typeName, const QString& typeCaption, QWidget* parent)
    : QDialog(parent), dm_(dm), ledger_(ledger), amountColumn_(amountColumn)
{
    setStyleSheet(QStringLiteral("QLineEdit, QDateTimeEdit, QComboBox { min-height: 28px; }"));
    sv::ds::Dataset* h = ledger.movements;
    auto* root = new QVBoxLayout(this);

    auto* account = new QGroupBox(ledger.noun, this);
    auto* accountLayout = new QHBoxLayout(account);
    lbl_Hesap = new QLabel(account);
    lbl_Hesap->setObjectName(QStringLiteral("lbl_") + ledger.noun);
    lbl_Hesap->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    new sv::ui::LabelBinding(lbl_Hesap, ledger.accounts, ledger.nameColumn);
    accountLayout->addWidget(lbl_Hesap);
    root->addWidget(account);

    auto* params = new QGroupBox(QStringLiteral("Parametreler"), this);
    auto* form = new QFormLayout(params);
    cxDBDateEdit1 = new QDateTimeEdit(params);
    cxDBDateEdit1->setObjectName(QStringLiteral("cxDBDateEdit1"));
    cxDBDateEdit1->setCalendarPopup(true);
    cxDBDateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    new sv::ui::DateBinding(cxDBDateEdit1, h, QStringLiteral("TARIH"));
    cxDBTextEdit1 = new QLineEdit(params);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    (new sv::ui::EditBinding(cxDBTextEdit1, h, QStringLiteral("FIS_NO")))->setMaxLength(20);
    cxDBTextEdit2 = new QLineEdit(params);
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    cxDBTextEdit2->setAlignment(Qt::AlignRight);
    new sv::ui::EditBinding(cxDBTextEdit2, h, amountColumn);
    cxDBTextEdit3 = new QLineEdit(params);
    cxDBTextEdit3->setObjectName(QStringLiteral("cxDBTextEdit3"));
    (new sv::ui::EditBinding(cxDBTextEdit3, h, QStringLiteral("ACIKLAMA")))->setMaxLength(50);
    form->addRow(QStringLiteral("Tarih : "), cxDBDateEdit1);
    form->addRow(QStringLiteral("Fiş No"), cxDBTextEdit1);
    form->addRow(QStringLiteral("Tutar :"), cxDBTextEdit2);
    form->addRow(QStringLiteral("Açıklama :"), cxDBTextEdit3);
    root->addWidget(params);

    typeBox = new QGroupBox(typeCaption, this);
    typeBox->setObjectName(typeName);
    auto* typeLayout = new QHBoxLayout(typeBox);
    cxDBLookupComboBox1 = new QComboBox(typeBox);
    cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
    new sv::ui::LookupBinding(cxDBLookupComboBox1, h, QStringLiteral("ISLEM_TIPI"), dm.Q_GelirGider,
                              QStringLiteral("TIPI"), QStringLiteral("TIPI"));
    typeLayout->addWidget(cxDBLookupComboBox1);
    typeBox->hide();
    root->addWidget(typeBox);
    root->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btn_Kaydet = new QPushButton(QStringLiteral("&Kaydet"), this);
    btn_Kaydet->setObjectName(QStringLiteral("btn_Kaydet"));
    btn_Vazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btn_Vazgec->setObjectName(QStringLiteral("btn_Vazgec"));
    btn_Cikis = new QPushButton(QStringLiteral("&Çıkış"), this);
    btn_Cikis->setObjectName(QStringLiteral("btn_Cikis"));
    for (QPushButton* b : {btn_Kaydet, btn_Vazgec, btn_Cikis}) {
        b->setAutoDefault(false);
        b->setMinimumSize(96, 36);
        bar->addWidget(b);
    }
    root->addLayout(bar);
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &MovementCard::btn_KaydetClick));
    connect(btn_Vazgec, &QPushButton::clicked, this, &QDialog::close);
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);
    resize(440, 0);
    cxDBTextEdit2->setFocus();
}

void MovementCard::setTypeBoxVisible(bool visible)
{
    typeBox->setVisible(visible);
}

void MovementCard::btn_KaydetClick()
{
    if (cxDBTextEdit2->text().isEmpty()) {
        prompter().message(QStringLiteral("Tutar giriniz"));
        cxDBTextEdit2->setFocus();
        return;
    }
    // the amount stored is the amount typed, or nothing is stored
    const std::optional<double> amount = sv::text::parseMoney(cxDBTextEdit2->text());
    if (!amount) {
        prompter().message(sv::text::invalidAmountMessage(cxDBTextEdit2->text()));
        cxDBTextEdit2->setFocus();
        return;
    }
    sv::ds::Dataset& h = *ledger_.movements;
    if (h.state() == sv::ds::State::Browse)
        h.edit();
    h.field(amountColumn_).setValue(*amount);
    try {
        sv::accounts::saveMovement(dm_, ledger_);
    } catch (const sv::data::Refused& r) {
        // changed or deleted elsewhere: nothing written, the list shows it as it is now
        prompter().message(r.message());
        QDialog::reject();
        return;
    }
    accept();
}

// Every way of closing (the buttons, the close box, Escape) comes here.
bool MovementCard::mayClose()
{
    if (dm_.flags.KayitModu != 2)
        return true;
    if (!prompter().question(QStringLiteral("Fiş kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?")))
        return false;
    sv::accounts::cancelMovement(dm_, ledger_);
    return true;
}

void MovementCard::reject()
{
    bool close = true;
    sv::ui::runGuarded([&] { close = mayClose(); });
    if (close)
        QDialog::reject();
}

TF_KasaG::TF_KasaG(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::cashLedger(dm), QStringLiteral("GIREN"), QStringLiteral("gr_Gelir"),
                   QStringLiteral("Gelir Tipi"), parent)
{
    setObjectName(QStringLiteral("F_KasaG"));
}

TF_KasaC::TF_KasaC(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::cashLedger(dm), QStringLiteral("CIKAN"), QStringLiteral("gr_Gider"),
                   QStringLiteral("Gider Tipi"), parent)
{
    setObjectName(QStringLiteral("F_KasaC"));
}

TF_BankaG::TF_BankaG(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::bankLedger(dm), QStringLiteral("GIREN"), QStringLiteral("gr_Gelir"),
                   QStringLiteral("Gelir Tipi"), parent)
{
    setObjectName(QStringLiteral("F_BankaG"));
}

TF_BankaC::TF_BankaC(sv::data::Tdm& dm, QWidget* parent)
    : MovementCard(dm, sv::accounts::bankLedger(dm), QStringLiteral("CIKAN"), QStringLiteral("gr_Gider"),
                   QStringLiteral("Gider Tipi"), parent)
{
    setObjectName(QStringLiteral("F_BankaC"));
}
