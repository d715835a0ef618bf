/*
 * Builds the shared analysis dialog. It has a top layout for a subclass's own controls, the date
 * frame with both dates set to today, an optional text filter, the "Opsiyon" group bound to a
 * settings column, and the buttons. Their handlers call the subclass's prepare or prepareDesign
 * and then show the template the subclass names.
 */
#include "periodwindow.h"

#include "platform/ui/reportbuttons.h"
#include "windowkit/reporting.h"

TrPeriodBase::TrPeriodBase(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& optionColumn,
                           const QString& filterTitle, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work)
{
    setStyleSheet(QStringLiteral("QDateEdit, QLineEdit { min-height: 28px; }"));
    auto* root = new QVBoxLayout(this);
    top_ = new QVBoxLayout;
    root->addLayout(top_);

    sv::ui::addDateFrame(this, root, cxDateEdit1, cxDateEdit2, 150);
    for (QDateEdit* e : {cxDateEdit1, cxDateEdit2}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setDate(QDate::currentDate());
    }
    if (!filterTitle.isEmpty())
        edt_Masa = sv::ui::addFilterFrame(this, root, filterTitle);
    // The settings row is opened before addPeriodOption binds the radio group to one of its
    // columns.
    dm.T_Ayar->open();
    cxDBRadioGroup1 = sv::ui::addPeriodOption(this, root, dm.T_Ayar, optionColumn);
    sv::ui::addReportButtons(this, root, btn_Yazdir, btn_Dizayn, btn_Cikis, [this] { yazdir(); }, [this] { dizayn(); });
    cxDBRadioGroup1->setFocus();
}

sv::reports::Period TrPeriodBase::period() const
{
    return {cxDBRadioGroup1->itemText(), cxDateEdit1->date(), cxDateEdit2->date()};
}

void TrPeriodBase::yazdir()
{
    // When prepare returns false, no preview is shown.
    if (prepare())
        sv::windowkit::previewReport(dm_, templateName(), this);
}

void TrPeriodBase::dizayn()
{
    if (prepareDesign())
        sv::windowkit::designReport(dm_, templateName(), this);
}
