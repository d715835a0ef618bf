/*
 * Runs the split wizard: one grid shows the selected table's lines from Q_Stok_Hareket, a second
 * grid shows the new check's lines from Q_Stok_Hareket_2, and a combo lists the free tables the
 * new check can go to. A click on an upper row or a double click on a lower row first moves that
 * dataset to the row, then asks MoveUnitsGrids to move one unit; its Step turns into a message
 * only when it has text. "Tamam" hands the shared TableSplit to confirm with the chosen table.
 * Every way of closing without confirming goes through reject and mayClose, which cancel the split
 * only after the user agrees.
 */
#include "u_F_MasaP.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "tablemoves.h"
#include "windowkit/u_F_Wait.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using sv::tables::MoveUnitsGrids;
using sv::tables::TableMoveResult;
using sv::ui::guarded;
using sv::ui::prompter;

// The question mayClose asks, with a critical icon, before an unconfirmed split is thrown away.
QString TF_MasaP::cancelQuestion()
{
    return QStringLiteral("İşlem kaydedilmemiş! İptal edilecek onaylıyor musunuz?");
}

// Only references to dm, work and split are kept, so all three must outlive the dialog; units_ is
// built on the same data module whose two line datasets the grids show.
TF_MasaP::TF_MasaP(sv::data::Tdm& dm, sv::data::WorkQueries& work, sv::tables::TableSplit& split, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work), split_(split), units_(dm)
{
    setObjectName(QStringLiteral("F_MasaP"));
    setWindowTitle(QStringLiteral("Masa Parçama Sihirbazı"));
    setWindowState(Qt::WindowMaximized);
    setStyleSheet(QStringLiteral(
        "QDialog { background: #eef1f4; }"
        "QLabel, QComboBox { font-family: Tahoma, 'DejaVu Sans'; font-weight: bold; font-size: 18px; }"
        "QComboBox { min-height: 44px; padding: 0 8px; }"
        "QComboBox QAbstractItemView { font-size: 18px; }"
        "#pnl_Kismi { background: #1f3b57; border-radius: 4px; }"
        "#pnl_Kismi QLabel { color: white; font-size: 20px; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->setSpacing(8);

    btn_Tamam = sv::ui::barButton(this, "btn_Tamam", QStringLiteral("Tamam"), QColor(0xc8, 0xe6, 0xc9));
    btn_Vazgec = sv::ui::barButton(this, "btn_Vazgec", QStringLiteral("Vazgeç"), QColor(0xe0, 0xe4, 0xe8));
    auto* bar = new QHBoxLayout;
    bar->addWidget(btn_Tamam);
    bar->addWidget(btn_Vazgec);
    bar->addStretch();
    root->addLayout(bar);

    cxDBLabel1 = new QLabel(this);
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setStyleSheet(QStringLiteral("font-size: 24px; color: #1f3b57;"));
    // The label follows the MASA_ADI field of Q_Masa's current row rather than being set once.
    new sv::ui::LabelBinding(cxDBLabel1, dm.Q_Masa, QStringLiteral("MASA_ADI"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowForward).pixmap(40, 40));
    c_Masa = new QComboBox(this);
    c_Masa->setObjectName(QStringLiteral("c_Masa"));
    c_Masa->setEditable(false);
    c_Masa->setMinimumWidth(220);
    btn_HareketSil = sv::ui::barButton(this, "btn_HareketSil", QStringLiteral("Hareket Sil"), QColor(0xf8, 0xd7, 0xd3));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(cxDBLabel1);
    row->addWidget(Image1);
    row->addWidget(c_Masa);
    row->addStretch();
    row->addWidget(btn_HareketSil);
    root->addLayout(row);

    // The MIKTAR_STRING setting is the display mask for all three quantity columns, so the upper
    // and lower grids format amounts the same way.
    const QString quantity = dm.ayar("MIKTAR_STRING");
    DBGrid2 = new sv::ui::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // PARCA_ADISYON_MIKTAR, headed "CIKAN" in bold red, is the column that shows what has been
    // taken from each source line so far.
    sv::ui::GridColumn chosen(QStringLiteral("PARCA_ADISYON_MIKTAR"), QStringLiteral("CIKAN"), 110, quantity);
    chosen.headerColor = Qt::red;
    chosen.headerBold = true;
    DBGrid2->setColumns({{QStringLiteral("STOK_ADI"), QStringLiteral("ÜRÜN"), 360},
                         {QStringLiteral("MIKTAR"), QStringLiteral("MİKTAR"), 110, quantity},
                         chosen});
    DBGrid2->setFilterRowVisible(false);
    DBGrid2->setRowHeight(34);
    DBGrid2->setDataset(dm.Q_Stok_Hareket);
    // The stretch factors 3 here and 2 below give the source grid three fifths of the spare height
    // and the new check's grid two fifths.
    root->addWidget(DBGrid2, 3);

    DBGrid1 = new sv::ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("MIKTAR"), QStringLiteral("MİKTAR"), 110, quantity},
                         {QStringLiteral("STOK_ADI"), QStringLiteral("ÜRÜN"), 360}});
    DBGrid1->setFilterRowVisible(false);
    DBGrid1->setRowHeight(34);
    DBGrid1->setDataset(dm.Q_Stok_Hareket_2);
    root->addWidget(DBGrid1, 2);

    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("pnl_Kismi"));
    auto* sums = new QHBoxLayout(totals);
    sums->setContentsMargins(12, 6, 12, 6);
    auto* caption = new QLabel(QStringLiteral("###Kısmı Adisyon###"), totals);
    cxDBLabel2 = sv::ui::totalLabel(totals, "cxDBLabel2", dm.qry_Sum);
    cxDBLabel3 = sv::ui::totalLabel(totals, "cxDBLabel3", dm.qry_Sum_2);
    sums->addWidget(caption);
    sums->addStretch();
    sums->addWidget(cxDBLabel2);
    sums->addSpacing(24);
    sums->addWidget(cxDBLabel3);
    root->addWidget(totals);

    connect(btn_Tamam, &QPushButton::clicked, this, guarded(this, &TF_MasaP::btn_TamamClick));
    // This connects to the overriding reject, not QDialog::reject, so "Vazgeç" also passes through
    // the cancel question.
    connect(btn_Vazgec, &QPushButton::clicked, this, &TF_MasaP::reject);
    connect(btn_HareketSil, &QPushButton::clicked, this, guarded(this, &TF_MasaP::btn_HareketSilClick));
    // The view's row number is mapped to a dataset row by datasetRow before DBGrid2Click sees it;
    // a negative result is ignored there.
    connect(DBGrid2->view(), &QTableView::clicked, this, guarded([this](const QModelIndex& index) {
        DBGrid2Click(DBGrid2->datasetRow(index.row()));
    }));
    connect(DBGrid1, &sv::ui::DataGrid::rowDoubleClicked, this, guarded(this, &TF_MasaP::DBGrid1DblClick));

    // With the current index at -1 no table is preselected, so "Tamam" is refused until the user
    // picks one.
    c_Masa->addItems(sv::tables::openFreeTables(work));
    c_Masa->setCurrentIndex(-1);
}

// Some steps have no message text; those pass silently.
void TF_MasaP::notice(MoveUnitsGrids::Step step)
{
    const QString text = MoveUnitsGrids::message(step);
    if (!text.isEmpty())
        prompter().message(text);
}

void TF_MasaP::DBGrid2Click(int row)
{
    // A click that did not land on a dataset row comes in as a negative number and does nothing.
    if (row < 0)
        return;
    // takeUnit acts on the current source line, so the dataset must move to the clicked row first.
    dm_.Q_Stok_Hareket->moveTo(row);
    notice(units_.takeUnit());
}

void TF_MasaP::DBGrid1DblClick(int row)
{
    if (row < 0)
        return;
    // The same order as above: the new-check dataset is positioned first, and then giveBack
    // returns one unit from that line.
    dm_.Q_Stok_Hareket_2->moveTo(row);
    notice(units_.giveBack());
}

void TF_MasaP::btn_HareketSilClick()
{
    // A refused question leaves everything as it is; only a yes reaches removeNewLine.
    if (!prompter().question(MoveUnitsGrids::removeQuestion()))
        return;
    units_.removeNewLine();
}

void TF_MasaP::btn_TamamClick()
{
    // An empty choice gives 0 without a lookup, and a name that tableByName resolves to 0 is
    // refused in the same way. For example, index -1 gives target 0 and shows the warning.
    const int target = c_Masa->currentIndex() < 0 ? 0 : sv::tables::tableByName(work_, c_Masa->currentText());
    if (target == 0) {
        prompter().message(sv::tables::chooseTableMessage(), QStringLiteral("hata"), sv::ui::MessageIcon::Warning);
        return;
    }
    // The wait notice lives only inside the lambda, so it is gone before any result message
    // appears.
    const TableMoveResult r = [&] {
        const sv::windowkit::WaitNotice wait(QStringLiteral("Kısmı adisyon oluşturuluyor..."));
        return split_.confirm(work_, target);
    }();
    if (r.outcome == TableMoveResult::Outcome::Done) {
        // accept closes without going through reject, so a confirmed split is never questioned or
        // cancelled.
        accept();
        return;
    }
    prompter().message(sv::tables::tableMoveMessage(r.outcome), QStringLiteral("hata"), sv::ui::MessageIcon::Warning);
    // Here the dialog calls QDialog::reject directly after cancelling, which skips mayClose and
    // its question.
    if (r.outcome == TableMoveResult::Outcome::NotOpen) {
        split_.cancel();  // the check is gone: nothing left to split
        QDialog::reject();
        return;
    }
    c_Masa->clear();  // what is free now; the choices stay
    c_Masa->addItems(sv::tables::openFreeTables(work_));
    c_Masa->setCurrentIndex(-1);
}

bool TF_MasaP::mayClose()
{
    // No open split means nothing to undo, so the window may close at once.
    if (!split_.isOpen())
        return true;
    // Answering no keeps the wizard open with its moves intact.
    if (!prompter().question(cancelQuestion(), QStringLiteral("Soru"), sv::ui::MessageIcon::Critical))
        return false;
    split_.cancel();
    return true;
}

void TF_MasaP::reject()
{
    // close starts false, so the dialog closes only when mayClose, run under runGuarded, actually
    // returned true.
    bool close = false;
    sv::ui::runGuarded([&] { close = mayClose(); });
    if (close)
        QDialog::reject();
}
