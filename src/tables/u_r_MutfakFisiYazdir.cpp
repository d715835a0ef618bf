#include "u_r_MutfakFisiYazdir.h"

#include "kitchen.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/ui/guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QVBoxLayout>

namespace {

class TicketColumns : public QIdentityProxyModel {
public:
    TicketColumns(sv::ds::Dataset& lines, QObject* parent) : QIdentityProxyModel(parent), ds_(lines)
    {
        setSourceModel(lines.model());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (section == ds_.fieldIndex(QStringLiteral("YAZDIR_KALAN")))
                return QStringLiteral("MIKTAR");
            if (section == ds_.fieldIndex(QStringLiteral("YAZDIRMA_DURUM")))
                return QStringLiteral("PRINT");
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    sv::ds::Dataset& ds_;
};

}  // namespace

Tr_MutfakFisiYazdir::Tr_MutfakFisiYazdir(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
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

    // The lines' quantities to send are kept by the database; the grid only shows them.
    cxGrid1 = new QTableView;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(new TicketColumns(*dm_.Q_Stok_Hareket, this));
    const QStringList names = dm_.Q_Stok_Hareket->fieldNames();
    const QStringList shown = {QStringLiteral("STOK_ADI"), QStringLiteral("YAZDIR_KALAN"), QStringLiteral("YAZDIRMA_DURUM")};
    for (int c = 0; c < names.size(); ++c)
        cxGrid1->setColumnHidden(c, !shown.contains(names[c]));
    QHeaderView* header = cxGrid1->horizontalHeader();
    for (int i = 0; i < shown.size(); ++i)
        if (names.contains(shown[i]))
            header->moveSection(header->visualIndex(int(names.indexOf(shown[i]))), i);
    if (names.contains(shown[0]))
        cxGrid1->setColumnWidth(int(names.indexOf(shown[0])), 260);
    header->setStretchLastSection(true);
    cxGrid1->verticalHeader()->setDefaultSectionSize(40);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    cxGrid1->setModel(nullptr);
}

void Tr_MutfakFisiYazdir::btn_YazdirClick()
{
    sv::tables::printKitchenTicket(dm_);  // throws on a failed print: nothing marked, window stays
    accept();
}
