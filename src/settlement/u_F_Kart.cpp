#include "u_F_Kart.h"
#include "windowkit/u_F_Wait.h"

#include "checkclose.h"
#include "touchpad.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/placement.h"
#include "platform/ui/prompter.h"

#include <QGridLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

QString TF_Kart::noPosAccountMessage()
{
    return QStringLiteral("Tanımlı POS hesabı yok!\rÖnce Banka Listesi'nden \"POS\" tipinde bir hesap tanımlayınız.");
}

TF_Kart::TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent) : TF_Kart(dm, work, nullptr, parent) {}

TF_Kart::TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck, QWidget* parent)
    : TF_Kart(dm, work, &subCheck, parent)
{
}

TF_Kart::TF_Kart(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck* subCheck, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), subCheck_(subCheck)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_Kart"));
    setWindowTitle(QStringLiteral("Kart Tahsilat"));
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef1f4; }"
        "QLabel, QComboBox, QCheckBox { font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 16px; }"
        "QComboBox { min-height: 36px; padding: 0 6px; }"
        "QCheckBox::indicator { width: 26px; height: 26px; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(10);

    cxDBLabel3 = sv::settlement::tableNameLabel(this, dm);
    root->addWidget(cxDBLabel3);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    c_Banka = new QComboBox(this);
    c_Banka->setObjectName(QStringLiteral("c_Banka"));
    c_Banka->setEditable(false);
    c_Banka->setMinimumWidth(220);
    cxDBLabel1 = new QLabel(this);
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxDBLabel1->setStyleSheet(QStringLiteral("font-size: 22px;"));
    cxDBCheckBox1 = new QCheckBox(QStringLiteral("Fiş Yazdır"), this);
    cxDBCheckBox1->setObjectName(QStringLiteral("cxDBCheckBox1"));
    // the same setting as the cash window's box
    new sv::ui::CheckBinding(cxDBCheckBox1, dm.T_Ayar, QStringLiteral("NAKIT_FIS_FT"));
    form->addWidget(new QLabel(QStringLiteral("Banka"), this), 0, 0);
    form->addWidget(c_Banka, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Hesap"), this), 1, 0);
    form->addWidget(cxDBLabel1, 1, 1);
    form->addWidget(cxDBCheckBox1, 2, 1);
    form->setColumnStretch(1, 1);
    root->addLayout(form);
    root->addStretch();
    root->addLayout(sv::settlement::okExitRow(this, btn_Tamam, btn_Cikis));
    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_Kart::btn_TamamClick));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);

    sv::ds::Dataset* sums = subCheck_ ? dm.qry_Sum_2 : dm.qry_Sum;
    new sv::ui::LabelBinding(cxDBLabel1, sums, QStringLiteral("T_ARA_TUTAR"));

    const QStringList accounts = sv::settlement::openPosAccountList(work);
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
    const int bankaId = sv::settlement::posAccountByName(work_, c_Banka->currentText());
    if (bankaId == 0) {
        prompter().message(noPosAccountMessage());
        return;
    }
    const auto result = [&] {
        const sv::windowkit::WaitNotice wait(sub ? QStringLiteral("Kısmı adisyon oluşturuluyor...") : QString());
        return sub ? sv::settlement::paySubCheck(dm_, work_, *subCheck_, sv::settlement::Payment::byCard(bankaId))
                   : sv::settlement::closeCheckByCard(dm_, work_, bankaId);
    }();
    sv::settlement::tellCloseOutcome(this, result);
}
