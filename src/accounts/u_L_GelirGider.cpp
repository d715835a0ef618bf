/*
 * Builds the income and expense type window: a button row over a grid of Q_GelirGider.
 * openIncomeExpenseTypes opens the data before the grid gets the dataset and its stored layout.
 * The add and rename buttons pass askName to the type functions, which use it to ask for the name;
 * tell reports only a Failed outcome. Deletion needs a current row and a confirmation.
 */
#include "u_L_GelirGider.h"

#include "incometypes.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace sv::accounts;
using sv::ui::guarded;
using sv::ui::prompter;

namespace {

// Matches the name-asking callback that newIncomeExpenseType and renameIncomeExpenseType take. The
// answer is passed on unchecked here.
QString askName(const QString& caption, const QString& prompt, const QString& defaultText)
{
    return prompter().input(caption, prompt, defaultText);
}

void tell(TypeOutcome outcome)
{
    // Only a Failed outcome shows kTypeError; the other outcomes are silent.
    if (outcome == TypeOutcome::Failed)
        prompter().message(kTypeError);
}

}  // namespace

TL_GelirGider::TL_GelirGider(sv::data::Tdm& dm, const QString& folder, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_GelirGider"));
    setWindowTitle(QStringLiteral("Gelir Gider Tip Tanımları"));
    resize(560, 560);

    const QColor green(0x2e, 0xa0, 0x43), orange(0xd3, 0x54, 0x00);
    btn_YeniGelir = sv::ui::toolButton(this, "btn_YeniGelir", "Yeni Gelir", "+", green);
    btn_YeniGider = sv::ui::toolButton(this, "btn_YeniGider", "Yeni Gider", "+", orange);
    btn_Duzelt = sv::ui::toolButton(this, "btn_Duzelt", "Düzelt", "✎", QColor(0x1f, 0x6f, 0xb2));
    btn_Sil = sv::ui::toolButton(this, "btn_Sil", "Sil", "−", QColor(0xc0, 0x39, 0x2b));
    btn_Cikis = sv::ui::toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));
    auto* bar = new QHBoxLayout;
    // The buttons go on the bar in this order, with the stretch keeping them at the left.
    for (QToolButton* b : {btn_YeniGelir, btn_YeniGider, btn_Duzelt, btn_Sil, btn_Cikis})
        bar->addWidget(b);
    bar->addStretch(1);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_GelirGider"));
    cxGrid1DBTableView1->setColumns({{"TIPI", {}, 320}, {"TIPI_ID", {}, 90}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1DBTableView1, 1);

    // The types are opened before setDataset, so the grid binds to an open query.
    openIncomeExpenseTypes(dm_);
    cxGrid1DBTableView1->setDataset(dm_.Q_GelirGider);
    cxGrid1DBTableView1->restoreLayout(folder);

    connect(btn_YeniGelir, &QToolButton::clicked, this, guarded(this, &TL_GelirGider::btn_YeniGelirClick));
    connect(btn_YeniGider, &QToolButton::clicked, this, guarded(this, &TL_GelirGider::btn_YeniGiderClick));
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &TL_GelirGider::btn_DuzeltClick));
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TL_GelirGider::btn_SilClick));
    // close() goes through QDialog's close event, which rejects the dialog.
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
}

void TL_GelirGider::btn_YeniGelirClick()
{
    tell(newIncomeExpenseType(dm_, TypeKind::Income, askName));
}

void TL_GelirGider::btn_YeniGiderClick()
{
    tell(newIncomeExpenseType(dm_, TypeKind::Expense, askName));
}

void TL_GelirGider::btn_DuzeltClick()
{
    tell(renameIncomeExpenseType(dm_, askName));
}

void TL_GelirGider::btn_SilClick()
{
    // An empty list or a No answer leaves the types unchanged.
    if (dm_.Q_GelirGider->isEmpty() || !prompter().question(kDeleteTypeQuestion))
        return;
    deleteIncomeExpenseType(dm_);
}
