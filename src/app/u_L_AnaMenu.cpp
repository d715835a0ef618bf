/*
 * Implements the main window: a two-column grid of tool buttons, a background picture and a status
 * bar with the user's name. The buttons come from the registry's MainButton commands and the fixed
 * menu buttons, merged by order number. Until the first show runs FormShow through a zero-delay
 * timer, only Çıkış works. FormShow logs in, takes over the login's data module, builds the work
 * queries and shared state, applies the rights and runs the AfterLogin commands. Every command
 * goes through open, which checks administrator-only specs, creates stock documents and calls the
 * registry action. Closing runs endRun once, which may commit and take a backup.
 */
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
    // The transparent fill lets the button show through outside the rounded tile.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    // The tile is inset 2 pixels on each side of the 64-pixel square, with 12-pixel corners.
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

using sv::windowkit::Place;

// The main window's own buttons among the commands' ones (by the same order numbers): the four
// drop-down menus with the right each needs, and leaving.
struct MenuButton {
    // Order numbers share one sequence with the command specs' orders, so the menu buttons slot in
    // among the command buttons.
    int order;
    const char* name;
    const char* caption;
    const char* glyph;
    unsigned tint;
    Place menu;  // Place::None: "Çıkış"
    const char* menuName;
    // nullopt means the button is enabled for every user after login.
    std::optional<sv::data::Right> right;
};
const MenuButton kMenuButtons[] = {
    {60, "too_Stok", "Menü\nTanımları", "☰", 0xc0392b, Place::MainStockMenu, "PopupMenu1", sv::data::Right::Stok},
    {70, "too_Rapor", "Rapor", "▤", 0x34495e, Place::MainReportMenu, "PopupMenu3", sv::data::Right::Rapor},
    {80, "ToolButton3", "Fatura", "⇅", 0x8e6c3a, Place::MainDocumentMenu, "PopupMenu4", std::nullopt},
    {90, "too_Parametreler", "Parametreler", "⚙", 0x5d6d7e, Place::MainSettingsMenu, "PopupMenu2",
     sv::data::Right::Parametreler},
    {110, "ToolButton9", "Çıkış", "✕", 0x7f1d1d, Place::None, nullptr, std::nullopt},
};

QColor tintColour(unsigned tint)
{
    // tint is 0xRRGGBB: for example 0xc0392b gives red 192, green 57 and blue 43.
    return QColor(int((tint >> 16) & 0xff), int((tint >> 8) & 0xff), int(tint & 0xff));
}

}  // namespace

TL_AnaMenu::TL_AnaMenu(const QString& folder, const sv::fb::Credentials& credentials,
                       const sv::windowkit::CommandRegistry& commands, QWidget* parent)
    : QMainWindow(parent), folder_(folder), credentials_(credentials), commands_(commands)
{
    setObjectName(QStringLiteral("L_AnaMenu"));
    commands_.checkOffered(sv::windowkit::Surface::MainWindow, commands_.declared(sv::windowkit::Surface::MainWindow));
    // F_Wait has no parent and is deleted in the destructor.
    F_Wait = new TF_Wait;
    buildWindow();
}

TL_AnaMenu::~TL_AnaMenu()
{
    delete F_Wait;
    // The order matters: the keeper, the shared state and the work queries hold references into
    // dm_, and the shared state holds one into work_, so each goes before what it uses.
    keeper_.reset();
    degiskenler_.reset();
    work_.reset();
    dm_.reset();
}

bool TL_AnaMenu::wired(const QString& window) const
{
    // A window counts as wired when the registry has an action for it on the main window.
    return commands_.find(sv::windowkit::Surface::MainWindow, window) != nullptr;
}

sv::windowkit::CommandContext TL_AnaMenu::context()
{
    // It dereferences dm_ and work_, so it is valid only after FormShow has created them.
    return {*dm_, *work_, dm_->programFolder(), this, F_Wait, &commands_};
}

QToolButton* TL_AnaMenu::addButton(const QString& name, const QString& caption, const QString& glyph,
                                   const QColor& colour)
{
    // No parent here: the grid layout reparents the button into the bar.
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
    // The window name is captured by value, so each item keeps its own.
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

    // the column of buttons: the commands' buttons and the menus' in one order
    struct Slot {
        int order;
        QToolButton* button;
    };
    std::vector<Slot> column;
    for (const sv::windowkit::CommandSpec* spec : commands_.at(Place::MainButton)) {
        QToolButton* button = addButton(spec->control, spec->caption, spec->glyph, tintColour(spec->tint));
        const QString id = spec->id;
        commandButtons_[id] = button;
        connect(button, &QToolButton::clicked, this, sv::ui::guarded([this, id, button] {
            // the button rests while its window is open, so a second touch opens nothing twice
            button->setEnabled(false);
            struct Restore {
                QToolButton* b;
                ~Restore() { b->setEnabled(true); }
            } restore{button};
            open(id);
        }));
        column.push_back({spec->order, button});
    }
    for (const MenuButton& m : kMenuButtons) {
        QToolButton* button = addButton(QLatin1String(m.name), QString::fromUtf8(m.caption),
                                        QString::fromUtf8(m.glyph), tintColour(m.tint));
        column.push_back({m.order, button});
        if (m.menu == Place::None) {
            // Çıkış closes the window, and closeEvent runs endRun.
            connect(button, &QToolButton::clicked, this, &QWidget::close);
            continue;
        }
        auto* menu = new QMenu(this);
        menu->setObjectName(QLatin1String(m.menuName));
        for (const sv::windowkit::CommandSpec* spec : commands_.at(m.menu)) {
            if (spec->separatorBefore)
                menu->addSeparator();
            addItem(menu, spec->caption, spec->id);
        }
        button->setMenu(menu);
        // InstantPopup opens the menu on a plain click.
        button->setPopupMode(QToolButton::InstantPopup);
        // The right is recorded for applyRights.
        menuButtons_.push_back({button, m.right});
    }
    // The stable sort keeps insertion order for equal numbers, so a command button comes before a
    // menu button with the same order.
    std::stable_sort(column.begin(), column.end(), [](const Slot& a, const Slot& b) { return a.order < b.order; });
    // Finds a button by object name; a name with no registered command gives nullptr.
    auto named = [&column](const char* name) -> QToolButton* {
        for (const Slot& s : column)
            if (s.button->objectName() == QLatin1String(name))
                return s.button;
        return nullptr;
    };
    toAdisyon = named("toAdisyon");
    too_Kayitli = named("too_Kayitli");
    too_Kasa = named("too_Kasa");
    too_Banka = named("too_Banka");
    too_Cari = named("too_Cari");
    too_Stok = named("too_Stok");
    too_Rapor = named("too_Rapor");
    ToolButton3 = named("ToolButton3");
    too_Parametreler = named("too_Parametreler");
    ToolButton2 = named("ToolButton2");
    ToolButton9 = named("ToolButton9");
    // The menus were created with this window as parent, so findChild finds them.
    PopupMenu1 = findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    PopupMenu2 = findChild<QMenu*>(QStringLiteral("PopupMenu2"));
    PopupMenu3 = findChild<QMenu*>(QStringLiteral("PopupMenu3"));
    PopupMenu4 = findChild<QMenu*>(QStringLiteral("PopupMenu4"));

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ToolBar"));
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    // two buttons a row
    for (size_t i = 0; i < column.size(); ++i)
        grid->addWidget(column[i].button, int(i / 2), int(i % 2));
    // Stretching the row after the last one pushes the buttons to the top: with 7 buttons, rows 0
    // to 3 are used and row (7+1)/2 = 4 stretches.
    grid->setRowStretch(int((column.size() + 1) / 2), 1);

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
    // The second status panel is an empty 50-pixel label.
    second->setFixedWidth(50);
    StatusBar1->addWidget(statusUser);
    StatusBar1->addWidget(second);
    setStatusBar(StatusBar1);

    // Until the login, nothing but leaving is possible.
    for (const Slot& s : column)
        s.button->setEnabled(s.button == ToolButton9);
}

void TL_AnaMenu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // started_ limits the login to the first show; later shows after minimising do nothing more.
    if (started_)
        return;
    started_ = true;
    // The zero delay lets the window appear first. Both a declined login (FormShow returning
    // false) and a failure caught by runGuarded close the window.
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
        // A dialog closed without login ends the run.
        if (!login.loggedIn())
            return false;
        // The dialog lives only in this block; the data module leaves it here and the dialog's
        // keeper goes with takeDataModule.
        dm_ = login.takeDataModule();
    }
    // The main window's own keeper watches the connection from now on.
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
    // The work queries come before the shared state, which needs them.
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
    // The picture comes from workspaceOrShipped; a failed read is reported with the reader's error
    // text and the window stays empty.
    QImageReader reader(sv::text::workspaceOrShipped(folder_, QStringLiteral("image.jpg")));
    background_ = QPixmap::fromImageReader(&reader);
    if (background_.isNull()) {
        prompter().error(QStringLiteral("image.jpg yüklenemedi: %1").arg(reader.errorString()));
        return;
    }
    // The label's current size is used; resizeEvent rescales from the unscaled background_, so
    // quality never degrades through repeated scaling.
    cxImage1->setPixmap(background_.scaled(cxImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TL_AnaMenu::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!background_.isNull())
        cxImage1->setPixmap(background_.scaled(cxImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// This runs after login and after every reconnection.
void TL_AnaMenu::applyRights()
{
    using sv::windowkit::Surface;
    sv::data::Tdm& dm = *dm_;
    // a command's button: wired, and the user holds its right; a menu's button: its right (the
    // menu's items are checked again when they run)
    for (auto& [id, button] : commandButtons_)
        button->setEnabled(commands_.allowed(dm, Surface::MainWindow, id));
    for (const auto& [button, right] : menuButtons_)
        button->setEnabled(!right || sv::data::hasRight(dm, *right));
    // Çıkış is enabled whatever the rights are.
    ToolButton9->setEnabled(true);
    for (auto& [window, item] : menuItems_)
        item->setEnabled(wired(window));
}

void TL_AnaMenu::open(const QString& window)
{
    const sv::windowkit::CommandSpec* spec = commands_.spec(sv::windowkit::Surface::MainWindow, window);
    // The administrator check needs a spec; without one it is skipped.
    if (spec && spec->administratorOnly && !sv::data::isAdministrator(*dm_)) {
        prompter().message(QStringLiteral("Yetki hatası! bu bölüm modül sadece admin kullanıcısı içindir"));
        return;
    }
    const sv::windowkit::CommandAction* action = commands_.find(sv::windowkit::Surface::MainWindow, window);
    // An unknown window name does nothing.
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
    // ended_ makes a second call return at once, so the backup is taken once at most.
    if (ended_)
        return;
    ended_ = true;
    // dm_ is null when the login never finished, and then there is nothing to back up.
    if (dm_ && sv::data::exitBackupWanted(*dm_)) {
        // what the end of the run commits anyway goes into the backup too
        sv::ui::runGuarded([this] { dm_->commitMain(); });
        if (showProgress) {
            sv::ui::runGuarded([this] { sv::windowkit::runBackup(*dm_, this); });
        } else {
            // a backup that goes on keeps the end's deadline away
            const auto r = sv::data::takeBackup(*dm_, [](const sv::data::BackupStep&) {
                // Every backup step calls postponeEnd(30) again and returns true.
                sv::app::postponeEnd(30);
                return true;
            });
            if (!r.ok)
                qWarning("%s %s", qPrintable(sv::data::kBackupFailed), qPrintable(r.error));
        }
    }
    // The wait window is hidden in every case, backup or not.
    F_Wait->hide();
    sv::app::postponeEnd(5);  // what is left is leaving the databases
}
