/*
 * Lists the waiters from dm_.Q_Garson in a grid with a filter row; the grid's layout is saved
 * under "L_Garson" and restored from folder. New and rename go to sv::admin's newWaiter and
 * renameWaiter, which receive askName as the way to ask for a name. Only a Failed outcome shows
 * kWaiterError. Delete asks for confirmation first and does nothing when the list is empty.
 */
#include "u_L_Garson.h"

#include "platform/ui/listwindow.h"
#include "waiters.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

namespace {

// Lets newWaiter and renameWaiter ask for a name without knowing the prompter; it returns what the
// input box gives back.
QString askName(const QString& caption, const QString& prompt, const QString& defaultText)
{
    return prompter().input(caption, prompt, defaultText);
}

}  // namespace

TL_Garson::TL_Garson(sv::data::Tdm& dm, const QString& folder, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_Garson"));
    setWindowTitle(QStringLiteral("Garson Tanımları"));
    resize(556, 572);

    // Each tool button has an object name, a caption, a glyph and a colour.
    btn_YeniGarson = sv::ui::toolButton(this, "btn_YeniGarson", "Yeni Garson", "+", QColor(0x2e, 0xa0, 0x43));
    btn_Duzelt = sv::ui::toolButton(this, "btn_Duzelt", "Düzelt", "✎", QColor(0x1f, 0x6f, 0xb2));
    btn_Sil = sv::ui::toolButton(this, "btn_Sil", "Sil", "−", QColor(0xc0, 0x39, 0x2b));
    btn_Cikis = sv::ui::toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_YeniGarson, btn_Duzelt, btn_Sil, btn_Cikis})
        bar->addWidget(b);
    bar->addStretch(1);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_Garson"));
    // Two columns, 90 and 260 pixels wide, for the id and the name.
    cxGrid1DBTableView1->setColumns({{"GARSON_ID", {}, 90}, {"GARSON", {}, 260}});
    cxGrid1DBTableView1->setFilterRowVisible(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1DBTableView1, 1);

    // An already open query is not reopened, so its rows and position stay as they are.
    if (!dm_.Q_Garson->isActive())
        dm_.Q_Garson->open();
    cxGrid1DBTableView1->setDataset(dm_.Q_Garson);
    cxGrid1DBTableView1->restoreLayout(folder);

    connect(btn_YeniGarson, &QToolButton::clicked, this, guarded(this, &TL_Garson::btn_YeniGarsonClick));
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &TL_Garson::btn_DuzeltClick));
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TL_Garson::btn_SilClick));
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
}

void TL_Garson::btn_YeniGarsonClick()
{
    // Any outcome other than Failed passes without a message.
    if (sv::admin::newWaiter(dm_, askName) == sv::admin::WaiterOutcome::Failed)
        prompter().message(sv::admin::kWaiterError);
}

void TL_Garson::btn_DuzeltClick()
{
    if (sv::admin::renameWaiter(dm_, askName) == sv::admin::WaiterOutcome::Failed)
        prompter().message(sv::admin::kWaiterError);
}

void TL_Garson::btn_SilClick()
{
    // An empty list skips the question entirely; a "No" answer also leaves everything as it is.
    if (dm_.Q_Garson->isEmpty() || !prompter().question(sv::admin::kDeleteWaiterQuestion))
        return;
    sv::admin::deleteWaiter(dm_);
}
