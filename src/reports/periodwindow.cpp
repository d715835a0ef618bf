#include "periodwindow.h"

#include "platform/ui/guard.h"
#include "platform/ui/reportbuttons.h"
#include "windowkit/reporting.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

using sv::ui::guarded;

TrPeriodBase::TrPeriodBase(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& optionColumn,
                           const QString& filterTitle, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work)
{
    setStyleSheet(QStringLiteral("QDateEdit, QLineEdit { min-height: 28px; }"));
    auto* root = new QVBoxLayout(this);
    top_ = new QVBoxLayout;
    root->addLayout(top_);

    auto* dates = new QGroupBox(QStringLiteral("Tarih"), this);
    auto* grid = new QGridLayout(dates);
    cxDateEdit1 = new QDateEdit(dates);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new QDateEdit(dates);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç :"), dates), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Biitiş :"), dates), 0, 1);
    grid->addWidget(cxDateEdit1, 1, 0);
    grid->addWidget(cxDateEdit2, 1, 1);
    for (QDateEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumWidth(150);
        e->setDate(QDate::currentDate());
    }
    root->addWidget(dates);

    if (!filterTitle.isEmpty()) {
        auto* filter = new QGroupBox(filterTitle, this);
        auto* filterLayout = new QHBoxLayout(filter);
        edt_Masa = new QLineEdit(filter);
        edt_Masa->setObjectName(QStringLiteral("edt_Masa"));
        filterLayout->addWidget(edt_Masa);
        root->addWidget(filter);
    }

    cxDBRadioGroup1 = new sv::ui::RadioGroup(QStringLiteral("Opsiyon"), {QStringLiteral("Tarih"), QStringLiteral("Tümü")},
                                             2, this);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    dm.T_Ayar->open();
    new sv::ui::RadioBinding(cxDBRadioGroup1, dm.T_Ayar, optionColumn);
    root->addWidget(cxDBRadioGroup1);

    const sv::ui::ReportButtons buttons = sv::ui::addReportButtons(this, root);
    btn_Yazdir = buttons.btn_Yazdir;
    btn_Dizayn = buttons.btn_Dizayn;
    btn_Cikis = buttons.btn_Cikis;
    connect(btn_Yazdir, &QPushButton::clicked, this, guarded(this, &TrPeriodBase::yazdir));
    connect(btn_Dizayn, &QPushButton::clicked, this, guarded(this, &TrPeriodBase::dizayn));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);
    cxDBRadioGroup1->setFocus();
}

sv::reports::Period TrPeriodBase::period() const
{
    return {cxDBRadioGroup1->itemText(), cxDateEdit1->date(), cxDateEdit2->date()};
}

void TrPeriodBase::yazdir()
{
    if (prepare())
        sv::windowkit::previewReport(dm_, templateName(), this);
}

void TrPeriodBase::dizayn()
{
    if (prepareDesign())
        sv::windowkit::designReport(dm_, templateName(), this);
}
