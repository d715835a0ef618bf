#include "u_r_GunSonu.h"

#include "windowkit/reporting.h"
#include "platform/ui/guard.h"
#include "platform/ui/reportbuttons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using sv::ui::guarded;

namespace {
const QString kTemplate = QStringLiteral("gunsonuozet");
}

TrGunSonuBase::TrGunSonuBase(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::reports::Bounds bounds,
                             QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), bounds_(bounds)
{
    setStyleSheet(QStringLiteral("QDateTimeEdit, QLineEdit { min-height: 28px; }"));
    auto* root = new QVBoxLayout(this);

    auto* dates = new QGroupBox(QStringLiteral("Tarih"), this);
    auto* grid = new QGridLayout(dates);
    cxDateEdit1 = new QDateTimeEdit(dates);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new QDateTimeEdit(dates);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç :"), dates), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Biitiş :"), dates), 0, 1);
    grid->addWidget(cxDateEdit1, 1, 0);
    grid->addWidget(cxDateEdit2, 1, 1);
    for (QDateTimeEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setCalendarPopup(true);
        e->setMinimumWidth(170);
    }
    root->addWidget(dates);

    auto* filter = new QGroupBox(QStringLiteral("Masa Filtre"), this);
    auto* filterLayout = new QHBoxLayout(filter);
    edt_Masa = new QLineEdit(filter);
    edt_Masa->setObjectName(QStringLiteral("edt_Masa"));
    filterLayout->addWidget(edt_Masa);
    root->addWidget(filter);

    cxDBRadioGroup1 = new sv::ui::RadioGroup(QStringLiteral("Opsiyon"), {QStringLiteral("Tarih"), QStringLiteral("Tümü")},
                                             2, this);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    new sv::ui::RadioBinding(cxDBRadioGroup1, dm.T_Ayar, QStringLiteral("GUNSONU_RAPOR_OP1"));
    root->addWidget(cxDBRadioGroup1);
    cxDBRadioGroup2 = new sv::ui::RadioGroup(QStringLiteral("Kapanma Tarih"),
                                             {QStringLiteral("Açılış"), QStringLiteral("Kapanış")}, 2, this);
    cxDBRadioGroup2->setObjectName(QStringLiteral("cxDBRadioGroup2"));
    new sv::ui::RadioBinding(cxDBRadioGroup2, dm.T_Ayar, QStringLiteral("GUNSONU_RAPOR_OP2"));
    root->addWidget(cxDBRadioGroup2);

    const sv::ui::ReportButtons buttons = sv::ui::addReportButtons(this, root);
    btn_Yazdir = buttons.btn_Yazdir;
    btn_Dizayn = buttons.btn_Dizayn;
    btn_Cikis = buttons.btn_Cikis;
    connect(btn_Yazdir, &QPushButton::clicked, this, guarded(this, &TrGunSonuBase::yazdir));
    connect(btn_Dizayn, &QPushButton::clicked, this, guarded(this, &TrGunSonuBase::dizayn));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);
}

sv::reports::EndOfDayChoice TrGunSonuBase::choice() const
{
    sv::reports::EndOfDayChoice c;
    c.opsiyon = cxDBRadioGroup1->itemText();
    c.kapanma = cxDBRadioGroup2->itemText();
    c.start = cxDateEdit1->dateTime();
    c.end = cxDateEdit2->dateTime();
    c.masa = edt_Masa->text();
    return c;
}

void TrGunSonuBase::prepare()
{
    sv::reports::prepareEndOfDayPrint(dm_, work_, choice(), bounds_);
}

void TrGunSonuBase::yazdir()
{
    prepare();
    sv::windowkit::previewReport(dm_, kTemplate, this);
}

void TrGunSonuBase::dizayn()
{
    sv::reports::prepareEndOfDayDesign(dm_, work_, choice());
    sv::windowkit::designReport(dm_, kTemplate, this);
}

void TrGunSonuBase::storeChoices()
{
    sv::ui::runGuarded([this] {
        if (!dm_.T_Ayar->isActive())
            return;
        dm_.writeSettings();
    });
}

void TrGunSonuBase::done(int result)
{
    storeChoices();
    QDialog::done(result);
}

Tr_GunSonu::Tr_GunSonu(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TrGunSonuBase(dm, work, sv::reports::Bounds::Days, parent)
{
    setObjectName(QStringLiteral("r_GunSonu"));
    setWindowTitle(QStringLiteral("Gün Sonu"));
    for (QDateTimeEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    dm.T_Ayar->open();
    cxDBRadioGroup1->setFocus();
}

Tr_GunSonu::~Tr_GunSonu()
{
    storeChoices();
    sv::ui::runGuarded([this] { dm_.commitSettings(); });
}
