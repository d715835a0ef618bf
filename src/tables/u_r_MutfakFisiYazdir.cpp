/*
 * Shows the check's lines from the data module's Q_Stok_Hareket dataset in a grid of three columns
 * and sends the kitchen ticket from them. TicketColumns sits between the grid and the dataset's
 * model: it passes rows and fields through unchanged, marks a cell editable only where the line
 * rules allow its field, writes an edit back through the dataset and the line store, and renames
 * two headers. The constructor builds the buttons and the grid, and Yazdır prints and then closes
 * the dialog with accept.
 */
#include "u_r_MutfakFisiYazdir.h"
#include "platform/ui/placement.h"

#include "kitchen.h"
#include "lineops.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/ui/guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QVBoxLayout>

namespace {

// The lines as the ticket window shows them; a cell the line rules allow is edited in place and
// stored like any change of the line.
class TicketColumns : public QIdentityProxyModel {
public:
    TicketColumns(sv::data::Tdm& dm, QObject* parent) : QIdentityProxyModel(parent), dm_(dm), ds_(*dm.Q_Stok_Hareket)
    {
        // An identity proxy keeps the source's indices, so a proxy row is the dataset row and a
        // proxy column is the dataset field at that position.
        setSourceModel(ds_.model());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        // Editability is decided by field name. A column past the end of fieldNames() yields an
        // empty name, which is passed to the line rules unchanged.
        if (index.isValid() && sv::tables::lineColumnEditable(dm_, ds_.fieldNames().value(index.column())))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Going through flags() here means a cell the line rules refuse cannot be written even by
        // code that skips the view's edit triggers.
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        return sv::ui::runGuarded([&] {
            // The dataset is moved to the edited row first, so that edit() and field() act on that
            // line.
            if (ds_.currentRow() != index.row())
                ds_.moveTo(index.row());
            ds_.edit();
            // Clearing a cell stores a null value rather than an empty string; a value of 3 typed
            // in PRINT is stored as given.
            ds_.field(index.column()).setValue(value.toString().isEmpty() ? QVariant() : value);
            sv::tables::storeLineEdit(dm_);
        });
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the display text of two horizontal headers changes: YAZDIR_KALAN is shown as MIKTAR
        // and YAZDIRMA_DURUM as PRINT. All other headers and roles come from the source.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (section == ds_.fieldIndex(QStringLiteral("YAZDIR_KALAN")))
                return QStringLiteral("MIKTAR");
            if (section == ds_.fieldIndex(QStringLiteral("YAZDIRMA_DURUM")))
                return QStringLiteral("PRINT");
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    sv::data::Tdm& dm_;
    sv::ds::Dataset& ds_;
};

}  // namespace

Tr_MutfakFisiYazdir::Tr_MutfakFisiYazdir(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    sv::ui::centreOnDesktop(this);
    setObjectName(QStringLiteral("r_MutfakFisiYazdir"));
    setWindowTitle(QStringLiteral("Mutfak Fişi Yazdırma"));
    setStyleSheet(QStringLiteral("QDialog { background: #e9edf1; }"));
    resize(560, 560);

    btn_Yazdir = new sv::ui::TouchButton(QStringLiteral("Yazdır"), this);
    btn_Yazdir->setObjectName(QStringLiteral("btn_Yazdir"));
    btn_Yazdir->setBackgroundColor(QColor(0x2e, 0x7d, 0x32));
    btn_Cikis = new sv::ui::TouchButton(QStringLiteral("Çıkış"), this);
    btn_Cikis->setObjectName(QStringLiteral("btn_Cikis"));
    btn_Cikis->setBackgroundColor(QColor(0xc6, 0x28, 0x28));
    auto* bar = new QHBoxLayout;
    for (sv::ui::TouchButton* b : {btn_Yazdir, btn_Cikis}) {
        b->setMinimumSize(150, 60);
        b->setFontPointSize(16);
        b->setBold(true);
        bar->addWidget(b);
    }
    bar->addStretch();

    // The quantities to send are kept by the database; what is printed (PRINT) is typed in place.
    cxGrid1 = new QTableView;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(new TicketColumns(dm_, this));
    // Columns are matched by field name, so every field outside `shown` is hidden whatever its
    // position in the dataset.
    const QStringList names = dm_.Q_Stok_Hareket->fieldNames();
    const QStringList shown = {QStringLiteral("STOK_ADI"), QStringLiteral("YAZDIR_KALAN"), QStringLiteral("YAZDIRMA_DURUM")};
    for (int c = 0; c < names.size(); ++c)
        cxGrid1->setColumnHidden(c, !shown.contains(names[c]));
    QHeaderView* header = cxGrid1->horizontalHeader();
    // Each shown field is moved to visual position i, giving STOK_ADI, YAZDIR_KALAN and
    // YAZDIRMA_DURUM from left to right. A field the dataset lacks is skipped.
    for (int i = 0; i < shown.size(); ++i)
        if (names.contains(shown[i]))
            header->moveSection(header->visualIndex(int(names.indexOf(shown[i]))), i);
    if (names.contains(shown[0]))
        cxGrid1->setColumnWidth(int(names.indexOf(shown[0])), 260);
    header->setStretchLastSection(true);
    cxGrid1->verticalHeader()->setDefaultSectionSize(40);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With AnyKeyPressed, typing on a selected editable cell starts editing it without a double
    // click.
    cxGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->setStyleSheet(QStringLiteral("font-size: 17px;"));

    connect(btn_Yazdir, &QPushButton::clicked, this, sv::ui::guarded(this, &Tr_MutfakFisiYazdir::btn_YazdirClick));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1, 1);
}

Tr_MutfakFisiYazdir::~Tr_MutfakFisiYazdir()
{
    // The grid's model is cleared while the dialog still exists. The proxy is a child of the
    // dialog, not of the grid.
    cxGrid1->setModel(nullptr);
}

void Tr_MutfakFisiYazdir::btn_YazdirClick()
{
    sv::tables::printKitchenTicket(dm_);  // throws on a failed print: nothing marked, window stays
    // accept() runs only after printKitchenTicket returns, so a throw from it leaves the dialog
    // open.
    accept();
}
