/*
 * Edits the button order of one group's products in an editable grid over dm_.Q_Stok, with the
 * group's name in a bound label. A ProductOrder created for grubuId does the work: Sıfırla clears
 * it, and Kaydet saves it, sets saved_ and closes. done steps into every ending. If nothing was
 * saved and a row is pending, it asks first, then either keeps the dialog open or abandons the
 * order before closing.
 */
#include "u_L_StokSN.h"

#include "data/cardrules.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TL_StokSN::TL_StokSN(sv::data::Tdm& dm, int grubuId, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_StokSN"));
    setWindowTitle(QStringLiteral("Stok Listesi Index"));
    resize(560, 560);

    // Created before any widget, so if it throws, construction stops here and no dialog exists.
    order_ = std::make_unique<sv::stock::ProductOrder>(dm_, grubuId);

    lbl_Grubu = new QLabel(this);
    lbl_Grubu->setObjectName(QStringLiteral("lbl_Grubu"));
    lbl_Grubu->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; padding: 4px;"));
    new sv::ui::LabelBinding(lbl_Grubu, dm_.Q_Grubu, QStringLiteral("GRUBU"));

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_StokSN"));
    cxGrid1DBTableView1->setColumns({{"SIRA_NO", {}, 80, {}, true, true},
                                     {"STOK_KODU", {}, 110, {}, true, true},
                                     {"STOK_ADI", {}, 260}});
    // Read-only is switched off so positions can be typed straight into the grid.
    cxGrid1DBTableView1->setReadOnly(false);
    cxGrid1DBTableView1->setFilterRowVisible(true);
    cxGrid1DBTableView1->setDataset(dm_.Q_Stok);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());

    btn_Sifirla = sv::ui::cardButton(this, "btn_Sifirla", QStringLiteral("&Sıfırla"));
    btn_Kaydet = sv::ui::cardButton(this, "btn_Kaydet", QStringLiteral("&Kaydet"));
    btn_Cikis = sv::ui::cardButton(this, "btn_Cikis", QStringLiteral("&Çıkış"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn_Sifirla);
    bottom->addStretch(1);
    bottom->addWidget(btn_Kaydet);
    bottom->addWidget(btn_Cikis);

    PopupMenu1 = sv::ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Grubu);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addLayout(bottom);

    connect(btn_Sifirla, &QPushButton::clicked, this, guarded(this, &TL_StokSN::btn_SifirlaClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &TL_StokSN::btn_KaydetClick));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);
}

TL_StokSN::~TL_StokSN() = default;  // the order commits what stayed

void TL_StokSN::btn_SifirlaClick()
{
    order_->clear();
}

void TL_StokSN::btn_KaydetClick()
{
    order_->save();
    // saved_ is set before close, so done does not ask again after a save.
    saved_ = true;
    close();
}

void TL_StokSN::done(int result)
{
    bool closing = true;
    sv::ui::runGuarded([&] {
        // Without a save but with no pending row, closing goes ahead without a question.
        if (saved_ || !sv::data::rowPending(dm_))
            return;
        if (!prompter().question(sv::stock::kProductOrderNotSaved)) {
            // Declining keeps the dialog open, because QDialog::done is then skipped.
            closing = false;
            return;
        }
        // Confirming abandons the order before the dialog closes.
        order_->abandon();
    });
    if (closing)
        QDialog::done(result);
}
