/*
 * Builds the table list dialog: new, edit and delete buttons, four navigator buttons on Q_Masa,
 * and an exit, above a grid with a filter row and a footer sum of TUTAR. Rows whose ACIK_KAPALI is
 * 2 are drawn red and bold. editable_ disables the three edit buttons, and each of their handlers
 * checks it again, because a double-click on the grid calls the edit handler directly. Deleting
 * refuses an occupied table both before asking and after the delete itself reports failure.
 */
#include "u_L_Masa.h"

#include "platform/ui/listwindow.h"
#include "tabledefs.h"
#include "u_F_Masa.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TL_Masa::TL_Masa(sv::data::Tdm& dm, const QString& folder, QWidget* parent)
    : QDialog(parent), dm_(dm), folder_(folder)
{
    setObjectName(QStringLiteral("L_Masa"));
    setWindowTitle(QStringLiteral("Masa Listesi"));
    resize(815, 592);

    const QColor blue(0x1f, 0x6f, 0xb2), grey(0x5d, 0x6d, 0x7e);
    btn_YeniMasa = sv::ui::toolButton(this, "btn_YeniMasa", "Yeni Masa", "+", QColor(0x2e, 0xa0, 0x43));
    btn_Duzelt = sv::ui::toolButton(this, "btn_Duzelt", "Düzelt", "✎", blue);
    btn_Sil = sv::ui::toolButton(this, "btn_Sil", "Sil", "−", QColor(0xc0, 0x39, 0x2b));
    // This fills the four navigator pointers, which the bar loop below lays out, so it must come
    // before that loop.
    sv::ui::navigatorButtons(this, {grey}, dm_.Q_Masa, btn_Ilk, btn_Onceki, btn_Sonraki, btn_Son);
    btn_Cikis = sv::ui::toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));

    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_YeniMasa, btn_Duzelt, btn_Sil, btn_Ilk, btn_Onceki, btn_Sonraki, btn_Son, btn_Cikis})
        bar->addWidget(b);
    bar->addStretch(1);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_Masa"));
    cxGrid1DBTableView1->setColumns({{"MASA_ID"}, {"MASA_ADI", {}, 220}, {"ACIK_KAPALI"},
                                     {"TUTAR", {}, 120, sv::text::kMoneyMask}, {"ACILIS_TARIHI", {}, 150}});
    cxGrid1DBTableView1->setFilterRowVisible(true);
    cxGrid1DBTableView1->setFooterSum(QStringLiteral("TUTAR"), sv::text::kMoneyMask);
    sv::ds::Dataset* masa = dm_.Q_Masa;
    // The style reads ACIK_KAPALI from the dataset for each row it is asked about, looking the
    // field's index up on every call.
    cxGrid1DBTableView1->setRowStyle([masa](int row) {
        sv::ui::DataGrid::RowStyle s;
        if (masa->value(row, masa->fieldIndex(QStringLiteral("ACIK_KAPALI"))).toInt() == 2) {
            s.foreground = Qt::red;
            s.bold = true;
        }
        return s;
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1DBTableView1, 1);

    // The table list is opened before the grid is given the dataset and its saved layout.
    sv::admin::openTableList(dm_);
    cxGrid1DBTableView1->setDataset(masa);
    cxGrid1DBTableView1->restoreLayout(folder_);

    connect(btn_YeniMasa, &QToolButton::clicked, this, guarded(this, &TL_Masa::btn_YeniMasaClick));
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &TL_Masa::btn_DuzeltClick));
    connect(cxGrid1DBTableView1, &sv::ui::DataGrid::rowDoubleClicked, this, guarded(this, &TL_Masa::btn_DuzeltClick));
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TL_Masa::btn_SilClick));
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
}

void TL_Masa::setEditable(bool editable)
{
    editable_ = editable;
    // Only the buttons are disabled here; the editable_ flag set above is what stops the grid's
    // double-click.
    for (QToolButton* b : {btn_YeniMasa, btn_Duzelt, btn_Sil})
        b->setEnabled(editable);
}

void TL_Masa::openCard(const QString& caption)
{
    TF_Masa card(dm_, this);
    card.setWindowTitle(caption);
    card.exec();
}

void TL_Masa::btn_YeniMasaClick()
{
    if (!editable_)
        return;
    // Appending first makes the card open on the new row.
    dm_.Q_Masa->append();  // the data module marks the row pending
    openCard(QStringLiteral("Yeni-Masa"));
}

void TL_Masa::btn_DuzeltClick()
{
    if (!editable_)
        return;
    openCard(QStringLiteral("Düzelt-Masa"));
}

void TL_Masa::btn_SilClick()
{
    if (!editable_)
        return;
    // With no table there is nothing to delete.
    if (dm_.Q_Masa->isEmpty())
        return;
    // A table known to be occupied is refused at once, without asking the question.
    if (sv::admin::currentTableOccupied(dm_)) {
        prompter().message(sv::admin::kOccupiedTable);
        return;
    }
    if (!prompter().question(sv::admin::kDeleteTableQuestion))
        return;
    // When deleteTable returns false, the table is reported as occupied, just as in the check
    // before the question.
    if (!sv::admin::deleteTable(dm_))  // occupied meanwhile
        prompter().message(sv::admin::kOccupiedTable);
}
