/*
 * Lists the product groups over Q_Grubu, opened through openGroupList, in an editable grid with a
 * context menu of column choices plus Sıfırla. Yeni appends a row and opens TF_Grubu on it, while
 * Düzelt and a double click open the card on the current row. Sil asks, then calls deleteGroup;
 * Sıfırla asks, then calls clearGroupOrder. Panel Index opens TL_StokSN for the current GRUBU_ID.
 * Closing posts any pending grid edit and closes Q_Grubu.
 */
#include "u_L_Grubu.h"

#include "groups.h"
#include "u_F_Grubu.h"
#include "u_L_StokSN.h"

#include "platform/ui/listwindow.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TL_Grubu::TL_Grubu(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_Grubu"));
    setWindowTitle(QStringLiteral("Grup Tanımları"));
    resize(640, 560);

    using sv::ui::toolButton;
    btn_YeniGrup = toolButton(this, "btn_YeniGrup", "Yeni Grup", "+", QColor(0x2e, 0xa0, 0x43));
    btn_Duzelt = toolButton(this, "btn_Duzelt", "Düzelt", "✎", QColor(0x1f, 0x6f, 0xb2));
    btn_Sil = toolButton(this, "btn_Sil", "Sil", "−", QColor(0xc0, 0x39, 0x2b));
    btn_PanelIndex = toolButton(this, "btn_PanelIndex", "Panel Index", "№", QColor(0x8e, 0x6c, 0x3a));
    btn_Cikis = toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_YeniGrup, btn_Duzelt, btn_Sil, btn_PanelIndex, btn_Cikis})
        bar->addWidget(b);
    bar->addStretch(1);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_Grubu"));
    cxGrid1DBTableView1->setColumns({{"GRUBU_ID", {}, 80}, {"GRUBU", {}, 280},
                                     {"SIRA_NO", {}, 80, {}, true, true}});
    cxGrid1DBTableView1->setReadOnly(false);
    cxGrid1DBTableView1->setFilterRowVisible(true);

    PopupMenu1 = sv::ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());
    PopupMenu1->addSeparator();
    QAction* reset = PopupMenu1->addAction(QStringLiteral("Sıfırla"));
    reset->setObjectName(QStringLiteral("mnu_Sifirla"));
    // The context menu is requested on the dialog itself and pops up at the clicked point, mapped
    // to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1DBTableView1, 1);

    sv::stock::openGroupList(dm_);
    cxGrid1DBTableView1->setDataset(dm_.Q_Grubu);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());

    connect(btn_YeniGrup, &QToolButton::clicked, this, guarded(this, &TL_Grubu::btn_YeniGrupClick));
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &TL_Grubu::btn_DuzeltClick));
    connect(cxGrid1DBTableView1, &sv::ui::DataGrid::rowDoubleClicked, this, guarded(this, &TL_Grubu::btn_DuzeltClick));
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TL_Grubu::btn_SilClick));
    connect(btn_PanelIndex, &QToolButton::clicked, this, guarded(this, &TL_Grubu::btn_PanelIndexClick));
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
    connect(reset, &QAction::triggered, this, guarded(this, &TL_Grubu::SifirlaClick));
}

void TL_Grubu::done(int result)
{
    sv::ui::runGuarded([this] {
        // A position typed in the grid is kept like one the row was left with.
        if (dm_.Q_Grubu->isEditing())
            dm_.Q_Grubu->post();
        // Q_Grubu is closed on leaving; openGroupList, or the product card's reopen, opens it
        // again.
        dm_.Q_Grubu->close();
    });
    QDialog::done(result);
}

// The card works on whatever row of Q_Grubu is current. The caption only sets its title, and the
// card reads Q_Grubu's state to decide where focus goes.
void TL_Grubu::openCard(const QString& caption)
{
    TF_Grubu card(dm_, this);
    card.setWindowTitle(caption);
    card.exec();
}

void TL_Grubu::btn_YeniGrupClick()
{
    // The row is appended before the card opens, so the card sees the Insert state and puts focus
    // on the name.
    dm_.Q_Grubu->append();
    openCard(QStringLiteral("[Yeni]-Grup"));
}

void TL_Grubu::btn_DuzeltClick()
{
    openCard(QStringLiteral("[Düzelt]-Grup"));
}

void TL_Grubu::btn_SilClick()
{
    // Nothing happens on an empty list or when the user answers no.
    if (dm_.Q_Grubu->isEmpty() || !prompter().question(sv::stock::kDeleteGroupQuestion))
        return;
    sv::stock::deleteGroup(dm_);
}

void TL_Grubu::SifirlaClick()
{
    // Only the answer is checked here; clearGroupOrder is called whenever the user agrees.
    if (!prompter().question(sv::stock::kClearGroupOrderQuestion))
        return;
    sv::stock::clearGroupOrder(dm_);
}

void TL_Grubu::btn_PanelIndexClick()
{
    // An empty list opens nothing.
    if (dm_.Q_Grubu->isEmpty())
        return;
    // A pending grid edit is posted first, so it is stored before TL_StokSN opens on this row's
    // GRUBU_ID.
    if (dm_.Q_Grubu->isEditing())
        dm_.Q_Grubu->post();
    TL_StokSN index(dm_, dm_.Q_Grubu->field(QStringLiteral("GRUBU_ID")).asInteger(), this);
    index.exec();
}
