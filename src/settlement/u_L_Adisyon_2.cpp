/*
 * Builds the partial-check window, where units are moved from the table's main check into a held
 * sub-check and the sub-check is then paid in cash or by card. The left grid lists the main
 * check's lines from Q_Stok_Hareket and the right grid lists the sub-check's lines from
 * Q_Stok_Hareket_2. A click on the left moves its cursor and asks units_ to take a unit, and a
 * double-click on the right gives one back. Paying opens TF_ParaUzeri or TF_Kart over the same
 * sub_, and once sub_ is no longer open the window accepts. Closing the window while sub_ is open
 * asks before cancelling the sub-check.
 */
#include "u_L_Adisyon_2.h"

#include "u_F_Kart.h"
#include "u_F_ParaUzeri.h"
#include "data/payments.h"
#include "data/rights.h"
#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

using sv::tables::MoveUnitsGrids;
using sv::ui::guarded;
using sv::ui::prompter;

QString TL_Adisyon_2::removeQuestion()
{
    return MoveUnitsGrids::removeQuestion();
}

QString TL_Adisyon_2::discardQuestion()
{
    return QStringLiteral("İşlem kaydedilmemiş! İptal edilecek onaylıyor musunuz?");
}

namespace {

// A way of paying the sub-check is offered when its kind says so and the user holds its right.
bool mayPaySubCheck(sv::data::Tdm& dm, int tahsilatId)
{
    // A tahsilat id with no known kind yields null and counts as not payable.
    const sv::data::PaymentKind* kind = sv::data::paymentKind(tahsilatId);
    return kind && kind->paysSubCheck && sv::data::hasRight(dm, kind->right);
}

}  // namespace

TL_Adisyon_2::TL_Adisyon_2(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::SubCheck& subCheck,
                           QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), sub_(subCheck), units_(dm)
{
    setObjectName(QStringLiteral("L_Adisyon_2"));
    setWindowTitle(QStringLiteral("Kısmı Adisyon"));
    setWindowState(Qt::WindowMaximized);
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef1f4; }"
        "QLabel { font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 18px; }"
        "#cxDBLabel1 { background: #404040; color: white; font-size: 24px; padding: 6px; }"
        "#pnl_Kismi { background: #1f3b57; border-radius: 4px; }"
        "#pnl_Kismi QLabel { color: white; font-size: 20px; }"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->setSpacing(8);

    cxDBLabel1 = new QLabel(this);
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignCenter);
    new sv::ui::LabelBinding(cxDBLabel1, dm.Q_Masa, QStringLiteral("MASA_ADI"));
    root->addWidget(cxDBLabel1);

    btn_Nakit = sv::ui::barButton(this, "btn_Nakit", QStringLiteral("Nakit"), QColor(0xc8, 0xe6, 0xc9));
    btn_Kart = sv::ui::barButton(this, "btn_Kart", QStringLiteral("Kart"), QColor(0xd6, 0xe4, 0xf5));
    btn_HareketSil = sv::ui::barButton(this, "btn_HareketSil", QStringLiteral("Hareket Sil"), QColor(0xf8, 0xd7, 0xd3));
    // each way of paying under its own right
    btn_Nakit->setEnabled(mayPaySubCheck(dm, sv::data::tahsilat::Nakit));
    btn_Kart->setEnabled(mayPaySubCheck(dm, sv::data::tahsilat::Kart));
    auto* bar = new QHBoxLayout;
    bar->addWidget(btn_Nakit);
    bar->addWidget(btn_Kart);
    bar->addStretch();
    bar->addWidget(btn_HareketSil);
    root->addLayout(bar);

    // The MIKTAR_STRING setting formats every quantity column in both grids.
    const QString quantity = dm.ayar("MIKTAR_STRING");
    auto* grids = new QHBoxLayout;
    DBGrid2 = new sv::ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The column for units already taken gets a red bold header to set it apart from the check's
    // own quantity.
    sv::ui::GridColumn chosen(QStringLiteral("PARCA_ADISYON_MIKTAR"), QStringLiteral("CIKAN"), 100, quantity);
    chosen.headerColor = Qt::red;
    chosen.headerBold = true;
    DBGrid2->setColumns({{QStringLiteral("STOK_ADI"), QStringLiteral("ÜRÜN"), 220},
                         {QStringLiteral("MIKTAR"), QStringLiteral("MİKTAR"), 100, quantity}, chosen});
    DBGrid2->setFilterRowVisible(false);
    DBGrid2->setRowHeight(34);
    DBGrid2->setDataset(dm.Q_Stok_Hareket);
    DBGrid1 = new sv::ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("MIKTAR"), QStringLiteral("MİKTAR"), 100, quantity},
                         {QStringLiteral("STOK_ADI"), QStringLiteral("ÜRÜN"), 220}});
    DBGrid1->setFilterRowVisible(false);
    DBGrid1->setRowHeight(34);
    DBGrid1->setDataset(dm.Q_Stok_Hareket_2);
    // The main check's grid gets three parts of the width to the sub-check grid's two.
    grids->addWidget(DBGrid2, 3);
    grids->addWidget(DBGrid1, 2);
    root->addLayout(grids, 1);

    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("pnl_Kismi"));
    auto* sums = new QHBoxLayout(totals);
    sums->setContentsMargins(12, 6, 12, 6);
    // cxDBLabel2 shows the main check's total from qry_Sum, and cxDBLabel3 shows the sub-check's
    // total from qry_Sum_2.
    cxDBLabel2 = sv::ui::totalLabel(totals, "cxDBLabel2", dm.qry_Sum);
    cxDBLabel3 = sv::ui::totalLabel(totals, "cxDBLabel3", dm.qry_Sum_2);
    sums->addWidget(cxDBLabel2);
    sums->addStretch();
    sums->addWidget(new QLabel(QStringLiteral("###Kısmı Adisyon###"), totals));
    sums->addStretch();
    sums->addWidget(cxDBLabel3);
    root->addWidget(totals);

    connect(btn_Nakit, &QPushButton::clicked, this, guarded(this, &TL_Adisyon_2::btn_NakitClick));
    connect(btn_Kart, &QPushButton::clicked, this, guarded(this, &TL_Adisyon_2::btn_KartClick));
    connect(btn_HareketSil, &QPushButton::clicked, this, guarded(this, &TL_Adisyon_2::btn_HareketSilClick));
    connect(DBGrid2->view(), &QTableView::clicked, this, guarded([this](const QModelIndex& index) {
        // The view's row is mapped through datasetRow before it is used as a dataset position.
        DBGrid2Click(DBGrid2->datasetRow(index.row()));
    }));
    connect(DBGrid1, &sv::ui::DataGrid::rowDoubleClicked, this, guarded(this, &TL_Adisyon_2::DBGrid1DblClick));
}

void TL_Adisyon_2::notice(MoveUnitsGrids::Step step)
{
    const QString text = MoveUnitsGrids::message(step);
    // An empty text means the step needs no message.
    if (!text.isEmpty())
        prompter().message(text);
}

void TL_Adisyon_2::DBGrid2Click(int row)
{
    // A negative row or a closed sub-check does nothing.
    if (row < 0 || !sub_.isOpen())
        return;
    // takeUnit gets no row, so the cursor is moved first to make it act on the clicked line.
    dm_.Q_Stok_Hareket->moveTo(row);
    notice(units_.takeUnit());
}

void TL_Adisyon_2::DBGrid1DblClick(int row)
{
    if (row < 0 || !sub_.isOpen())
        return;
    dm_.Q_Stok_Hareket_2->moveTo(row);
    notice(units_.giveBack());
}

void TL_Adisyon_2::btn_HareketSilClick()
{
    // Nothing happens when the sub-check is closed or has no lines to remove.
    if (!sub_.isOpen() || !dm_.Q_Stok_Hareket_2->isActive() || dm_.Q_Stok_Hareket_2->isEmpty())
        return;
    if (!prompter().question(removeQuestion()))
        return;
    units_.removeNewLine();
}

void TL_Adisyon_2::btn_NakitClick()
{
    // The right is checked again at click time, not only when the constructor enabled the button.
    if (!mayPaySubCheck(dm_, sv::data::tahsilat::Nakit) || !sub_.isOpen())
        return;
    TF_ParaUzeri window(dm_, work_, sub_, this);  // pays the sub-check
    // A window that is not ready has already said why, and is not shown.
    if (window.ready())
        window.exec();
    // Runs whether or not the payment went through; an unpaid sub-check keeps this window open.
    afterSettlement();
}

void TL_Adisyon_2::btn_KartClick()
{
    if (!mayPaySubCheck(dm_, sv::data::tahsilat::Kart) || !sub_.isOpen())
        return;
    TF_Kart window(dm_, work_, sub_, this);  // pays the sub-check
    if (window.ready())
        window.exec();
    afterSettlement();
}

void TL_Adisyon_2::afterSettlement()
{
    // paid: the main check has lost the units, everything is committed; this window is done
    if (!sub_.isOpen())
        QDialog::accept();
}

void TL_Adisyon_2::reject()
{
    bool close = true;
    sv::ui::runGuarded([&] {
        // With no open sub-check there is nothing to lose, so the window closes without asking.
        if (!sub_.isOpen())
            return;
        if (!prompter().question(discardQuestion(), QStringLiteral("Soru"), sv::ui::MessageIcon::Critical)) {
            close = false;
            return;
        }
        // The sub-check is cancelled before the dialog closes; declining the question keeps both
        // open.
        sub_.cancel();
    });
    if (close)
        QDialog::reject();
}
