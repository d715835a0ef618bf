/*
 * Shows the units list in an editable grid bound to Q_Birim, with a five-button navigator above
 * it. Ekle appends a row and moves the grid's current cell to its BIRIM column so typing edits it.
 * Düzelt and Vazgec act on the dataset directly, and Kaydet posts. Sil asks first, then either
 * cancels an unposted row or removes the row and commits. Closing the dialog posts any row still
 * in edit.
 */
#include "u_L_Birim.h"

#include "platform/ui/listwindow.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

namespace {
const QString kDeleteUnitQuestion = QStringLiteral("Kayıt silinecek! Onaylıyor musunuz?");
}

TL_Birim::TL_Birim(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_Birim"));
    setWindowTitle(QStringLiteral("Birim Listesi"));
    setFixedSize(360, 420);

    const QColor blue(0x1f, 0x6f, 0xb2);
    auto nav = [this](const char* name, const QString& glyph, const QColor& colour, const QString& tip) {
        QToolButton* b = sv::ui::toolButton(this, QLatin1String(name), QString(), glyph, colour);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::StrongFocus);  // a click ends a cell edit, storing what was typed
        return b;
    };
    btn_Ekle = nav("btn_Ekle", "+", QColor(0x2e, 0xa0, 0x43), QStringLiteral("Ekle"));
    btn_Sil = nav("btn_Sil", "−", QColor(0xc0, 0x39, 0x2b), QStringLiteral("Sil"));
    btn_Duzelt = nav("btn_Duzelt", "✎", blue, QStringLiteral("Düzelt"));
    btn_Kaydet = nav("btn_Kaydet", "✓", blue, QStringLiteral("Kaydet"));
    btn_Vazgec = nav("btn_Vazgec", "✕", QColor(0x5d, 0x6d, 0x7e), QStringLiteral("Vazgeç"));
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_Ekle, btn_Sil, btn_Duzelt, btn_Kaydet, btn_Vazgec})
        bar->addWidget(b);
    bar->addStretch(1);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // SN is given width 0 and BIRIM width 280.
    cxGrid1DBTableView1->setColumns({{"SN", {}, 0, {}, false}, {"BIRIM", {}, 280, {}, true, true}});
    cxGrid1DBTableView1->setReadOnly(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1DBTableView1, 1);

    sv::ds::Dataset* birim = dm_.Q_Birim;
    // Refreshed by close and open only when not editing, so a pending row survives reopening the
    // window.
    if (!birim->isEditing()) {
        birim->close();
        birim->open();
    }
    cxGrid1DBTableView1->setDataset(birim);

    connect(btn_Ekle, &QToolButton::clicked, this, guarded(this, &TL_Birim::btn_EkleClick));
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TL_Birim::btn_SilClick));
    // Kaydet and Vazgec do nothing unless Q_Birim is editing, so a stray click on them is
    // harmless.
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded([birim] { birim->edit(); }));
    connect(btn_Kaydet, &QToolButton::clicked, this, guarded([this, birim] {
                if (birim->isEditing())
                    birim->post();  // the data module commits after the post
            }));
    connect(btn_Vazgec, &QToolButton::clicked, this, guarded([birim] {
                if (birim->isEditing())
                    birim->cancel();
            }));
}

void TL_Birim::btn_EkleClick()
{
    // viewRow maps the appended row's dataset position to a grid row. If it or the BIRIM column
    // index is negative, the row is still appended but no cell is selected.
    dm_.Q_Birim->append();
    QTableView* view = cxGrid1DBTableView1->view();
    const int row = cxGrid1DBTableView1->viewRow(dm_.Q_Birim->currentRow());
    const int column = dm_.Q_Birim->fieldIndex(QStringLiteral("BIRIM"));
    if (row >= 0 && column >= 0) {
        view->setCurrentIndex(view->model()->index(row, column));
        view->setFocus();  // typing starts the cell edit
    }
}

void TL_Birim::btn_SilClick()
{
    // Nothing happens on an empty list or when the user answers no.
    if (dm_.Q_Birim->isEmpty() || !prompter().question(kDeleteUnitQuestion))
        return;
    // A row appended but not yet posted is only cancelled; there is nothing to commit.
    if (dm_.Q_Birim->state() == sv::ds::State::Insert) {
        dm_.Q_Birim->cancel();
        return;
    }
    // A stored row is removed and then committed through the data module's main commit.
    dm_.Q_Birim->remove();
    dm_.commitMain();
}

void TL_Birim::done(int result)
{
    // An entered unit is stored like one the row was left with.
    sv::ui::runGuarded([this] {
        if (dm_.Q_Birim->isEditing())
            dm_.Q_Birim->post();
    });
    QDialog::done(result);
}
