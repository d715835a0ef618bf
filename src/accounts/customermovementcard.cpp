#include "customermovementcard.h"

#include "platform/text/amount.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::accounts::MovementSource;
using sv::ui::guarded;
using sv::ui::prompter;

QString CustomerMovementCard::notSavedQuestion()
{
    return QStringLiteral("Fiş kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
}

CustomerMovementCard::CustomerMovementCard(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind,
                                           QWidget* parent)
    : QDialog(parent), dm_(dm), kind_(kind)
{
    setStyleSheet(QStringLiteral("QLineEdit, QDateTimeEdit, QComboBox { min-height: 28px; }"));
    sv::ds::Dataset* h = sv::accounts::sourceOf(dm, kind.source);
    auto* root = new QVBoxLayout(this);

    auto* customer = new QGroupBox(QStringLiteral("Cari Adı"), this);
    auto* customerLayout = new QHBoxLayout(customer);
    lbl_CariAdi = new QLabel(customer);
    lbl_CariAdi->setObjectName(QStringLiteral("lbl_CariAdi"));
    lbl_CariAdi->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    new sv::ui::LabelBinding(lbl_CariAdi, dm.Q_Cari, QStringLiteral("CARI_ADI"));
    customerLayout->addWidget(lbl_CariAdi);
    root->addWidget(customer);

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
    new sv::ui::EditBinding(cxDBTextEdit2, h, sv::accounts::amountColumn(kind.turuId));
    cxDBTextEdit3 = new QLineEdit(params);
    cxDBTextEdit3->setObjectName(QStringLiteral("cxDBTextEdit3"));
    (new sv::ui::EditBinding(cxDBTextEdit3, h, QStringLiteral("ACIKLAMA")))->setMaxLength(50);
    form->addRow(QStringLiteral("Tarih : "), cxDBDateEdit1);
    form->addRow(QStringLiteral("Fiş No"), cxDBTextEdit1);
    form->addRow(QStringLiteral("Tutar :"), cxDBTextEdit2);
    form->addRow(QStringLiteral("Açıklama :"), cxDBTextEdit3);
    root->addWidget(params);

    accountBox = nullptr;
    cxDBLookupComboBox1 = nullptr;
    if (kind.source != MovementSource::Voucher) {
        const bool cash = kind.source == MovementSource::Cash;
        const QString column = cash ? QStringLiteral("KASA_ADI") : QStringLiteral("BANKA_ADI");
        accountBox = new QGroupBox(cash ? QStringLiteral("Kasa") : QStringLiteral("Banka"), this);
        auto* accountLayout = new QHBoxLayout(accountBox);
        accounts_ = new sv::ds::Dataset(QStringLiteral("accounts"), sv::ds::Kind::Query, dm.IBTransaction1, this);
        sv::accounts::openAccountChoices(*accounts_, kind.source, kind.accountType);
        cxDBLookupComboBox1 = new QComboBox(accountBox);
        cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
        // the account is written by its name; the database finds its id
        new sv::ui::LookupBinding(cxDBLookupComboBox1, h, column, accounts_, column, column);
        accountLayout->addWidget(cxDBLookupComboBox1);
        root->addWidget(accountBox);
    }
    root->addStretch();

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btn_Kaydet = sv::ui::cardButton(this, QStringLiteral("btn_Kaydet"), QStringLiteral("&Kaydet"));
    btn_Vazgec = sv::ui::cardButton(this, QStringLiteral("btn_Vazgec"), QStringLiteral("&Vazgeç"));
    btn_Cikis = sv::ui::cardButton(this, QStringLiteral("btn_Cikis"), QStringLiteral("&Çıkış"));
    for (QPushButton* b : {btn_Kaydet, btn_Vazgec, btn_Cikis})
        bar->addWidget(b);
    root->addLayout(bar);
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &CustomerMovementCard::btn_KaydetClick));
    connect(btn_Vazgec, &QPushButton::clicked, this, &QDialog::close);
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);
    resize(440, 0);
    cxDBTextEdit2->setFocus();
}

void CustomerMovementCard::btn_KaydetClick()
{
    if (cxDBTextEdit2->text().isEmpty()) {
        prompter().message(QStringLiteral("Tutar giriniz!"));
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
    sv::ds::Dataset& h = *sv::accounts::sourceOf(dm_, kind_.source);
    if (!h.isEditing())
        h.edit();
    h.field(sv::accounts::amountColumn(kind_.turuId)).setValue(*amount);
    try {
        sv::accounts::saveCustomerMovement(dm_, kind_.source);
    } catch (const sv::data::Refused& r) {
        // changed or deleted elsewhere: nothing written, the customer shows it as it is now
        prompter().message(r.message());
        QDialog::reject();
        return;
    }
    accept();
}

// Every way of closing (the buttons, the close box, Escape) comes here.
void CustomerMovementCard::reject()
{
    bool close = true;
    sv::ui::runGuarded([&] {
        if (dm_.flags.KayitModu != 2)
            return;
        if (!prompter().question(notSavedQuestion())) {
            close = false;
            return;
        }
        sv::accounts::cancelCustomerMovement(dm_, kind_.source);
    });
    if (close)
        QDialog::reject();
}

#define SV_CUSTOMER_CARD(Class, Name)                                                                              \
    Class::Class(sv::data::Tdm& dm, const sv::accounts::CustomerMovementKind& kind, QWidget* parent)               \
        : CustomerMovementCard(dm, kind, parent)                                                                   \
    {                                                                                                              \
        setObjectName(QStringLiteral(Name));                                                                       \
    }
SV_CUSTOMER_CARD(TF_CariKasa, "F_CariKasa")
SV_CUSTOMER_CARD(TF_CariKasa2, "F_CariKasa2")
SV_CUSTOMER_CARD(TF_CariBanka, "F_CariBanka")
SV_CUSTOMER_CARD(TF_CariBanka2, "F_CariBanka2")
SV_CUSTOMER_CARD(TF_CariDekont, "F_CariDekont")
SV_CUSTOMER_CARD(TF_CariDekont2, "F_CariDekont2")
#undef SV_CUSTOMER_CARD

std::unique_ptr<CustomerMovementCard> makeCustomerMovementCard(sv::data::Tdm& dm,
                                                               const sv::accounts::CustomerMovementKind& kind,
                                                               QWidget* parent)
{
    const bool in = kind.turuId == 1;
    switch (kind.source) {
    case MovementSource::Cash:
        if (in)
            return std::make_unique<TF_CariKasa>(dm, kind, parent);
        return std::make_unique<TF_CariKasa2>(dm, kind, parent);
    case MovementSource::Bank:
        if (in)
            return std::make_unique<TF_CariBanka>(dm, kind, parent);
        return std::make_unique<TF_CariBanka2>(dm, kind, parent);
    case MovementSource::Voucher:
        break;
    }
    if (in)
        return std::make_unique<TF_CariDekont>(dm, kind, parent);
    return std::make_unique<TF_CariDekont2>(dm, kind, parent);
}
