/*
 * Builds the card-payment dialog that settles either a table's main check or a held sub-check on a
 * POS account. Three constructors funnel into one private constructor whose subCheck_ pointer,
 * null for the main check, picks both the totals dataset shown and the close routine that
 * btn_TamamClick calls. The constructor sets ready_ only after it finds at least one open POS
 * account, and btn_TamamClick turns the chosen name back into an id before booking.
 */
#include "u_F_Kart.h"
#include "windowkit/u_F_Wait.h"

#include "checkclose.h"
#include "touchpad.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>

using sv::ui::guarded;
using sv::ui::prompter;

QString TF_Kart::noPosAccountMessage()
{
    return QStringLiteral("Tanımlı POS hesabı yok!\rÖnce Banka Listesi'nden \"POS\" tipinde bir hesap tanımlayınız.");
}

// The main-check form passes a null sub-check, so mode() reports Main.
TF_Kart::TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent) : TF_Kart(dm, work, nullptr, parent) {}

TF_Kart::TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck, QWidget* parent)
    : TF_Kart(dm, work, &subCheck, parent)
{
}

TF_Kart::TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck* subCheck, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), subCheck_(subCheck)
{
    const auto frame = sv::settlement::settlementFrame(this, dm, QStringLiteral("F_Kart"), QStringLiteral("Kart Tahsilat"));
    cxDBLabel3 = frame.tableName;
    QGridLayout* form = frame.form;
    c_Banka = new QComboBox(this);
    c_Banka->setObjectName(QStringLiteral("c_Banka"));
    c_Banka->setEditable(false);
    c_Banka->setMinimumWidth(220);
    cxDBLabel1 = sv::settlement::amountDueLabel(this);
    // the same setting as the cash window's box
    cxDBCheckBox1 = sv::settlement::receiptBox(this, dm, QStringLiteral("NAKIT_FIS_FT"));
    form->addWidget(new QLabel(QStringLiteral("Banka"), this), 0, 0);
    form->addWidget(c_Banka, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Hesap"), this), 1, 0);
    form->addWidget(cxDBLabel1, 1, 1);
    form->addWidget(cxDBCheckBox1, 2, 1);
    form->setColumnStretch(1, 1);
    sv::settlement::finishSettlementFrame(this, frame, btn_Tamam, btn_Cikis);
    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_Kart::btn_TamamClick));

    // qry_Sum_2 holds the sub-check's totals and qry_Sum the main check's; this choice must match
    // the close routine picked in btn_TamamClick.
    sv::ds::Dataset* sums = subCheck_ ? dm.qry_Sum_2 : dm.qry_Sum;
    new sv::ui::LabelBinding(cxDBLabel1, sums, QStringLiteral("T_ARA_TUTAR"));

    const QStringList accounts = sv::settlement::openPosAccountList(work);
    // Returning here leaves the list empty and ready_ false, with the message already shown from
    // the constructor itself.
    if (accounts.isEmpty()) {
        prompter().message(noPosAccountMessage());
        return;
    }
    c_Banka->addItems(accounts);
    c_Banka->setCurrentIndex(0);
    ready_ = true;
}

void TF_Kart::btn_TamamClick()
{
    // the table's main check, or the sub-check the partial-check window holds
    const bool sub = mode() == sv::data::CheckMode::Sub;
    // A result of 0 is read as no such account, and nothing is booked.
    const int bankaId = sv::settlement::posAccountByName(work_, c_Banka->currentText());
    if (bankaId == 0) {
        prompter().message(noPosAccountMessage());
        return;
    }
    // The lambda runs at once, so the wait notice is destroyed as soon as the close returns and
    // before the outcome is reported.
    const auto result = [&] {
        const sv::windowkit::WaitNotice wait(sub ? QStringLiteral("Kısmı adisyon oluşturuluyor...") : QString());
        return sub ? sv::settlement::paySubCheck(dm_, work_, *subCheck_, sv::settlement::Payment::byCard(bankaId))
                   : sv::settlement::closeCheckByCard(dm_, work_, bankaId);
    }();
    sv::settlement::tellCloseOutcome(this, result);
}
