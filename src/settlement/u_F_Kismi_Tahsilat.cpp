/*
 * Builds a dialog that closes the main check in one go, with its amount split over cash, card and
 * a customer account. The three entries share one on-screen keypad: an event filter marks the
 * last-touched entry as target_, and the keypad asks for target_ at each key. Typing cash refills
 * the card entry through cashChanged. btn_TamamClick gathers the three texts, the chosen register
 * and bank account and the picked customer into splitPayment, which either refuses with a message
 * or yields the payment that closes the check.
 */
#include "u_F_Kismi_Tahsilat.h"

#include "checkclose.h"
#include "touchpad.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TF_Kismi_Tahsilat::TF_Kismi_Tahsilat(sv::data::Tdm& dm, sv::data::WorkQueries& work, Picker pickCustomer,
                                     QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), pick_(std::move(pickCustomer))
{
    // the entry the keypad writes into is framed
    const auto frame = sv::settlement::settlementFrame(
        this, dm, QStringLiteral("F_Kismi_Tahsilat"), QStringLiteral("Kısmı Tahsilat"),
        {QStringLiteral("white"), QStringLiteral("QLineEdit[target=\"true\"] { border: 2px solid #2e6da4; }"), 10});
    cxDBLabel3 = frame.tableName;

    // Each entry gets this dialog as its event filter, which is how eventFilter learns which one
    // was touched.
    auto entry = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(150);
        e->installEventFilter(this);
        return e;
    };
    cxDBLabel1 = sv::settlement::amountDueLabel(this, dm.qry_Sum);
    edt_Nakit = entry("edt_Nakit");
    edt_Kart = entry("edt_Kart");
    edt_Cari = entry("edt_Cari");
    c_Kasa = new QComboBox(this);
    c_Kasa->setObjectName(QStringLiteral("c_Kasa"));
    c_Banka = new QComboBox(this);
    c_Banka->setObjectName(QStringLiteral("c_Banka"));
    c_CariAdi = new QLabel(this);
    c_CariAdi->setObjectName(QStringLiteral("c_CariAdi"));
    c_CariAdi->setStyleSheet(QStringLiteral("color: #1f3b57; border: 1px solid #b8c4d0; padding: 4px;"));
    btn_CariSec = new sv::ui::TouchButton(QStringLiteral("?"), this);
    btn_CariSec->setObjectName(QStringLiteral("btn_CariSec"));
    btn_CariSec->setFixedSize(49, 41);
    btn_CariSec->setFontPointSize(14);
    btn_CariSec->setBold(true);
    btn_CariSec->setFocusPolicy(Qt::NoFocus);
    QGridLayout* form = frame.form;
    form->addWidget(new QLabel(QStringLiteral("Hesap"), this), 0, 0);
    form->addWidget(cxDBLabel1, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Kasa"), this), 1, 0);
    form->addWidget(edt_Nakit, 1, 1);
    form->addWidget(c_Kasa, 1, 2, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Banka"), this), 2, 0);
    form->addWidget(edt_Kart, 2, 1);
    form->addWidget(c_Banka, 2, 2, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Cari"), this), 3, 0);
    form->addWidget(edt_Cari, 3, 1);
    form->addWidget(c_CariAdi, 3, 2);
    form->addWidget(btn_CariSec, 3, 3);
    form->setColumnStretch(2, 1);
    sv::settlement::finishSettlementFrame(this, frame, btn_Tamam, btn_Cikis,
                                          sv::settlement::amountKeypad(this, [this] { return target_; }));
    connect(btn_CariSec, &QPushButton::clicked, this, guarded(this, &TF_Kismi_Tahsilat::btn_CariSecClick));
    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_Kismi_Tahsilat::btn_TamamClick));
    // Only the cash entry is watched, so writing the card entry from cashChanged, or editing it by
    // hand, never changes the cash part.
    connect(edt_Nakit, &QLineEdit::textChanged, this, guarded([this](const QString& t) { cashChanged(t); }));

    target_ = edt_Nakit;
    edt_Nakit->setProperty("target", true);
    edt_Nakit->setFocus();

    // A restaurant without a register or a bank account still splits over what it has: a part
    // with nowhere to be booked is refused when "Tamam" is pressed.
    const QStringList registers = sv::settlement::openRegisterList(work);
    const QStringList banks = sv::settlement::openAllBankAccountList(work);
    c_Kasa->addItems(registers);
    c_Kasa->setCurrentIndex(0);
    c_Banka->addItems(banks);
    c_Banka->setCurrentIndex(0);
    ready_ = true;
}

bool TF_Kismi_Tahsilat::eventFilter(QObject* watched, QEvent* event)
{
    // the entry last clicked (or reached by the keyboard) takes the keypad's keys
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) &&
        (watched == edt_Nakit || watched == edt_Kart || watched == edt_Cari)) {
        // The stylesheet's [target="true"] rule is only re-applied after unpolish and polish, so
        // each entry is re-polished after its property changes.
        for (QLineEdit* e : {edt_Nakit, edt_Kart, edt_Cari}) {
            e->setProperty("target", e == watched);
            e->style()->unpolish(e);
            e->style()->polish(e);
        }
        target_ = static_cast<QLineEdit*>(watched);
    }
    // The base handler's result is returned, so the click or focus still reaches the entry.
    return QDialog::eventFilter(watched, event);
}

void TF_Kismi_Tahsilat::cashChanged(const QString& text)
{
    // The due is read from qry_Sum, the main check; when cardRemainder yields nothing, the card
    // entry keeps whatever it held.
    const auto rest = sv::settlement::cardRemainder(text, dm_.qry_Sum->field("T_ARA_TUTAR").asFloat());
    if (rest)
        edt_Kart->setText(*rest);
}

void TF_Kismi_Tahsilat::btn_CariSecClick()
{
    // With an empty picker the button does nothing.
    if (!pick_)
        return;
    // A picker that returns nothing leaves the earlier customer, if any, in place.
    if (const auto picked = pick_()) {
        cariId_ = picked->id;
        c_CariAdi->setText(picked->name);
    }
}

void TF_Kismi_Tahsilat::btn_TamamClick()
{
    // cariId_ stays a null QVariant until a customer is picked; splitPayment decides whether a
    // part that lacks its register, account or customer is refused.
    sv::settlement::SplitEntries entries{edt_Nakit->text(), edt_Kart->text(), edt_Cari->text(),
                                         sv::settlement::registerByName(work_, c_Kasa->currentText()),
                                         sv::settlement::bankAccountByName(work_, c_Banka->currentText()), cariId_};
    const auto request = sv::settlement::splitPayment(entries);
    if (!request.payment) {
        prompter().message(request.refusal);
        return;
    }
    const auto result = sv::settlement::closeCheck(dm_, work_, *request.payment);
    // Only DueChanged refreshes the card part; other unsuccessful outcomes leave the entries as
    // typed.
    if (!sv::settlement::tellCloseOutcome(this, result) &&
        result.outcome == sv::settlement::CashCloseResult::Outcome::DueChanged)
        cashChanged(edt_Nakit->text());  // the card part against the new due
}
