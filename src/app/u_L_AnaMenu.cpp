#include "u_L_AnaMenu.h"

#include "session.h"
#include "u_F_Giris.h"

#include "windowkit/backuprun.h"
#include "ending.h"

#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"
#include "platform/text/shipped.h"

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

namespace {

// The windows the buttons open, and the menus' items with the windows they open.
struct Item {
    const char* caption;
    const char* window;  // nullptr: a separator
};
const Item kStockMenu[] = {{"Grup Tanımları", "TL_Grubu"}, {"Stok Listesi", "TL_Stok"}, {nullptr, nullptr},
                           {"Fiziksel Stoklar", "TL_FzkStok"}};
const Item kReportMenu[] = {{"Gün Sonu Analiz", "Tr_GunSonu"},
                            {"Gün Sonu Analiz (Saat)", "Tr_GunSonTime"},
                            {"Satış Analiz (Gruplu)", "Tr_SatisAnaliz"},
                            {"İşletme Analiz (Özet)", "Tr_GelirGider"},
                            {"Garson Analiz", "Tr_Garson"},
                            {"Hazırlama Süreleri", "Tr_Hazirlik"},
                            {"Fiziksel Stok Raporu", "TrStok"},
                            {nullptr, nullptr},
                            {"Detaylı Log Raporları [Degisim, iptal, silinen]", "Tr_LOG"}};
const Item kDocumentMenu[] = {{"[Yeni]-Stok Giriş", "TF_StokGiris"}, {"[Yeni]-Stok Çıkış", "TF_StokCikis"},
                              {nullptr, nullptr}, {"Kayıtlı Stok Girişler", "TL_StokGiris"},
                              {"Kayıtlı Stok Çıkışlar", "TL_StokCikis"}};
const Item kSettingsMenu[] = {{"Ayarlar", "TL_Ayarlar"},
                              {nullptr, nullptr},
                              {"Masa Tanımları", "TL_Masa"},
                              {"Garson Tanımları", "TL_Garson"},
                              {nullptr, nullptr},
                              {"Yedek Ayarları", "TF_Yedek"},
                              {"Numaratör", "TF_Numarator"},
                              {"Gelir Gider Parametre Tanımları", "TL_GelirGider"},
                              {"Kullanıcı Tanımları", "TL_Kullanici"},
                              {"Birim", "TL_Birim"}};
// The windows of the buttons toAdisyon, too_Kayitli, too_Kasa, too_Banka, too_Cari, ToolButton2.
const char* const kButtonWindows[] = {"TL_Adisyon", "TL_KayitliAdisyonlar", "TL_Kasa", "TL_Banka", "TL_Cari",
                                      "TF_Yardim"};

}  // namespace

QStringList TL_AnaMenu::offeredCommands()
{
    QStringList names;
    for (const char* w : kButtonWindows)
        names << QLatin1String(w);
    auto add = [&names](const auto& items) {
        for (const Item& i : items)
            if (i.window)
                names << QLatin1String(i.window);
    };
    add(kStockMenu);
    add(kReportMenu);
    add(kDocumentMenu);
    add(kSettingsMenu);
    return names;
}

TL_AnaMenu::TL_AnaMenu(const QString& folder, const sv::fb::Credentials& credentials,
                       const sv::windowkit::CommandRegistry& commands, QWidget* parent)
    : QMainWindow(parent), folder_(folder), credentials_(credentials), commands_(commands)
{
    setObjectName(QStringLiteral("L_AnaMenu"));
    commands_.checkOffered(sv::windowkit::Surface::MainWindow, offeredCommands());
    F_Wait = new TF_Wait;
    buildWindow();
}

TL_AnaMenu::~TL_AnaMenu()
{
    delete F_Wait;
    keeper_.reset();
    degiskenler_.reset();
    work_.reset();
    dm_.reset();
}

bool TL_AnaMenu::wired(const QString& window) const
{
    return commands_.find(sv::windowkit::Surface::MainWindow, window) != nullptr;
}

sv::windowkit::CommandContext TL_AnaMenu::context()
{
    return {*dm_, *work_, dm_->programFolder(), this, F_Wait, &commands_};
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

    auto menu = [this](const char* name, const auto& items) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        for (const Item& i : items) {
            if (i.window)
                addItem(m, QString::fromUtf8(i.caption), QLatin1String(i.window));
            else
                m->addSeparator();
        }
        return m;
    };
    PopupMenu1 = menu("PopupMenu1", kStockMenu);
    PopupMenu3 = menu("PopupMenu3", kReportMenu);
    PopupMenu4 = menu("PopupMenu4", kDocumentMenu);
    PopupMenu2 = menu("PopupMenu2", kSettingsMenu);

    const std::pair<QToolButton*, QMenu*> dropDowns[] = {
        {too_Stok, PopupMenu1}, {too_Rapor, PopupMenu3}, {ToolButton3, PopupMenu4}, {too_Parametreler, PopupMenu2}};
    for (const auto& [button, menu] : dropDowns) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    QToolButton* const direct[] = {toAdisyon, too_Kayitli, too_Kasa, too_Banka, too_Cari, ToolButton2};
    for (size_t i = 0; i < std::size(direct); ++i) {
        const QString name = QLatin1String(kButtonWindows[i]);
        QToolButton* button = direct[i];
        connect(button, &QToolButton::clicked, this, sv::ui::guarded([this, name, button] {
            // the button rests while its window is open, so a second touch opens nothing twice
            button->setEnabled(false);
            struct Restore {
                QToolButton* b;
                ~Restore() { b->setEnabled(true); }
            } restore{button};
            open(name);
        }));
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
    keeper_ = std::make_unique<sv::windowkit::ConnectionKeeper>(*dm_);
    // back from a lost server: the rights and the user as the database has them now
    connect(dm_.get(), &sv::data::Tdm::reconnected, this, sv::ui::guarded([this] {
        statusUser->setText(QStringLiteral("Kullanıcı : ") + dm_->ayar("KULLANICI_ADI"));
        applyRights();
    }));
    // the database engine is loaded by now: the end signals are ours
    sv::app::EndRequests::install();
    F_Wait->showNow(QStringLiteral("Servinola yükleniyor...Lütfen Bekleyiniz"));
    // 2. the background picture: a missing one is reported, the rest goes on
    showBackground();
    // 3.–5. the user, the shared state and the work queries
    statusUser->setText(QStringLiteral("Kullanıcı : ") + dm_->ayar("KULLANICI_ADI"));
    work_ = std::make_unique<sv::data::WorkQueries>(*dm_);
    degiskenler_ = std::make_unique<sv::data::Tdegiskenler>(*dm_, *work_);
    // 6. rights
    applyRights();
    // 7. what the subsystems prepare after the login (a table panel kept for the whole run)
    for (const QString& name : commands_.names(sv::windowkit::Surface::AfterLogin))
        (*commands_.find(sv::windowkit::Surface::AfterLogin, name))(context());
    // 8.
    F_Wait->hide();
    return true;
}

void TL_AnaMenu::showBackground()
{
    QImageReader reader(sv::text::workspaceOrShipped(folder_, QStringLiteral("image.jpg")));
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
    using sv::data::hasRight;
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
        item->setEnabled(wired(window));
}

void TL_AnaMenu::open(const QString& window)
{
    if (window == QLatin1String("TL_Kullanici") && !sv::data::isAdministrator(*dm_)) {
        prompter().message(QStringLiteral("Yetki hatası! bu bölüm modül sadece admin kullanıcısı içindir"));
        return;
    }
    const sv::windowkit::CommandAction* action = commands_.find(sv::windowkit::Surface::MainWindow, window);
    if (!action)
        return;
    // a new receipt or issue exists before its window opens
    if (window == QLatin1String("TF_StokGiris"))
        sv::app::newStockDocument(*dm_, sv::app::StockDocument::Receipt);
    else if (window == QLatin1String("TF_StokCikis"))
        sv::app::newStockDocument(*dm_, sv::app::StockDocument::Issue);
    (*action)(context());
}

void TL_AnaMenu::closeEvent(QCloseEvent* event)
{
    endRun(true);
    event->accept();
}

void TL_AnaMenu::endRun(bool showProgress)
{
    if (ended_)
        return;
    ended_ = true;
    if (dm_ && sv::data::exitBackupWanted(*dm_)) {
        // what the end of the run commits anyway goes into the backup too
        sv::ui::runGuarded([this] { dm_->commitMain(); });
        if (showProgress) {
            sv::ui::runGuarded([this] { sv::windowkit::runBackup(*dm_, this); });
        } else {
            // a backup that goes on keeps the end's deadline away
            const auto r = sv::data::takeBackup(*dm_, [](const sv::data::BackupStep&) {
                sv::app::postponeEnd(30);
                return true;
            });
            if (!r.ok)
                qWarning("%s %s", qPrintable(sv::data::kBackupFailed), qPrintable(r.error));
        }
    }
    F_Wait->hide();
    sv::app::postponeEnd(5);  // what is left is leaving the databases
}
