/*
 * Runs the cash extract dialog: a date range, a Tarih/Tümü option bound to KASA_EXTRE_OPSIYON in
 * T_Ayar, and print, design and exit buttons. Print and design both fill the extract data through
 * prepareExtract, then hand the kasaextre template to the report preview or the designer. Print
 * follows the option, while design always uses the dates. The destructor edits, posts and commits
 * T_Ayar, so the option chosen here is written back however the dialog is left.
 */
#include "u_r_KasaExtre.h"

#include "windowkit/reporting.h"
#include "cashregister.h"
#include "platform/ui/guard.h"
#include "platform/ui/reportbuttons.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;

namespace {
// One template name is shared by the preview and the designer, so both work on the same report.
const QString kTemplate = QStringLiteral("kasaextre");
}

Tr_KasaExtre::Tr_KasaExtre(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint), dm_(dm), work_(work)
{
    setObjectName(QStringLiteral("r_KasaExtre"));
    setWindowTitle(QStringLiteral("Kasa Extre "));
    auto* root = new QVBoxLayout(this);

    auto* dates = new QGroupBox(QStringLiteral("Tarih"), this);
    auto* form = new QFormLayout(dates);
    // Both dates default to today, so an unchanged Tarih extract covers a single day.
    cxDateEdit1 = new QDateEdit(QDate::currentDate(), dates);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new QDateEdit(QDate::currentDate(), dates);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    for (QDateEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumHeight(28);
    }
    form->addRow(QStringLiteral("Başlangıç :"), cxDateEdit1);
    form->addRow(QStringLiteral("Biitiş :"), cxDateEdit2);
    root->addWidget(dates);

    cxDBRadioGroup1 = new sv::ui::RadioGroup(QStringLiteral("Opsiyon"), {QStringLiteral("Tarih"), QStringLiteral("Tümü")},
                                             2, this);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    // T_Ayar is opened before the binding, so the radio group can show the stored option.
    dm.T_Ayar->open();
    new sv::ui::RadioBinding(cxDBRadioGroup1, dm.T_Ayar, QStringLiteral("KASA_EXTRE_OPSIYON"));
    root->addWidget(cxDBRadioGroup1);

    const sv::ui::ReportButtons buttons = sv::ui::addReportButtons(this, root);
    btn_Yazdir = buttons.btn_Yazdir;
    btn_Dizayn = buttons.btn_Dizayn;
    btn_Cikis = buttons.btn_Cikis;
    connect(btn_Yazdir, &QPushButton::clicked, this, guarded(this, &Tr_KasaExtre::yazdir));
    connect(btn_Dizayn, &QPushButton::clicked, this, guarded(this, &Tr_KasaExtre::dizayn));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);
    cxDBRadioGroup1->setFocus();
}

Tr_KasaExtre::~Tr_KasaExtre()
{
    // the radio choice is kept for next time
    sv::ui::runGuarded([this] {
        // edit() followed by post() writes the current settings record, including the bound
        // option, before commitSettings runs.
        dm_.T_Ayar->edit();
        dm_.T_Ayar->post();
        dm_.commitSettings();
    });
}

void Tr_KasaExtre::prepare()
{
    // itemIndex 0 (Tarih) passes true, which uses the date range; index 1 (Tümü) passes false.
    sv::accounts::prepareExtract(dm_, work_, cxDBRadioGroup1->itemIndex() == 0, cxDateEdit1->date(),
                                 cxDateEdit2->date());
}

void Tr_KasaExtre::yazdir()
{
    prepare();
    // prepare runs first, so the preview shows data filled for the current dates and option.
    sv::windowkit::previewReport(dm_, kTemplate, this);
}

void Tr_KasaExtre::dizayn()
{
    // the designer always gets the date range
    sv::accounts::prepareExtract(dm_, work_, true, cxDateEdit1->date(), cxDateEdit2->date());
    sv::windowkit::designReport(dm_, kTemplate, this);
}
