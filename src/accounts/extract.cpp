/*
 * Builds one extract dialog shared by the cash, bank and customer ledgers: two date fields, the
 * period radio bound to the ledger's extract setting in T_Ayar, and the print, design and close
 * buttons. Both Yazdır and Dizayn first call prepareExtract with the ledger, a by-date flag and
 * the two dates, then pass the ledger's extract template to the preview or the designer. The three
 * subclasses differ only in ledger, time display, window flags, the Dizayn rule, object name and
 * title.
 */
#include "extract.h"

#include "windowkit/reporting.h"
#include "platform/ui/guard.h"
#include "platform/ui/reportbuttons.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

AccountExtract::AccountExtract(sv::data::Tdm& dm, sv::data::WorkQueries& work, const sv::accounts::Ledger& ledger,
                               bool withTime, bool designAlwaysByDate, Qt::WindowFlags flags, QWidget* parent)
    : QDialog(parent, flags), dm_(dm), work_(work), ledger_(ledger), designAlwaysByDate_(designAlwaysByDate)
{
    auto* root = new QVBoxLayout(this);

    auto* dates = new QGroupBox(QStringLiteral("Tarih"), this);
    auto* form = new QFormLayout(dates);
    if (withTime) {
        const QDateTime now = QDateTime::currentDateTime();
        cxDateEdit1 = new QDateTimeEdit(now, dates);
        cxDateEdit2 = new QDateTimeEdit(now, dates);
    } else {
        cxDateEdit1 = new QDateEdit(QDate::currentDate(), dates);
        cxDateEdit2 = new QDateEdit(QDate::currentDate(), dates);
    }
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    // Both fields get the same popup, format and height; the format shows hours and minutes only
    // when withTime is set.
    for (QDateTimeEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(withTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
        e->setMinimumHeight(28);
    }
    form->addRow(QStringLiteral("Başlangıç :"), cxDateEdit1);
    form->addRow(QStringLiteral("Biitiş :"), cxDateEdit2);
    root->addWidget(dates);

    // T_Ayar is opened before the radio is bound to it, because the radio works on the column
    // named by the ledger's extractSetting.
    dm.T_Ayar->open();
    cxDBRadioGroup1 = sv::ui::addPeriodOption(this, root, dm.T_Ayar, ledger.extractSetting);
    sv::ui::addReportButtons(this, root, btn_Yazdir, btn_Dizayn, btn_Cikis, [this] { yazdir(); }, [this] { dizayn(); });
    cxDBRadioGroup1->setFocus();
}

AccountExtract::~AccountExtract()
{
    // the radio choice is kept for next time (stored now, not left pending in the settings row)
    sv::ui::runGuarded([this] { dm_.storeSettings(); });
}

void AccountExtract::prepare()
{
    // Radio index 0, "Tarih", passes true and uses the date range; any other index, such as
    // "Tümü", passes false.
    sv::accounts::prepareExtract(dm_, work_, ledger_, cxDBRadioGroup1->itemIndex() == 0, cxDateEdit1->date(),
                                 cxDateEdit2->date());
}

void AccountExtract::yazdir()
{
    prepare();
    sv::windowkit::previewReport(dm_, ledger_.extractTemplate, this);
}

void AccountExtract::dizayn()
{
    // The cash extract designs on the date range even when "Tümü" is chosen; the others follow the
    // radio just as Yazdır does.
    if (designAlwaysByDate_)
        sv::accounts::prepareExtract(dm_, work_, ledger_, true, cxDateEdit1->date(), cxDateEdit2->date());
    else
        prepare();
    sv::windowkit::designReport(dm_, ledger_.extractTemplate, this);
}

Tr_KasaExtre::Tr_KasaExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : AccountExtract(dm, work, sv::accounts::cashLedger(dm), false, true,
                     Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint, parent)
{
    setObjectName(QStringLiteral("r_KasaExtre"));
    setWindowTitle(QStringLiteral("Kasa Extre "));
}

Tr_BankaExtre::Tr_BankaExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : AccountExtract(dm, work, sv::accounts::bankLedger(dm), true, false, Qt::Dialog, parent)
{
    setObjectName(QStringLiteral("r_BankaExtre"));
    setWindowTitle(QStringLiteral("Banka Extre"));
}

Tr_CariExtre::Tr_CariExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : AccountExtract(dm, work, sv::accounts::customerLedger(dm), true, false, Qt::Dialog, parent)
{
    setObjectName(QStringLiteral("r_CariExtre"));
    setWindowTitle(QStringLiteral("Cari Extre"));
}
