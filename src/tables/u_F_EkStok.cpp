/*
 * Lets the user tick remarks in the shared extras list Q_EkMenu and writes them onto the current
 * line as a kitchen remark. EkStokModel sits over Q_EkMenu's own model and answers the VAR_YOK
 * column's check state from the window's ticked_ set, keyed by SN, so ticks never reach the
 * dataset. setTicked changes that set and then has the model repaint the rows carrying that SN.
 * Var and Yok join the ticked remarks through extrasRemark, and Tümü uses allExtrasRemark; each
 * then writes the remark and accepts. Yeni, Düzelt and Sil change the list itself. done cancels
 * and closes Q_EkMenu however the window ends.
 */
#include "u_F_EkStok.h"
#include "platform/ui/placement.h"

#include "lineops.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;
using sv::ui::TouchButton;

// The list as the grid shows it: the VAR_YOK column ("SECIM") ticks from the window, not from
// the shared rows.
class EkStokModel : public QIdentityProxyModel {
public:
    EkStokModel(TF_EkStok& window, sv::ds::Dataset& list) : QIdentityProxyModel(&window), w_(window), ds_(list)
    {
        setSourceModel(list.model());
    }

    // The column is looked up by name on every call. If there were no VAR_YOK field this would
    // give -1, which no valid index's column equals, so no column would become a tick column.
    int tickColumn() const { return ds_.fieldIndex(QStringLiteral("VAR_YOK")); }
    int snAt(int row) const { return ds_.value(row, ds_.fieldIndex(QStringLiteral("SN"))).toInt(); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The tick column shows only a box. Its stored value is hidden by returning nothing for
        // display and edit, and its state comes from ticked_ via the row's SN.
        if (index.column() == tickColumn()) {
            if (role == Qt::CheckStateRole)
                return w_.isTicked(snAt(index.row())) ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        return QIdentityProxyModel::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (index.column() != tickColumn() || role != Qt::CheckStateRole)
            return false;
        // Any state other than Checked unticks. No dataChanged is emitted here because setTicked
        // calls tickChanged, which emits it.
        w_.setTicked(snAt(index.row()), value.toInt() == Qt::Checked);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // No column gets ItemIsEditable, so the only change a user can make through the model is
        // the tick.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == tickColumn())
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == tickColumn())
            return QStringLiteral("SECIM");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    // Every row is scanned because the tick belongs to an SN, not a row. If SN 7 sits on rows 2
    // and 5, both repaint, and only the VAR_YOK cell of each is reported.
    void tickChanged(int sn)
    {
        for (int r = 0; r < rowCount(); ++r)
            if (snAt(r) == sn)
                emit dataChanged(index(r, tickColumn()), index(r, tickColumn()), {Qt::CheckStateRole});
    }

private:
    TF_EkStok& w_;
    sv::ds::Dataset& ds_;
};

namespace {

// The look shared by all six buttons. Only the caption, object name and colour differ.
TouchButton* button(QWidget* parent, const QString& caption, const QString& name, const QColor& colour)
{
    auto* b = new TouchButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumSize(120, 60);
    b->setFontPointSize(16);
    b->setBold(true);
    b->setBackgroundColor(colour);
    return b;
}

}  // namespace

TF_EkStok::TF_EkStok(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("F_EkStok"));
    setWindowTitle(QStringLiteral("Ek Menü"));
    setStyleSheet(QStringLiteral("QDialog { background: #e9edf1; }"));
    resize(460, 620);

    btn_Var = button(this, QStringLiteral("Var"), QStringLiteral("btn_Var"), QColor(0x2e, 0x7d, 0x32));
    btn_Yok = button(this, QStringLiteral("Yok"), QStringLiteral("btn_Yok"), QColor(0xc6, 0x28, 0x28));
    btn_Tumu = button(this, QStringLiteral("Tümü"), QStringLiteral("btn_Tumu"), QColor(0x15, 0x65, 0xc0));
    auto* top = new QHBoxLayout;
    for (TouchButton* b : {btn_Var, btn_Yok, btn_Tumu})
        top->addWidget(b);

    // The text is read once, from Q_Stok_Hareket's current STOK_ADI. The label does not follow
    // later moves of that dataset.
    cxDBLabel1 = new QLabel(dm_.Q_Stok_Hareket->field("STOK_ADI").asString());
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignCenter);
    cxDBLabel1->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1f3b57;"));

    // the list, with no ticks: every opening starts a new choice
    dm_.Q_EkMenu->close();
    // Reopening reads the list again, so remarks added elsewhere appear. The ticks live in
    // ticked_, which starts empty with each window.
    dm_.Q_EkMenu->open();
    cxGrid1 = new QTableView;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* model = new EkStokModel(*this, *dm_.Q_EkMenu);
    // Kept as the base type; setTicked casts it back to EkStokModel to call tickChanged.
    model_ = model;
    cxGrid1->setModel(model);
    const QStringList names = dm_.Q_EkMenu->fieldNames();
    // Columns are matched by the dataset's field order, which the identity proxy keeps unchanged.
    // Every field except VAR_YOK and ACIKLAMA is hidden.
    for (int c = 0; c < names.size(); ++c)
        cxGrid1->setColumnHidden(c, names[c] != QLatin1String("VAR_YOK") && names[c] != QLatin1String("ACIKLAMA"));
    // Only the visual order changes, so tickColumn() still names the logical VAR_YOK column.
    cxGrid1->horizontalHeader()->moveSection(cxGrid1->horizontalHeader()->visualIndex(model->tickColumn()), 0);
    cxGrid1->setColumnWidth(model->tickColumn(), 80);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(44);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ticks do not depend on edit triggers. The view's delegate toggles the check box through
    // setData because the column is user-checkable.
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setStyleSheet(QStringLiteral("QTableView { font-size: 17px; }"
                                          "QTableView::indicator { width: 30px; height: 30px; }"));
    // Moving Q_EkMenu's current row makes Düzelt and Sil act on the touched row.
    connect(cxGrid1, &QTableView::clicked, this, guarded([this, model](const QModelIndex& index) {
        dm_.Q_EkMenu->moveTo(index.row());
        // a touch on the remark's text ticks it as well as the box does
        if (index.column() != model->tickColumn())
            setTicked(model->snAt(index.row()), !isTicked(model->snAt(index.row())));
    }));
    // Keeps the grid's selection on the dataset's current row when that row changes from the data
    // side, for example after Yeni or Sil. Row -1 leaves the selection as it was.
    connect(dm_.Q_EkMenu, &sv::ds::Dataset::currentChanged, this, [this](int row) {
        if (row >= 0)
            cxGrid1->selectRow(row);
    });

    btn_Yeni = button(this, QStringLiteral("Yeni"), QStringLiteral("btn_Yeni"), QColor(0xf8, 0xfa, 0xfc));
    btn_Duzelt = button(this, QStringLiteral("Düzelt"), QStringLiteral("btn_Duzelt"), QColor(0xf8, 0xfa, 0xfc));
    btn_Sil = button(this, QStringLiteral("Sil"), QStringLiteral("btn_Sil"), QColor(0xf8, 0xfa, 0xfc));
    auto* bottom = new QHBoxLayout;
    for (TouchButton* b : {btn_Yeni, btn_Duzelt, btn_Sil})
        bottom->addWidget(b);

    connect(btn_Var, &QPushButton::clicked, this, guarded(this, &TF_EkStok::btn_VarClick));
    connect(btn_Yok, &QPushButton::clicked, this, guarded(this, &TF_EkStok::btn_YokClick));
    connect(btn_Tumu, &QPushButton::clicked, this, guarded(this, &TF_EkStok::btn_TumuClick));
    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &TF_EkStok::btn_YeniClick));
    connect(btn_Duzelt, &QPushButton::clicked, this, guarded(this, &TF_EkStok::btn_DuzeltClick));
    connect(btn_Sil, &QPushButton::clicked, this, guarded(this, &TF_EkStok::btn_SilClick));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(cxDBLabel1);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(bottom);
}

TF_EkStok::~TF_EkStok()
{
    // The view is given no model before the window's children go, so it holds no pointer to
    // EkStokModel, which is a child of the window.
    cxGrid1->setModel(nullptr);
}

void TF_EkStok::setTicked(int sn, bool ticked)
{
    // Keyed by SN, so a tick stays with its remark whatever order the list is in. Inserting twice
    // or removing an absent SN changes nothing.
    if (ticked)
        ticked_.insert(sn);
    else
        ticked_.remove(sn);
    static_cast<EkStokModel*>(model_)->tickChanged(sn);
}

QStringList TF_EkStok::tickedRemarks() const
{
    QStringList out;
    sv::ds::Dataset& list = *dm_.Q_EkMenu;
    const int cSn = list.fieldIndex(QStringLiteral("SN")), cText = list.fieldIndex(QStringLiteral("ACIKLAMA"));
    // Every row is fetched first, so a ticked remark lying beyond the rows already fetched is not
    // left out. The output follows the list's row order, not the order of ticking: if SN 3 is on
    // row 0 and SN 7 on row 4, SN 3's text comes first whichever was ticked first.
    list.fetchAll();
    for (int r = 0; r < list.recordCount(); ++r)
        if (ticked_.contains(list.value(r, cSn).toInt()))
            out << list.value(r, cText).toString();
    return out;
}

void TF_EkStok::remark(const QString& text)
{
    sv::tables::setKitchenRemark(dm_, text);
    // Accepting goes through done, which also closes Q_EkMenu.
    accept();
}

void TF_EkStok::btn_VarClick()
{
    remark(sv::tables::extrasRemark(tickedRemarks(), sv::tables::Extras::Var));
}

void TF_EkStok::btn_YokClick()
{
    remark(sv::tables::extrasRemark(tickedRemarks(), sv::tables::Extras::Yok));
}

void TF_EkStok::btn_TumuClick()
{
    // Tümü ignores the ticks altogether.
    remark(sv::tables::allExtrasRemark());
}

void TF_EkStok::btn_YeniClick()
{
    const QString text = prompter().input(QStringLiteral("Yeni"), QStringLiteral("Ek Menü : "));
    // Whatever addExtra throws is reported as "Hata oluştu". The window stays open and the ticks
    // are kept.
    try {
        sv::tables::addExtra(dm_, text);
    } catch (...) {
        prompter().message(QStringLiteral("Hata oluştu"));
    }
}

void TF_EkStok::btn_DuzeltClick()
{
    // With an empty list there is no current ACIKLAMA to start the edit from.
    if (dm_.Q_EkMenu->isEmpty())
        return;
    const QString text = prompter().input(QStringLiteral("Düzelt"), QStringLiteral("Ek Menü : "),
                                          dm_.Q_EkMenu->field("ACIKLAMA").asString());
    try {
        sv::tables::changeExtra(dm_, text);
    } catch (...) {
        prompter().message(QStringLiteral("Hata oluştu"));
    }
}

void TF_EkStok::btn_SilClick()
{
    if (dm_.Q_EkMenu->isEmpty())
        return;
    if (!prompter().question(QStringLiteral("Silinecek! Onaylıyor musunuz?")))
        return;
    // SN is read before deleteExtra because afterwards the current row is another record. Removing
    // it from ticked_ keeps the set from holding an SN that is no longer in the list.
    const int sn = dm_.Q_EkMenu->field("SN").asInteger();
    sv::tables::deleteExtra(dm_);
    ticked_.remove(sn);
}

void TF_EkStok::done(int result)
{
    // done is the common path for accept and reject, so any pending edit is dropped and the list
    // closed whichever way the window ends.
    dm_.Q_EkMenu->cancel();
    dm_.Q_EkMenu->close();
    QDialog::done(result);
}
