#include "u_L_Ayarlar.h"

#include "colorbinding.h"
#include "printerbinding.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QVBoxLayout>

using sv::ui::guarded;

namespace {

const QStringList* printerOverride = nullptr;

QStringList installedPrinters()
{
    return printerOverride ? *printerOverride : QPrinterInfo::availablePrinterNames();
}

// A control named after the column it edits.
template <class W>
W* named(QWidget* parent, const char* column)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(column));
    return w;
}

}  // namespace

void TL_Ayarlar::setPrinterListForTests(const QStringList* printers)
{
    printerOverride = printers;
}

TL_Ayarlar::TL_Ayarlar(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    using namespace sv::ui;
    setObjectName(QStringLiteral("L_Ayarlar"));
    setWindowTitle(QStringLiteral("Genel Ayarlar"));
    resize(466, 510);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    // 1. the two rows (open ones stay as they are)
    if (!dm_.T_Dokunmatik->isActive())
        dm_.T_Dokunmatik->open();
    if (!dm_.T_Ayar->isActive())
        dm_.T_Ayar->open();
    sv::ds::Dataset* dok = dm_.T_Dokunmatik;
    sv::ds::Dataset* ayar = dm_.T_Ayar;

    auto edit = [this](QFormLayout* form, const QString& label, sv::ds::Dataset* ds, const char* column) {
        auto* e = named<QLineEdit>(this, column);
        form->addRow(label, e);
        return new EditBinding(e, ds, QLatin1String(column));
    };
    auto colour = [this](QFormLayout* form, const QString& label, sv::ds::Dataset* ds, const char* column) {
        auto* b = named<QPushButton>(this, column);
        b->setAutoDefault(false);
        new sv::admin::ColorBinding(b, ds, QLatin1String(column));
        form->addRow(label, b);
    };
    auto check = [this](QLayout* layout, const QString& caption, sv::ds::Dataset* ds, const char* column) {
        auto* c = named<QCheckBox>(this, column);
        c->setText(caption);
        new CheckBinding(c, ds, QLatin1String(column));
        layout->addWidget(c);
        return c;
    };
    auto group = [](const QString& title, QFormLayout*& form) {
        auto* g = new QGroupBox(title);
        form = new QFormLayout(g);
        form->setContentsMargins(6, 4, 6, 4);
        form->setVerticalSpacing(3);
        return g;
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // --- "Dokunmatik"
    auto* touch = new QWidget;
    touch->setObjectName(QStringLiteral("tab_Dokunmatik"));
    QFormLayout *masa, *grubu, *menu;
    QGroupBox* gMasa = group(QStringLiteral("Masa"), masa);
    edit(masa, QStringLiteral("W : "), dok, "MASA_W");
    edit(masa, QStringLiteral("H : "), dok, "MASA_H");
    edit(masa, QStringLiteral("Font Size :"), dok, "MASA_FONT_SIZE");
    edit(masa, QStringLiteral("Fiyat Format : "), dok, "MASA_STRING");
    colour(masa, QStringLiteral("Font Renk :"), dok, "MASA_FONT_RENK");
    colour(masa, QStringLiteral("Açık Renk :"), dok, "MASA_ACIK_RENK");
    colour(masa, QStringLiteral("Kapalı Renk :"), dok, "MASA_KAPALI_RENK");
    check(masa, QStringLiteral("Font Bold"), dok, "MASA_BOLD");
    check(masa, QStringLiteral("Süre Göster"), dok, "MASA_ZAMANLAYICI");
    QGroupBox* gGrubu = group(QStringLiteral("Grubu"), grubu);
    edit(grubu, QStringLiteral("W : "), dok, "GRUBU_W");
    edit(grubu, QStringLiteral("H : "), dok, "GRUBU_H");
    edit(grubu, QStringLiteral("Font Size :"), dok, "GRUBU_FONT_SIZE");
    colour(grubu, QStringLiteral("Font Renk :"), dok, "GRUBU_FONT_RENK");
    colour(grubu, QStringLiteral("Renk :"), dok, "GRUBU_RENK");
    check(grubu, QStringLiteral("Font Bold"), dok, "GRUBU_BOLD");
    QGroupBox* gMenu = group(QStringLiteral("Menü"), menu);
    edit(menu, QStringLiteral("W : "), dok, "STOK_W");
    edit(menu, QStringLiteral("H : "), dok, "STOK_H");
    edit(menu, QStringLiteral("Font Size :"), dok, "STOK_FONT_SIZE");
    colour(menu, QStringLiteral("Font Renk :"), dok, "STOK_FONT_RENK");
    colour(menu, QStringLiteral("Renk :"), dok, "STOK_RENK");
    check(menu, QStringLiteral("Font Bold"), dok, "STOK_BOLD");
    check(menu, QStringLiteral("Fiyat Göster"), dok, "STOK_FIYAT_OPSIYON");
    edit(menu, QStringLiteral("Fiyat Format : "), dok, "STOK_STRING");
    auto* quantity = new QFormLayout;
    edit(quantity, QStringLiteral("Miktar Format : "), ayar, "MIKTAR_STRING");
    auto* touchGrid = new QGridLayout(touch);
    touchGrid->addWidget(gMasa, 0, 0, 2, 1);
    touchGrid->addWidget(gGrubu, 0, 1);
    touchGrid->addWidget(gMenu, 1, 1);
    touchGrid->addLayout(quantity, 2, 0, 1, 2);
    touchGrid->setRowStretch(3, 1);
    PageControl1->addTab(touch, QStringLiteral("Dokunmatik"));

    // --- "Genel"
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("tab_Genel"));
    auto* generalList = new QVBoxLayout(general);
    check(generalList, QStringLiteral("Stokları grupla"), ayar, "STOK_GRUPLAMA");
    check(generalList, QStringLiteral("Numaratör aç"), ayar, "NUMARATOR_AC");
    check(generalList, QStringLiteral("Adisyon kapanış güncel tarih saat olsun"), ayar, "ADISYON_KAPANIS_TARIH");
    check(generalList, QStringLiteral("Stok aramada karakter içerir"), ayar, "STOK_ARAMA_OPSIYON");
    check(generalList, QStringLiteral("Sıralama özelleştir"), dok, "SIRALAMA_OZELLESTIR");
    check(generalList, QStringLiteral("Stok büyük harf"), ayar, "STOK_CASE");
    check(generalList, QStringLiteral("Cari büyük harf"), ayar, "CARI_CASE");
    check(generalList, QStringLiteral("Grubu büyük harf"), ayar, "GRUBU_CASE");
    check(generalList, QStringLiteral("Adisyon panelini her zaman sıfırla"), ayar, "PANEL_ACILIS_OPSIYON");
    check(generalList, QStringLiteral("Garson seçimi zorunlu"), ayar, "GARSON_OPSIYON");
    generalList->addStretch(1);
    PageControl1->addTab(general, QStringLiteral("Genel"));

    // --- "Yazıcı": a choice among the printers installed on this computer, in the system's order
    auto* printing = new QWidget;
    printing->setObjectName(QStringLiteral("tab_Yazici"));
    // each with how it is spoken to: a page printer, or a thermal one in ESC/POS
    auto* printerForm = new QFormLayout(printing);
    printerForm->setVerticalSpacing(3);
    const QStringList printers = installedPrinters();
    const std::pair<const char*, const char*> printerRows[] = {{"Adisyon Fiş Yazıcı : ", "YAZICI_1"},
                                                               {"Mutfak Fiş Yazıcı : ", "YAZICI_2"},
                                                               {"Paket Fiş Yazıcı : ", "YAZICI_3"},
                                                               {"Veresiye Fiş Yazıcı :", "YAZICI_4"}};
    for (const auto& [label, column] : printerRows) {
        auto* combo = named<QComboBox>(this, column);
        combo->setEditable(false);
        new ComboBinding(combo, ayar, QLatin1String(column), printers);
        printerForm->addRow(QString::fromUtf8(label), combo);
        auto* kind = new QWidget;
        kind->setObjectName(QLatin1String(column) + QStringLiteral("_Dil"));
        new sv::admin::PrinterKindBinding(kind, ayar, QLatin1String(column) + QStringLiteral("_TURU"));
        printerForm->addRow(QString(), kind);
        if (column != printerRows[3].second) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            printerForm->addRow(rule);
        }
    }
    PageControl1->addTab(printing, QStringLiteral("Yazıcı"));

    // --- "JSON "
    auto* sync = new QWidget;
    sync->setObjectName(QStringLiteral("tab_JSON"));
    auto* syncForm = new QFormLayout(sync);
    auto* tcp = named<QCheckBox>(this, "TCP_ID");
    tcp->setText(QStringLiteral("Tcp Ip haberleşmesini etkinleştir"));
    new CheckBinding(tcp, ayar, QStringLiteral("TCP_ID"));
    syncForm->addRow(tcp);
    edit(syncForm, QStringLiteral("Haberbeşme Süresi (Sn) : "), ayar, "TCP_ID_SURE");
    edit(syncForm, QStringLiteral("Mobil Server IP :"), ayar, "MOBIL_IP")->setMaxLength(30);
    PageControl1->addTab(sync, QStringLiteral("JSON "));

    Button1 = new QPushButton(QStringLiteral("Kaydet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Çıkış"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumSize(90, 30);
    }
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* bottom = new QHBoxLayout(panel);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(panel);

    connect(Button1, &QPushButton::clicked, this, guarded(this, &TL_Ayarlar::Button1Click));
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);

    // 2.–5.
    Button1->setFocus();
    dm_.T_Ayar->edit();
    PageControl1->setCurrentIndex(0);
}

void TL_Ayarlar::Button1Click()
{
    dm_.T_Dokunmatik->edit();
    dm_.T_Dokunmatik->post();
    dm_.T_Ayar->edit();
    dm_.T_Ayar->post();
    dm_.commitSettings();
    accept();
}
