/*
 * Builds the inventory report dialog, where a three-way option chooses which stock rows the
 * dialog's own query reads. prepare rebuilds the query's SQL for that option, fetches every row
 * and binds the query to the shared report. Print asks for ordered rows and design does not. The
 * destructor unbinds the report so it never points at the query that this dialog owns.
 */
#include "u_r_Stok.h"

#include "platform/ui/guard.h"
#include "platform/ui/reportbuttons.h"
#include "windowkit/reporting.h"

#include <QVBoxLayout>

using sv::ui::guarded;

TrStok::TrStok(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("rStok"));
    setWindowTitle(QStringLiteral("Stok Envanter Raporu"));
    // Parented to the dialog and destroyed with it, which is why the destructor unbinds the
    // report.
    query_ = new sv::ds::Dataset(QStringLiteral("qryEnvanter"), sv::ds::Kind::Query, dm_.IBTransaction1, this);

    auto* root = new QVBoxLayout(this);
    rg_Opsiyon = new sv::ui::RadioGroup(QStringLiteral("Envanter Opsiyon"),
                                        {QStringLiteral("Stokta Olan"), QStringLiteral("Stokta Olmayan"),
                                         QStringLiteral("Tümü")},
                                        1, this);
    rg_Opsiyon->setObjectName(QStringLiteral("rg_Opsiyon"));
    // The dialog starts on the All option.
    rg_Opsiyon->setItemIndex(int(sv::stock::InventoryOption::All));
    root->addWidget(rg_Opsiyon);
    const sv::ui::ReportButtons buttons = sv::ui::addReportButtons(this, root);
    btn_Yazdir = buttons.btn_Yazdir;
    btn_Dizayn = buttons.btn_Dizayn;
    btn_Cikis = buttons.btn_Cikis;
    resize(380, 240);
    connect(btn_Yazdir, &QPushButton::clicked, this, guarded(this, &TrStok::btn_YazdirClick));
    connect(btn_Dizayn, &QPushButton::clicked, this, guarded(this, &TrStok::btn_DizaynClick));
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::reject);
}

TrStok::~TrStok()
{
    dm_.Report.bind(nullptr);  // the slot never outlives the query
}

void TrStok::prepare(bool ordered)
{
    const int chosen = rg_Opsiyon->itemIndex();
    // No selection (-1) falls back to All. Any other index is cast directly, so the radio items
    // must stay in the enum's order.
    const auto option = chosen < 0 ? sv::stock::InventoryOption::All : sv::stock::InventoryOption(chosen);
    query_->close();
    query_->setSql(sv::stock::inventorySql(option, ordered));
    query_->open();
    // All rows are fetched before binding, so the report sees the complete result.
    query_->fetchAll();
    dm_.Report.bind(query_);
}

void TrStok::btn_YazdirClick()
{
    prepare(true);
    sv::windowkit::previewReport(dm_, sv::stock::kInventoryTemplate, this);
}

void TrStok::btn_DizaynClick()
{
    prepare(false);
    sv::windowkit::designReport(dm_, sv::stock::kInventoryTemplate, this);
}
