/*
 * Shows this workstation's settings on five tabs. The constructor opens T_Dokunmatik and T_Ayar
 * only if they are closed. Small helpers then create each control, name it after its column and
 * bind it to one of those two rows; at the end only T_Ayar is put into edit. The "İstasyonlar" tab
 * is not bound. loadStations fills its two grids from sv::admin, a change of selection fills the
 * form through istasyonSecildi, and each add, change, delete or group choice writes to the
 * database at once and then reloads. Button1Click stores both rows and accepts.
 */
#include "u_L_Ayarlar.h"

#include "colorbinding.h"
#include "printerbinding.h"
#include "stationdefs.h"
#include "tables/stations.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QVBoxLayout>

using sv::ui::guarded;

namespace {

// Null means the system's list. Only the pointer is kept, so a test's list must outlive every
// TL_Ayarlar built while it is set.
const QStringList* printerOverride = nullptr;

QStringList installedPrinters()
{
    // Returns a copy, so the window keeps its own list even after the override changes.
    return printerOverride ? *printerOverride : QPrinterInfo::availablePrinterNames();
}

// A control named after the column it edits.
template <class W>
W* named(QWidget* parent, const char* column)
{
    // Naming each control after its column lets it be found later by that column name.
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(column));
    return w;
}

}  // namespace

void TL_Ayarlar::setPrinterListForTests(const QStringList* printers)
{
    // Passing nullptr switches back to the printers installed on the system.
    printerOverride = printers;
}

TL_Ayarlar::TL_Ayarlar(sv::data::Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    using namespace sv::ui;
    setObjectName(QStringLiteral("L_Ayarlar"));
    setWindowTitle(QStringLiteral("Genel Ayarlar"));
    resize(466, 510);
    // Set on the dialog, this font passes to every child widget that has no font of its own.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    // 1. the two rows (open ones stay as they are)
    if (!dm_.T_Dokunmatik->isActive())
        dm_.T_Dokunmatik->open();
    // An active row is not reopened, so edits left pending by an earlier "Çıkış" still show here.
    if (!dm_.T_Ayar->isActive())
        dm_.T_Ayar->open();
    sv::ds::Dataset* dok = dm_.T_Dokunmatik;
    sv::ds::Dataset* ayar = dm_.T_Ayar;

    // Returns the binding, so a caller can limit the length afterwards, as the "MOBIL_IP" row
    // does.
    auto edit = [this](QFormLayout* form, const QString& label, sv::ds::Dataset* ds, const char* column) {
        auto* e = named<QLineEdit>(this, column);
        form->addRow(label, e);
        return new EditBinding(e, ds, QLatin1String(column));
    };
    // Colour buttons are off auto-default, so Enter in a text field does not open one of them.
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
    // The group box has no parent at first; it is reparented to the tab when it is added to
    // touchGrid, which sits on that widget. The form is handed back through the reference.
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
    // On the touch tab, but bound to T_Ayar rather than T_Dokunmatik.
    edit(quantity, QStringLiteral("Miktar Format : "), ayar, "MIKTAR_STRING");
    auto* touchGrid = new QGridLayout(touch);
    // "Masa" spans both rows of column 0, beside "Grubu" above "Menü"; the quantity format runs
    // underneath, across both columns.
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
    // The only option on this tab bound to T_Dokunmatik; the rest go to T_Ayar.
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
    // Read once per opening, so a printer installed later appears only when the window is opened
    // again. printers_ also feeds the station printer combo box.
    const QStringList printers = installedPrinters();
    printers_ = printers;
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
        // The kind uses the column with "_TURU" appended: for example, "YAZICI_1" gives
        // "YAZICI_1_TURU" on a widget named "YAZICI_1_Dil".
        new sv::admin::PrinterKindBinding(kind, ayar, QLatin1String(column) + QStringLiteral("_TURU"));
        printerForm->addRow(QString(), kind);
        // Pointer comparison works here because column is copied from the same array entry. It
        // puts a rule after the first three printers but not after the fourth.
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
    // The server address is capped at 30 characters.
    edit(syncForm, QStringLiteral("Mobil Server IP :"), ayar, "MOBIL_IP")->setMaxLength(30);
    PageControl1->addTab(sync, QStringLiteral("JSON "));

    // Built after printers_ is set at construction, because loading the stations fills YAZICI from
    // it.
    PageControl1->addTab(buildStationsPage(), QStringLiteral("İstasyonlar"));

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
    // Only T_Ayar is put into edit. The row stays in edit while the window is open, and "Çıkış"
    // does not cancel it.
    dm_.T_Ayar->edit();
    PageControl1->setCurrentIndex(0);
}

QWidget* TL_Ayarlar::buildStationsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab_Istasyon"));
    auto* layout = new QVBoxLayout(page);

    // Five read-only columns with one selectable row. The station id is not shown; it is kept in
    // column 0's UserRole.
    grd_Istasyon = new QTableWidget(0, 5, page);
    grd_Istasyon->setObjectName(QStringLiteral("grd_Istasyon"));
    grd_Istasyon->setHorizontalHeaderLabels({QStringLiteral("İstasyon"), QStringLiteral("Yazıcı"), QStringLiteral("Ekran"),
                                             QStringLiteral("Uyarı (dk)"), QStringLiteral("Geç (dk)")});
    grd_Istasyon->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_Istasyon->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_Istasyon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Istasyon->verticalHeader()->hide();
    grd_Istasyon->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(grd_Istasyon, 1);

    auto* form = new QFormLayout;
    form->setVerticalSpacing(3);
    ISTASYON = named<QLineEdit>(page, "ISTASYON");
    ISTASYON->setMaxLength(40);
    form->addRow(QStringLiteral("İstasyon Adı :"), ISTASYON);
    YAZICI = named<QComboBox>(page, "YAZICI");
    form->addRow(QStringLiteral("Yazıcı :"), YAZICI);
    EKRAN = named<QCheckBox>(page, "EKRAN");
    EKRAN->setText(QStringLiteral("Mutfak ekranı var"));
    form->addRow(QString(), EKRAN);
    UYARI_DK = named<QSpinBox>(page, "UYARI_DK");
    GEC_DK = named<QSpinBox>(page, "GEC_DK");
    for (QSpinBox* b : {UYARI_DK, GEC_DK})
        b->setRange(1, 999);
    form->addRow(QStringLiteral("Uyarı Süresi (dk) :"), UYARI_DK);
    form->addRow(QStringLiteral("Geç Süresi (dk) :"), GEC_DK);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    btn_IstasyonEkle = new QPushButton(QStringLiteral("Ekle"), page);
    btn_IstasyonEkle->setObjectName(QStringLiteral("btn_IstasyonEkle"));
    btn_IstasyonDegistir = new QPushButton(QStringLiteral("Değiştir"), page);
    btn_IstasyonDegistir->setObjectName(QStringLiteral("btn_IstasyonDegistir"));
    btn_IstasyonSil = new QPushButton(QStringLiteral("Sil"), page);
    btn_IstasyonSil->setObjectName(QStringLiteral("btn_IstasyonSil"));
    for (QPushButton* b : {btn_IstasyonEkle, btn_IstasyonDegistir, btn_IstasyonSil}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    grd_GrubuIstasyon = new QTableWidget(0, 2, page);
    grd_GrubuIstasyon->setObjectName(QStringLiteral("grd_GrubuIstasyon"));
    grd_GrubuIstasyon->setHorizontalHeaderLabels({QStringLiteral("Grubu"), QStringLiteral("İstasyon")});
    grd_GrubuIstasyon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_GrubuIstasyon->verticalHeader()->hide();
    grd_GrubuIstasyon->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grd_GrubuIstasyon, 1);

    connect(grd_Istasyon, &QTableWidget::itemSelectionChanged, this, guarded(this, &TL_Ayarlar::istasyonSecildi));
    connect(btn_IstasyonEkle, &QPushButton::clicked, this, guarded(this, &TL_Ayarlar::istasyonEkle));
    connect(btn_IstasyonDegistir, &QPushButton::clicked, this, guarded(this, &TL_Ayarlar::istasyonDegistir));
    connect(btn_IstasyonSil, &QPushButton::clicked, this, guarded(this, &TL_Ayarlar::istasyonSil));
    // Starts on the kitchen station when it is listed, and otherwise on the first row.
    loadStations(sv::tables::kKitchenStation);
    return page;
}

void TL_Ayarlar::loadStations(int selectId)
{
    const std::vector<sv::admin::StationDef> list = sv::admin::stations(dm_);
    // Blocks itemSelectionChanged for the whole function, including selectRow. That is why
    // istasyonSecildi is called directly, once, after the rows are rebuilt.
    const QSignalBlocker quiet(grd_Istasyon);
    grd_Istasyon->setRowCount(int(list.size()));
    // Example: with ids 1, 3 and 5, a selectId of 3 gives row 1 and a selectId of 9 gives row 0.
    // An empty list selects nothing, and the form falls back to id 0.
    int selectRow = list.empty() ? -1 : 0;
    for (int r = 0; r < int(list.size()); ++r) {
        const sv::admin::StationDef& s = list[size_t(r)];
        const QStringList cells{s.name, s.printer, s.display ? QStringLiteral("Evet") : QStringLiteral("Hayır"),
                                QString::number(s.warningMinutes), QString::number(s.lateMinutes)};
        for (int c = 0; c < cells.size(); ++c)
            grd_Istasyon->setItem(r, c, new QTableWidgetItem(cells[c]));
        // selectedStation reads the id back from here.
        grd_Istasyon->item(r, 0)->setData(Qt::UserRole, s.id);
        if (s.id == selectId)
            selectRow = r;
    }
    if (selectRow >= 0)
        grd_Istasyon->selectRow(selectRow);
    istasyonSecildi();

    const std::vector<sv::admin::GroupStation> groups = sv::admin::groupStations(dm_);
    grd_GrubuIstasyon->setRowCount(int(groups.size()));
    for (int r = 0; r < int(groups.size()); ++r) {
        const sv::admin::GroupStation& g = groups[size_t(r)];
        grd_GrubuIstasyon->setItem(r, 0, new QTableWidgetItem(g.group));
        // Each group gets its own combo box listing every station, with the station id as item
        // data.
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("cmb_Grubu_%1").arg(g.groupId));
        for (const sv::admin::StationDef& s : list)
            combo->addItem(s.name, s.id);
        // If the group's station is not in the list, findData returns -1 and the combo box shows
        // no selection.
        combo->setCurrentIndex(combo->findData(g.stationId));
        // activated fires only on a user choice, not on the setCurrentIndex above, so filling the
        // grid writes nothing. The lambda keeps the group id and its combo box.
        connect(combo, &QComboBox::activated, this,
                guarded([this, id = g.groupId, combo] { grubuIstasyonDegisti(id, combo); }));
        grd_GrubuIstasyon->setCellWidget(r, 1, combo);
    }
}

int TL_Ayarlar::selectedStation() const
{
    // currentRow can stay set after the selection is cleared, so the row must also be selected.
    // Otherwise the result is 0, which means no station.
    const int row = grd_Istasyon->currentRow();
    const QTableWidgetItem* item = row >= 0 && grd_Istasyon->selectionModel()->isRowSelected(row, QModelIndex())
                                       ? grd_Istasyon->item(row, 0)
                                       : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void TL_Ayarlar::istasyonSecildi()
{
    const int id = selectedStation();
    sv::admin::StationDef shown;
    // The form is filled from a fresh read of the database, not from the grid cells. With no
    // match, shown stays default-constructed.
    for (const sv::admin::StationDef& s : sv::admin::stations(dm_))
        if (s.id == id)
            shown = s;
    ISTASYON->setText(shown.name);
    YAZICI->clear();
    // The empty first entry stands for no printer.
    YAZICI->addItem(QString());
    YAZICI->addItems(printers_);
    // Keeps the stored name selectable, so "Değiştir" writes it back unchanged instead of an empty
    // one.
    if (!shown.printer.isEmpty() && YAZICI->findText(shown.printer) < 0)
        YAZICI->addItem(shown.printer);  // no longer installed here: shown as stored
    // If the name is not found, findText returns -1 and qMax turns it into 0, the empty entry.
    YAZICI->setCurrentIndex(qMax(0, YAZICI->findText(shown.printer)));
    EKRAN->setChecked(shown.display);
    UYARI_DK->setValue(shown.warningMinutes);
    GEC_DK->setValue(shown.lateMinutes);
    btn_IstasyonDegistir->setEnabled(id != 0);
    // The kitchen station can be changed but not deleted.
    btn_IstasyonSil->setEnabled(id != 0 && id != sv::tables::kKitchenStation);
}

namespace {

sv::admin::StationDef typedStation(const TL_Ayarlar& w, int id)
{
    sv::admin::StationDef s;
    s.id = id;
    s.name = w.ISTASYON->text();
    // The combo box's text is taken as is, so the empty entry stores an empty printer.
    s.printer = w.YAZICI->currentText();
    s.display = w.EKRAN->isChecked();
    s.warningMinutes = w.UYARI_DK->value();
    s.lateMinutes = w.GEC_DK->value();
    return s;
}

}  // namespace

void TL_Ayarlar::istasyonEkle()
{
    // Whatever addStation returns is used as the row to select after the reload.
    loadStations(sv::admin::addStation(dm_, typedStation(*this, 0)));
}

void TL_Ayarlar::istasyonDegistir()
{
    const int id = selectedStation();
    if (id == 0)
        return;
    sv::admin::updateStation(dm_, typedStation(*this, id));
    loadStations(id);
}

void TL_Ayarlar::istasyonSil()
{
    const int id = selectedStation();
    if (id == 0)
        return;
    // Nothing is deleted unless the user confirms.
    if (!sv::ui::prompter().question(sv::admin::kDeleteStationQuestion))
        return;
    // If the delete fails, the grid is reloaded on the same station, and the exception then leaves
    // this method unchanged.
    try {
        sv::admin::deleteStation(dm_, id);
    } catch (...) {
        loadStations(id);  // what the database has now, then the message
        throw;
    }
    // After a successful delete, the selection moves to the kitchen station.
    loadStations(sv::tables::kKitchenStation);
}

void TL_Ayarlar::grubuIstasyonDegisti(int groupId, QComboBox* combo)
{
    try {
        // Written at once, with the id carried by the chosen item.
        sv::admin::setGroupStation(dm_, groupId, combo->currentData().toInt());
    } catch (...) {
        // Reloading resets every group combo box to its stored station and keeps the current
        // station selected.
        loadStations(selectedStation());  // shows the group's station as stored
        throw;
    }
}

void TL_Ayarlar::Button1Click()
{
    // Stores the touch panel row first, then the settings row, and then closes.
    dm_.storeTouchSettings();
    dm_.storeSettings();
    accept();
}
