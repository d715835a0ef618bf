/*
 * Shows the stock movements of the product on which dm_.Q_Stok stands. The product's code, name
 * and inventory appear in bound labels above a grid over dm_.qryStokHareket. The constructor
 * builds the header, grid and buttons, then closes and reopens the movement query so it reads
 * afresh, binds the grid and restores its stored layout. The destructor closes the query again.
 * Print and design both bind Q_Stok and the movements to the report before opening the movement
 * template.
 */
#include "u_L_StokHareket.h"

#include "documents.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "windowkit/reporting.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;

TL_StokHareket::TL_StokHareket(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("L_StokHareket"));
    setWindowTitle(QStringLiteral("Stok Hareket "));
    resize(1000, 600);

    // value makes a bold, named label parented to the dialog; the bindings below fill the three
    // data labels from fields of Q_Stok.
    auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return l;
    };
    lbl_StokKodu = value("lbl_StokKodu");
    lbl_StokAdi = value("lbl_StokAdi");
    lbl_Envanter = value("lbl_Envanter");
    new sv::ui::LabelBinding(lbl_StokKodu, dm_.Q_Stok, QStringLiteral("STOK_KODU"));
    new sv::ui::LabelBinding(lbl_StokAdi, dm_.Q_Stok, QStringLiteral("STOK_ADI"));
    new sv::ui::LabelBinding(lbl_Envanter, dm_.Q_Stok, QStringLiteral("ENVANTER"));
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Stok Kodu"), this), 0, 0);
    head->addWidget(lbl_StokKodu, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Stok Adı"), this), 1, 0);
    head->addWidget(lbl_StokAdi, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Envanter"), this), 2, 0);
    head->addWidget(lbl_Envanter, 2, 1);
    head->setColumnStretch(1, 1);

    // Quantities get their own mask, and amounts use the shared money mask.
    const QString amount = sv::text::kMoneyMask, quantity = QStringLiteral("###,###,##0.##");
    // The two quantity fields are captioned GIRIS (MIKTAR_2) and CIKIS (MIKTAR), so incoming and
    // outgoing amounts sit in separate columns.
    QList<sv::ui::GridColumn> columns{{"SN", {}, 70},
                                      {"TARIH", {}, 130, "dd.MM.yyyy HH:mm"},
                                      {"MIKTAR_2", QStringLiteral("GIRIS"), 80, quantity},
                                      {"MIKTAR", QStringLiteral("CIKIS"), 80, quantity},
                                      {"SATIS_FIYATI", QStringLiteral("FIYAT"), 90, amount},
                                      {"TUTAR", {}, 90, amount},
                                      {"ISKONTO", {}, 70, amount},
                                      {"ISKONTO_TUTAR", {}, 90, amount},
                                      {"ARA_TUTAR", {}, 90, amount},
                                      {"ACIKLAMA", {}, 150},
                                      {"MASA_ID", {}, 70},
                                      {"STOK_ID", {}, 70},
                                      {"ACIK_KAPALI", {}, 80},
                                      {"IPTAL_ID", {}, 70},
                                      {"FATURA_ID", {}, 80},
                                      {"STOK_ADI", {}, 180}};
    // The remaining fields of the dataset are listed too, each with width 0 and false as the fifth
    // value, while the columns above keep the default for it.
    for (const char* c : {"DEGISEN_MIKTAR_ACIKLAMA", "ADISYON_ID", "E_KULLANICI", "I_KULLANICI", "S_KULLANICI",
                          "S_TARIH", "I_GARSON", "MUTFAK_ACIKLAMA", "EK_MENU", "YAZDIR_KALAN", "YAZDIR_CIKAN",
                          "SN_TUT", "GARSON", "GARSON_ID", "GRUBU_ID", "GRUBU", "MASA_D", "HABERLESME_ID",
                          "DEGISEN_KAYIT_ID", "YAZDIRMA_DURUM", "TURU", "TURU_ID", "SILME_ID", "KAYIT_ID", "FIS_NO",
                          "STOK_KODU", "BIRIM", "PARCA_ADISYON_MIKTAR"})
        columns.append({QLatin1String(c), {}, 0, {}, false});
    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_StokHareket"));
    cxGrid1DBTableView1->setColumns(columns);
    // The row style captures the dataset pointer, not the dialog, and reads the query's current
    // rows each time a row is drawn.
    sv::ds::Dataset* moves = dm_.qryStokHareket;
    cxGrid1DBTableView1->setRowStyle([moves](int row) {
        sv::ui::DataGrid::RowStyle style;
        // The field index is looked up by name for each row. IPTAL_ID 2 draws the row in red; null
        // or any other value, for example 1, keeps the default colour.
        const QVariant iptal = moves->value(row, moves->fieldIndex(QStringLiteral("IPTAL_ID")));
        if (!iptal.isNull() && iptal.toInt() == 2)
            style.foreground = Qt::red;
        return style;
    });

    PopupMenu1 = sv::ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());

    btn_Dizayn = sv::ui::cardButton(this, "btn_Dizayn", QStringLiteral("Dizayn"));
    btn_Yazdir = sv::ui::cardButton(this, "btn_Yazdir", QStringLiteral("Yazdır"));
    btn_Cikis = sv::ui::cardButton(this, "btn_Cikis", QStringLiteral("Çıkıs"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btn_Dizayn);
    bottom->addStretch(1);
    bottom->addWidget(btn_Yazdir);
    bottom->addWidget(btn_Cikis);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addLayout(bottom);

    // On create: the movements of the current product, the stored layout.
    moves->close();
    moves->open();
    cxGrid1DBTableView1->setDataset(moves);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());

    connect(btn_Yazdir, &QPushButton::clicked, this, guarded(this, &TL_StokHareket::btn_YazdirClick));
    connect(btn_Dizayn, &QPushButton::clicked, this, guarded(this, &TL_StokHareket::btn_DizaynClick));
    // Exit closes without a guard, and the destructor then closes the movement query.
    connect(btn_Cikis, &QPushButton::clicked, this, &QDialog::close);
}

// The shared query is left closed here, and the next window reopens it as this constructor does.
TL_StokHareket::~TL_StokHareket()
{
    sv::ui::runGuarded([this] { dm_.qryStokHareket->close(); });
}

void TL_StokHareket::btn_YazdirClick()
{
    // Q_Stok and the movements are bound in this order, and design makes the same binding, so
    // preview and designer work on the same data.
    dm_.Report.bind(dm_.Q_Stok, dm_.qryStokHareket);
    sv::windowkit::previewReport(dm_, sv::stock::kMovementTemplate, this);
}

void TL_StokHareket::btn_DizaynClick()
{
    dm_.Report.bind(dm_.Q_Stok, dm_.qryStokHareket);
    sv::windowkit::designReport(dm_, sv::stock::kMovementTemplate, this);
}
