/*
 * Implements the end-of-day dialogs. TrGunSonuBase lays out the dates, the table filter and two
 * radio groups bound to GUNSONU_RAPOR_OP1 and GUNSONU_RAPOR_OP2 on the settings row, and gathers
 * them into an EndOfDayChoice for the endofday functions. Print uses the window's Bounds, while
 * design always uses whole days; both show the gunsonuozet template. The radio choices are written
 * back to the settings row, if it is open, whenever the dialog finishes. Tr_GunSonu also commits
 * them when it is destroyed.
 */
#include "u_r_GunSonu.h"

#include "windowkit/reporting.h"
#include "platform/ui/guard.h"
#include "platform/ui/reportbuttons.h"

#include <QVBoxLayout>

namespace {
const QString kTemplate = QStringLiteral("gunsonuozet");
}

TrGunSonuBase::TrGunSonuBase(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::reports::Bounds bounds,
                             QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), bounds_(bounds)
{
    setStyleSheet(QStringLiteral("QDateTimeEdit, QLineEdit { min-height: 28px; }"));
    auto* root = new QVBoxLayout(this);

    sv::ui::addDateFrame(this, root, cxDateEdit1, cxDateEdit2, 170);
    edt_Masa = sv::ui::addFilterFrame(this, root, QStringLiteral("Masa Filtre"));
    cxDBRadioGroup1 = sv::ui::addPeriodOption(this, root, dm.T_Ayar, QStringLiteral("GUNSONU_RAPOR_OP1"));
    cxDBRadioGroup2 = new sv::ui::RadioGroup(QStringLiteral("Kapanma Tarih"),
                                             {QStringLiteral("Açılış"), QStringLiteral("Kapanış")}, 2, this);
    cxDBRadioGroup2->setObjectName(QStringLiteral("cxDBRadioGroup2"));
    new sv::ui::RadioBinding(cxDBRadioGroup2, dm.T_Ayar, QStringLiteral("GUNSONU_RAPOR_OP2"));
    root->addWidget(cxDBRadioGroup2);

    sv::ui::addReportButtons(this, root, btn_Yazdir, btn_Dizayn, btn_Cikis, [this] { yazdir(); }, [this] { dizayn(); });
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
        // Nothing is written while the settings row is not open.
        if (!dm_.T_Ayar->isActive())
            return;
        dm_.writeSettings();
    });
}

// Accepting, rejecting and closing all end in done, so the choices are stored however the dialog
// is left.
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
        // Days mode reads only the date part, so the time is set to midnight.
        e->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    dm.T_Ayar->open();
    cxDBRadioGroup1->setFocus();
}

Tr_GunSonu::~Tr_GunSonu()
{
    // The choices are stored first and then committed, so this window's choices last beyond the
    // run.
    storeChoices();
    sv::ui::runGuarded([this] { dm_.commitSettings(); });
}
