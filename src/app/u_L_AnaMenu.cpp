#include "u_L_AnaMenu.h"

#include "session.h"
#include "u_F_Giris.h"
#include "u_F_Yardim.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

using sv::ui::prompter;

namespace {

// A 64 × 64 tool bar icon: a rounded tile with a symbol.
QIcon tileIcon(const QString& glyph, const QColor& colour)
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

}  // namespace

TL_AnaMenu::TL_AnaMenu(const QString& folder, const sv::fb::Credentials& credentials, QWidget* parent)
    : QMainWindow(parent), folder_(folder), credentials_(credentials)
{
    setObjectName(QStringLiteral("L_AnaMenu"));
    F_Wait = new TF_Wait;
    buildWindow();
    openers_[QStringLiteral("TF_Yardim")] = [](TL_AnaMenu& w) {
        TF_Yardim about(&w);
        about.exec();
    };
}

TL_AnaMenu::~TL_AnaMenu()
{
    delete F_Wait;
    degiskenler_.reset();
    work_.reset();
    dm_.reset();
}

void TL_AnaMenu::setOpener(const QString& window, Opener opener)
{
    openers_[window] = std::move(opener);
}

QToolButton* TL_AnaMenu::addButton(const QString& name, const QString& caption, const QString& glyph,
                                   const QColor& colour)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(tileIcon(glyph, colour));
    b->setIconSize(QSize(64, 64));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFixedSize(171, 70);
    b->setAutoRaise(false);
    return b;
}

QAction* TL_AnaMenu::addItem(QMenu* menu, const QString& caption, const QString& window)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QStringLiteral("mnu_") + window);
    menuItems_[window] = a;
    connect(a, &QAction::triggered, this, sv::ui::guarded([this, window] { open(window); }));
    return a;
}

void TL_AnaMenu::buildWindow()
{
    setWindowTitle(QStringLiteral("ServinolaV6.0"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    setStyleSheet(QStringLiteral(
        "QToolButton { font-family: Tahoma, 'DejaVu Sans'; font-size: 13px; font-weight: bold; text-align: left;"
        "  border: 1px solid #b8c4d0; border-radius: 6px; background: #f7f9fb; padding: 2px; }"
        "QToolButton:pressed { background: #dbe5ef; }"
        "QToolButton:disabled { color: #9aa5b1; background: #eceff2; }"
        "QToolButton::menu-indicator { image: none; }"));

    toAdisyon = addButton("toAdisyon", "Adisyon\nPaneli", "▦", QColor(0x2e, 0xa0, 0x43));
    too_Kayitli = addButton("too_Kayitli", "Kayıtlı\nAdisyonlar", "≡", QColor(0x1f, 0x6f, 0xb2));
    too_Kasa = addButton("too_Kasa", "Kasa", "₺", QColor(0xd9, 0x8c, 0x1f));
    too_Banka = addButton("too_Banka", "Banka", "€", QColor(0x6b, 0x4f, 0xbb));
    too_Cari = addButton("too_Cari", "Cari", "☺", QColor(0x17, 0x8f, 0x8f));
    too_Stok = addButton("too_Stok", "Menü\nTanımları", "☰", QColor(0xc0, 0x39, 0x2b));
    too_Rapor = addButton("too_Rapor", "Rapor", "▤", QColor(0x34, 0x49, 0x5e));
    ToolButton3 = addButton("ToolButton3", "Fatura", "⇅", QColor(0x8e, 0x6c, 0x3a));
    too_Parametreler = addButton("too_Parametreler", "Parametreler", "⚙", QColor(0x5d, 0x6d, 0x7e));
    ToolButton2 = addButton("ToolButton2", "Yardım", "?", QColor(0x27, 0x86, 0xc9));
    ToolButton9 = addButton("ToolButton9", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    addItem(PopupMenu1, "Grup Tanımları", "TL_Grubu");
    addItem(PopupMenu1, "Stok Listesi", "TL_Stok");
    PopupMenu1->addSeparator();
    addItem(PopupMenu1, "Fiziksel Stoklar", "TL_FzkStok");

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    addItem(PopupMenu3, "Gün Sonu Analiz", "Tr_GunSonu");
    addItem(PopupMenu3, "Gün Sonu Analiz (Saat)", "Tr_GunSonTime");
    addItem(PopupMenu3, "Satış Analiz (Gruplu)", "Tr_SatisAnaliz");
    addItem(PopupMenu3, "İşletme Analiz (Özet)", "Tr_GelirGider");
    addItem(PopupMenu3, "Garson Analiz", "Tr_Garson");
    addItem(PopupMenu3, "Fiziksel Stok Raporu", "TrStok");
    PopupMenu3->addSeparator();
    addItem(PopupMenu3, "Detaylı Log Raporları [Degisim, iptal, silinen]", "Tr_LOG");

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName("PopupMenu4");
    addItem(PopupMenu4, "[Yeni]-Stok Giriş", "TF_StokGiris");
    addItem(PopupMenu4, "[Yeni]-Stok Çıkış", "TF_StokCikis");
    PopupMenu4->addSeparator();
    addItem(PopupMenu4, "Kayıtlı Stok Girişler", "TL_StokGiris");
    addItem(PopupMenu4, "Kayıtlı Stok Çıkışlar", "TL_StokCikis");

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    addItem(PopupMenu2, "Ayarlar", "TL_Ayarlar");
    PopupMenu2->addSeparator();
    addItem(PopupMenu2, "Masa Tanımları", "TL_Masa");
    addItem(PopupMenu2, "Garson Tanımları", "TL_Garson");
    PopupMenu2->addSeparator();
    addItem(PopupMenu2, "Yedek Ayarları", "TF_Yedek");
    addItem(PopupMenu2, "Numaratör", "TF_Numarator");
    addItem(PopupMenu2, "Gelir Gider Parametre Tanımları", "TL_GelirGider");
    addItem(PopupMenu2, "Kullanıcı Tanımları", "TL_Kullanici");
    addItem(PopupMenu2, "Birim", "TL_Birim");

    const std::pair<QToolButton*, QMenu*> dropDowns[] = {
        {too_Stok, PopupMenu1}, {too_Rapor, PopupMenu3}, {ToolButton3, PopupMenu4}, {too_Parametreler, PopupMenu2}};
    for (const auto& [button, menu] : dropDowns) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    const std::pair<QToolButton*, const char*> direct[] = {
        {toAdisyon, "TL_Adisyon"}, {too_Kayitli, "TL_KayitliAdisyonlar"}, {too_Kasa, "TL_Kasa"},
        {too_Banka, "TL_Banka"}, {too_Cari, "TL_Cari"}, {ToolButton2, "TF_Yardim"}};
    for (const auto& [button, window] : direct) {
        const QString name = QLatin1String(window);
        connect(button, &QToolButton::clicked, this, sv::ui::guarded([this, name] { open(name); }));
    }
    connect(ToolButton9, &QToolButton::clicked, this, &QWidget::close);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ToolBar"));
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    const QToolButton* order[] = {toAdisyon, too_Kayitli, too_Kasa, too_Banka, too_Cari, too_Stok,
                                  too_Rapor, ToolButton3, too_Parametreler, ToolButton2, ToolButton9};
    for (int i = 0; i < 11; ++i)
        grid->addWidget(const_cast<QToolButton*>(order[i]), i / 2, i % 2);
    grid->setRowStretch(6, 1);

    cxImage1 = new QLabel;
    cxImage1->setObjectName(QStringLiteral("cxImage1"));
    cxImage1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    cxImage1->setLineWidth(3);
    cxImage1->setAlignment(Qt::AlignCenter);
    cxImage1->setMinimumSize(200, 200);
    cxImage1->setStyleSheet(QStringLiteral("background: #0d1b2a;"));

    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 4, 0);
    row->addWidget(bar);
    row->addWidget(cxImage1, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusUser = new QLabel;
    statusUser->setObjectName(QStringLiteral("StatusBar1_Panel1"));
    statusUser->setFixedWidth(200);
    auto* second = new QLabel;
    second->setFixedWidth(50);
    StatusBar1->addWidget(statusUser);
    StatusBar1->addWidget(second);
    setStatusBar(StatusBar1);

    // Until the login, nothing but leaving is possible.
    for (QToolButton* b : {toAdisyon, too_Kayitli, too_Kasa, too_Banka, too_Cari, too_Stok, too_Rapor,
                           ToolButton3, too_Parametreler, ToolButton2})
        b->setEnabled(false);
}

void TL_AnaMenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!sv::ui::runGuarded([this] {
                if (!FormShow())
                    close();
            }))
            close();
    });
}

bool TL_AnaMenu::FormShow()
{
    // 1. login
    {
        TF_Giris login(folder_, credentials_, this);
        login.exec();
        if (!login.loggedIn())
            return false;
        dm_ = login.takeDataModule();
    }
    F_Wait->showNow(QStringLiteral("Servinola yükleniyor...Lütfen Bekleyiniz"));
    // 2. the background picture: a missing one is reported, the rest goes on
    showBackground();
    // 3.–5. the user, the shared state and the work queries
    statusUser->setText(QStringLiteral("Kullanıcı : ") + dm_->ayar("KULLANICI_ADI"));
    work_ = std::make_unique<sv::data::WorkQueries>(*dm_);
    degiskenler_ = std::make_unique<sv::data::Tdegiskenler>(*dm_, *work_);
    // 6. rights
    applyRights();
    // 7. a kept table panel is built now when one is wired
    if (dm_->ayar("PANEL_ACILIS_OPSIYON") == QLatin1String("False") && openers_.count(QStringLiteral("TL_Adisyon.prebuild")))
        openers_[QStringLiteral("TL_Adisyon.prebuild")](*this);
    // 8.
    F_Wait->hide();
    return true;
}

void TL_AnaMenu::showBackground()
{
    QImageReader reader(folder_ + QStringLiteral("/image.jpg"));
    background_ = QPixmap::fromImageReader(&reader);
    if (background_.isNull()) {
        prompter().error(QStringLiteral("image.jpg yüklenemedi: %1").arg(reader.errorString()));
        return;
    }
    cxImage1->setPixmap(background_.scaled(cxImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TL_AnaMenu::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!background_.isNull())
        cxImage1->setPixmap(background_.scaled(cxImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TL_AnaMenu::applyRights()
{
    using sv::app::hasRight;
    auto wired = [this](const char* window) { return openers_.count(QLatin1String(window)) > 0; };
    sv::data::Tdm& dm = *dm_;
    toAdisyon->setEnabled(wired("TL_Adisyon"));
    too_Kayitli->setEnabled(hasRight(dm, "MODUL_KAYITLI_SATISLAR") && wired("TL_KayitliAdisyonlar"));
    too_Kasa->setEnabled(hasRight(dm, "MODUL_KASA") && wired("TL_Kasa"));
    too_Banka->setEnabled(hasRight(dm, "MODUL_BANKA") && wired("TL_Banka"));
    too_Cari->setEnabled(hasRight(dm, "MODUL_CARI") && wired("TL_Cari"));
    too_Stok->setEnabled(hasRight(dm, "MODUL_STOK"));
    too_Rapor->setEnabled(hasRight(dm, "MODUL_RAPOR"));
    too_Parametreler->setEnabled(hasRight(dm, "MODUL_PARAMETRELER"));
    ToolButton3->setEnabled(true);
    ToolButton2->setEnabled(true);
    ToolButton9->setEnabled(true);
    for (auto& [window, item] : menuItems_)
        item->setEnabled(openers_.count(window) > 0);
}

void TL_AnaMenu::open(const QString& window)
{
    if (window == QLatin1String("TL_Kullanici") && !sv::app::isAdministrator(*dm_)) {
        prompter().message(QStringLiteral("Yetki hatası! bu bölüm modül sadece admin kullanıcısı içindir"));
        return;
    }
    const auto it = openers_.find(window);
    if (it == openers_.end())
        return;
    // a new receipt or issue exists before its window opens
    if (window == QLatin1String("TF_StokGiris"))
        sv::app::newStockDocument(*dm_, sv::app::StockDocument::Receipt);
    else if (window == QLatin1String("TF_StokCikis"))
        sv::app::newStockDocument(*dm_, sv::app::StockDocument::Issue);
    it->second(*this);
}

void TL_AnaMenu::closeEvent(QCloseEvent* event)
{
    if (dm_ && sv::app::exitBackupWanted(*dm_)) {
        sv::ui::runGuarded([this] {
            QString error;
            if (!sv::app::takeBackup(*dm_, folder_ + QStringLiteral("/DB_AYAR.GDB"), &error))
                prompter().message(QStringLiteral("yedek alırken bir sorun meydana geldi. lütfen kök dizini ve "
                                                  "yedek dizinlerinizi kontrol ediniz!"));
        });
    }
    F_Wait->hide();
    event->accept();
}
