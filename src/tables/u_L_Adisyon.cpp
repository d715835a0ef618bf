/*
 * Runs the touch table panel: table buttons across a top area, a column of group buttons, one
 * product page per group, and the selected table's check with its note, totals and product search.
 * Buttons are made from Q_Masa and the group and product datasets work_[4] and work_[5]. They are
 * kept in fixed vectors indexed by id and placed by flowInRows or flowInColumns whenever their
 * area is resized. Commands sit in a name-keyed map filled from the registry's declared places and
 * the panel's own controls; wire attaches actions, and applyCommandStates enables controls by
 * action and right. The data module's tick, sales-change and reconnect signals drive re-reads;
 * FormShow starts them, and close and destruction stop them.
 */
#include "u_L_Adisyon.h"

#include "data/rights.h"
#include "lineops.h"
#include "stations.h"
#include "windowkit/commands.h"
#include "registration.h"
#include "windowkit/u_F_Wait.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/text/numbermask.h"
#include "platform/ui/colors.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::MessageIcon;
using sv::ui::prompter;
using sv::ui::TouchButton;

namespace sv::tables {

// Lays buttons left to right and starts a new row when less than one width is left. For example,
// with area 300 and w 100, the positions are (0,0), (100,0) and (200,0); x then reaches 300, 100 >
// 0 holds, and the fourth button goes to (0,h). If the area is narrower than w, every button gets
// its own row.
std::vector<QPoint> flowInRows(int count, int areaWidth, int w, int h)
{
    std::vector<QPoint> out;
    int x = 0, y = 0, row = 0;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(x, y);
        x += w;
        if (w > areaWidth - x) {  // less than one button width left: next row
            ++row;
            x = 0;
            y = h * row;
        }
    }
    return out;
}

// Lays buttons top to bottom and starts a new column when less than one height is left. For
// example, with area 200 and h 60, the positions are (0,0), (0,60) and (0,120); y then reaches
// 180, 20 < 60 holds, and the fourth button goes to (w,0).
std::vector<QPoint> flowInColumns(int count, int areaHeight, int w, int h)
{
    std::vector<QPoint> out;
    int x = 0, y = 0, col = 0;
    for (int i = 0; i < count; ++i) {
        out.emplace_back(x, y);
        y += h;
        if (areaHeight - y < h) {
            y = 0;
            ++col;
            x = w * col;
        }
    }
    return out;
}

}  // namespace sv::tables

namespace {

constexpr int kTables = 1000, kProducts = 10000, kGroups = 100;

// Reads an integer colour from T_Dokunmatik's current row and converts it with colorFromWindows.
QColor colour(sv::data::Tdm& dm, const char* column)
{
    return sv::ui::colorFromWindows(dm.T_Dokunmatik->field(QLatin1String(column)).asInteger());
}

// Reads a size or count setting from T_Dokunmatik's current row as an integer.
int setting(sv::data::Tdm& dm, const char* column)
{
    return dm.T_Dokunmatik->field(QLatin1String(column)).asInteger();
}

// Only the exact text "True" counts as on; "true" or "1" count as off.
bool on(const QString& value) { return value == QLatin1String("True"); }

// A tool button showing a drawn plus or minus instead of its caption (kept as its tool tip).
void pictureOnly(QToolButton* b, const QColor& colour, bool plus)
{
    // Draws a 40-pixel circle inset by 2 px, with a 6 px white bar running from 11 px in on each
    // side; plus adds the vertical bar. The caption moves to the tool tip because icon-only style
    // hides the text.
    const int side = 40;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, side / 2.0), QPointF(side - 11, side / 2.0));
    if (plus)
        p.drawLine(QPointF(side / 2.0, 11), QPointF(side / 2.0, side - 11));
    p.end();
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(side, side));
    b->setToolTip(b->text());
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setMinimumSize(QSize(52, 52));
}

}  // namespace

TL_Adisyon::TL_Adisyon(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, TF_Wait* wait,
                       const sv::windowkit::CommandRegistry* commands, QWidget* parent)
    : QDialog(parent, Qt::Window), dm_(dm), work_(work), folder_(programFolder), wait_(wait), registry_(commands)
{
    setObjectName(QStringLiteral("L_Adisyon"));
    setWindowTitle(QStringLiteral("Adisyon Listesi"));
    // One vector holds both kinds of buttons: table id n sits at n - 1 (0..999) and product id n
    // at n + 999 (1000..10999).
    TableButtons.assign(kTables + kProducts, nullptr);
    GroupButtons.assign(kGroups, nullptr);
    GroupPanels.assign(kGroups, nullptr);
    if (commands)
        commands->checkOffered(sv::windowkit::Surface::Panel, commands->declared(sv::windowkit::Surface::Panel));
    // The window must be built before wire, because setCommand throws for any name buttons or menu
    // items have not yet put into commands_.
    buildWindow();
    if (commands)
        wire(*commands);
    // Each paint request for table masaId recolours its button. An id outside 1..kTables, or a
    // table without a button, is ignored.
    dm_.hooks.paintTableButton = [this](int masaId, int colourValue, const QString& caption) {
        if (masaId < 1 || masaId > kTables || !TableButtons[size_t(masaId - 1)])
            return;  // a table this panel has no button for
        TouchButton* b = TableButtons[size_t(masaId - 1)];
        // an occupied table whose kitchen tickets are all bumped "Hazır": green, captioned so
        const bool ready = dm_.T_Dokunmatik->isActive() &&
                           colourValue == dm_.T_Dokunmatik->field("MASA_KAPALI_RENK").asInteger() &&
                           !sv::tables::readyTables(dm_, masaId).isEmpty();
        // With the closed-table colour and a non-empty readyTables result, the button uses
        // kReadyColour and the caption gets kReadySuffix; any other value is painted as given,
        // with the plain caption.
        b->setBackgroundColor(sv::ui::colorFromWindows(ready ? sv::tables::kReadyColour : colourValue));
        b->setCaption(ready ? caption + sv::tables::kReadySuffix : caption);
    };
    // Delete anywhere in the window, whatever control has the focus, is the panel's own key
    qApp->installEventFilter(this);
    connect(&dm_, &sv::data::Tdm::tick, this, guarded([this] { onTick(); }));
    connect(&dm_, &sv::data::Tdm::salesChanged, this, guarded([this] { onSalesChanged(); }));
    connect(&dm_, &sv::data::Tdm::reconnected, this, guarded([this] { onReconnected(); }));
    // FormCreate runs last, once the window, the command wiring and the paint hook are all in
    // place.
    FormCreate();
}

TL_Adisyon::~TL_Adisyon()
{
    // Clearing the hook stops the data module from calling a lambda that captures this destroyed
    // panel.
    qApp->removeEventFilter(this);
    dm_.hooks.paintTableButton = nullptr;
    dm_.Timer1.stop();
    sv::ui::runGuarded([this] { dm_.listenForSalesChanges(false); });
}

// ------------------------------------------------------------------ window

void TL_Adisyon::defineCommand(const QString& name, Command spec)
{
    commands_[name] = std::move(spec);
}

// Copies caption, right, check requirement and refusal from the registry's spec; the action stays
// empty until wire sets it.
TL_Adisyon::Command TL_Adisyon::declared(const sv::windowkit::CommandSpec& spec)
{
    Command c;
    c.caption = spec.caption;
    c.right = spec.right;
    c.needsCheck = spec.needsOpenCheck;
    c.refusal = spec.refusal;
    return c;
}

// Registry slots for place are appended after the panel's own, then stable-sorted by order, so on
// equal orders the own slot stays first. A separator is added before a slot only when a menu is
// given; buttons on a bar get none.
void TL_Adisyon::fill(sv::windowkit::Place place, std::vector<Slot> own,
                      const std::function<void(const QString&, const Command&)>& make, QMenu* menu)
{
    if (registry_)
        for (const sv::windowkit::CommandSpec* spec : registry_->at(place))
            own.push_back({spec->order, spec->separatorBefore, [make, spec] { make(spec->id, declared(*spec)); }});
    std::stable_sort(own.begin(), own.end(), [](const Slot& a, const Slot& b) { return a.order < b.order; });
    for (const Slot& slot : own) {
        if (menu && slot.separatorBefore)
            menu->addSeparator();
        slot.make();
    }
}

QToolButton* TL_Adisyon::commandButton(const QString& name, const Command& spec, QWidget* bar)
{
    defineCommand(name, spec);
    // Every call defines the name afresh, replacing whatever command was stored under it before.
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(spec.caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The width is the caption's width plus 18 px, but never under 44. For example, a caption 60
    // px wide gives a 78 px button.
    b->setMinimumSize(QSize(qMax(44, b->fontMetrics().horizontalAdvance(spec.caption) + 18), 52));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(b, &QToolButton::clicked, this, guarded([this, name] { runCommand(name); }));
    commands_[name].controls << b;
    bar->layout()->addWidget(b);
    return b;
}

QAction* TL_Adisyon::commandItem(QMenu* menu, const QString& name, const Command& spec)
{
    // An existing command of this name is kept, so a command shown as both a button and a menu
    // item shares one definition and gathers both controls.
    if (!commands_.count(name))
        defineCommand(name, spec);
    QAction* a = menu->addAction(spec.caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, guarded([this, name] { runCommand(name); }));
    commands_[name].controls << a;
    return a;
}

void TL_Adisyon::buildWindow()
{
    setStyleSheet(QStringLiteral(
        "QDialog { background: #e9edf1; font-family: Tahoma, 'DejaVu Sans'; }"
        "QToolButton { font-weight: bold; font-size: 13px; border: 1px solid #8a9bab; border-radius: 5px;"
        "  background: #f8fafc; padding: 2px 4px; }"
        "QToolButton:pressed { background: #cfdbe6; }"
        "QToolButton:disabled { color: #a0aab4; background: #eef1f4; }"));

    // table area, and below it everything else, with a splitter to drag between them
    pnl_MasaBaslik = new QWidget;
    pnl_MasaBaslik->setObjectName(QStringLiteral("pnl_MasaBaslik"));
    // tableArea_ refers to the same widget as pnl_MasaBaslik.
    tableArea_ = pnl_MasaBaslik;
    // The filter re-lays the table buttons whenever this area is resized.
    pnl_MasaBaslik->installEventFilter(this);
    pnl_MasaBaslik->setMinimumHeight(40);

    Panel3 = new QWidget;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* bar1 = new QHBoxLayout(Panel3);
    bar1->setContentsMargins(4, 2, 4, 2);
    bar1->setSpacing(4);
    using sv::windowkit::Place;
    // The bars and menus hold the commands the registry declares for them, in their order,
    // among the panel's own controls (leaving, the "▾" menu, saving its layouts).
    auto buttonsOn = [this](QWidget* bar) {
        return [this, bar](const QString& name, const Command& c) { commandButton(name, c, bar); };
    };
    auto itemsOf = [this](QMenu* menu) {
        return [this, menu](const QString& name, const Command& c) { commandItem(menu, name, c); };
    };
    Command exit;
    exit.caption = QStringLiteral("Çıkış");
    exit.needsCheck = false;
    exit.action = [this] { close(); };
    // The exit slot has order 1000, so registry buttons with lower orders come first, then the
    // stretch pushes "Çıkış" to the right end.
    fill(Place::PanelBar,
         {{1000, false, [this, bar1, exit] {
               bar1->addStretch();
               commandButton("ToolButton27", exit, Panel3);
           }}},
         buttonsOn(Panel3));

    Panel4 = new QWidget;
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* bar2 = new QHBoxLayout(Panel4);
    bar2->setContentsMargins(4, 2, 4, 2);
    bar2->setSpacing(4);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Filling PanelLineMenu first means PopupMenu2 already holds its items when the "▾" button, at
    // order 50, attaches it.
    fill(Place::PanelLineMenu, {}, itemsOf(PopupMenu2), PopupMenu2);
    fill(Place::PanelLineBar,
         {{50, false, [this, bar2] {
              auto* more = new QToolButton(Panel4);
              more->setObjectName(QStringLiteral("ToolButton21"));
              more->setText(QStringLiteral("▾"));
              more->setMinimumSize(44, 52);
              more->setMenu(PopupMenu2);
              more->setPopupMode(QToolButton::InstantPopup);
              bar2->addWidget(more);
              bar2->addSpacing(16);
          }}},
         buttonsOn(Panel4));
    bar2->addStretch();
    // add one and take one are picture buttons: a plus and a minus
    if (auto* plus = Panel4->findChild<QToolButton*>(QStringLiteral("ToolButton18")))
        pictureOnly(plus, QColor(0x2e, 0x7d, 0x32), true);
    if (auto* minus = Panel4->findChild<QToolButton*>(QStringLiteral("ToolButton19")))
        pictureOnly(minus, QColor(0xc6, 0x28, 0x28), false);

    // groups | products | check
    pnl_Grubu = new QWidget;
    pnl_Grubu->setObjectName(QStringLiteral("pnl_Grubu"));
    pnl_Grubu->setAutoFillBackground(true);
    pnl_Grubu->setStyleSheet(QStringLiteral("#pnl_Grubu { background: #c0dcc0; }"));  // money green
    // Resizes of the group column and the product area re-lay their buttons through the filter.
    pnl_Grubu->installEventFilter(this);
    pnl_Stok = new QWidget;
    pnl_Stok->setObjectName(QStringLiteral("pnl_Stok"));
    pnl_Stok->installEventFilter(this);

    pnl_Adisyon = new QWidget;
    pnl_Adisyon->setObjectName(QStringLiteral("pnl_Adisyon"));
    auto* check_ = new QVBoxLayout(pnl_Adisyon);
    check_->setContentsMargins(4, 0, 0, 0);
    check_->setSpacing(4);
    cxDBLabel3 = new QLabel;
    cxDBLabel3->setObjectName(QStringLiteral("cxDBLabel3"));
    cxDBLabel3->setAlignment(Qt::AlignCenter);
    cxDBLabel3->setMinimumHeight(34);
    cxDBLabel3->setStyleSheet(QStringLiteral("background: teal; color: white; font-weight: bold; font-size: 18px;"));
    Panel5 = new QWidget;
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* searchRow = new QHBoxLayout(Panel5);
    searchRow->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(QStringLiteral("Stok Ara:"));
    searchLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    edt_StokAra = new QLineEdit;
    edt_StokAra->setObjectName(QStringLiteral("edt_StokAra"));
    edt_StokAra->setMinimumHeight(36);
    edt_StokAra->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    edt_StokAra->installEventFilter(this);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(edt_StokAra, 1);
    cxDBMemo1 = new QPlainTextEdit;
    cxDBMemo1->setObjectName(QStringLiteral("cxDBMemo1"));
    cxDBMemo1->setMaximumHeight(56);
    cxDBMemo1->setPlaceholderText(QStringLiteral("Adisyon notu"));
    // The filter refuses focus to the note without an open check and stores the note when focus
    // leaves.
    cxDBMemo1->installEventFilter(this);
    cxGrid1 = new sv::ui::DataGrid;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setLayoutName(QStringLiteral("F_Adisyon"));
    {
        // every line column, in the table's order, until the user saves a layout of his own
        const QStringList all = {"SN", "MASA_ID", "STOK_ID", "ACIK_KAPALI", "IPTAL_ID", "FATURA_ID", "SATIS_FIYATI",
            "MIKTAR", "TUTAR", "ISKONTO", "ISKONTO_TUTAR", "ARA_TUTAR", "DEGISEN_MIKTAR_ACIKLAMA", "ADISYON_ID", "TARIH",
            "E_KULLANICI", "I_KULLANICI", "S_KULLANICI", "S_TARIH", "I_GARSON", "MUTFAK_ACIKLAMA", "EK_MENU",
            "YAZDIR_KALAN", "YAZDIR_CIKAN", "STOK_ADI", "SN_TUT", "GARSON", "GARSON_ID", "GRUBU_ID", "GRUBU", "MASA_D",
            "HABERLESME_ID", "DEGISEN_KAYIT_ID", "YAZDIRMA_DURUM", "MIKTAR_2", "TURU", "TURU_ID", "SILME_ID",
            "KAYIT_ID", "FIS_NO"};
        QList<sv::ui::GridColumn> columns;
        for (const QString& f : all)
            columns << sv::ui::GridColumn(f, f == "SATIS_FIYATI" ? "FIYAT" : f == "MUTFAK_ACIKLAMA" ? "ACIKLAMA" : f,
                                          f == "STOK_ADI" ? 190 : 0, {}, true, sv::tables::lineColumnEditable(dm_, f));
        cxGrid1->setColumns(columns);
        cxGrid1->setReadOnly(false);
        // a cell typed in place is stored like any change of the line
        connect(cxGrid1, &sv::ui::DataGrid::cellEdited, this, guarded([this] { sv::tables::storeLineEdit(dm_); }));
    }
    cxGrid1->setRowIndicatorVisible(true);
    cxGrid1->setRowHeight(34);
    cxGrid1->setAlternateRowColor(QColor(0xee, 0xf3, 0xf8));
    cxGrid1->setFilterRowVisible(false);
    cxGrid1->setDataset(dm_.Q_Stok_Hareket);
    Panel7 = new QWidget;
    Panel7->setObjectName(QStringLiteral("Panel7"));
    // The panel colour comes from a fixed integer converted by colorFromWindows, in the same way
    // as the colours stored in the settings.
    Panel7->setStyleSheet(QStringLiteral("#Panel7 { background: %1; }")
                              .arg(sv::ui::colorFromWindows(4940275).name()));
    auto* totals = new QHBoxLayout(Panel7);
    cxDBLabel2 = new QLabel;
    cxDBLabel2->setObjectName(QStringLiteral("cxDBLabel2"));
    cxDBLabel2->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    cxDBLabel1 = new QLabel;
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    cxDBLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxDBLabel1->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 27px;"));
    totals->addWidget(cxDBLabel2);
    totals->addWidget(cxDBLabel1, 1);
    check_->addWidget(cxDBLabel3);
    check_->addWidget(Panel5);
    check_->addWidget(cxDBMemo1);
    check_->addWidget(cxGrid1, 1);
    check_->addWidget(Panel7);

    // The group column, the product area and the check side by side; the user drags the two
    // handles: cxSplitter2 at the group column's right edge, cxSplitter3 at the product area's.
    columns_ = new QSplitter(Qt::Horizontal);
    columns_->setObjectName(QStringLiteral("spl_Alt"));
    columns_->addWidget(pnl_Grubu);
    columns_->addWidget(pnl_Stok);
    columns_->addWidget(pnl_Adisyon);
    // Only the check column, at index 2, takes extra width when the window grows.
    columns_->setStretchFactor(2, 1);
    columns_->setChildrenCollapsible(false);
    // Handle 1 sits between widgets 0 and 1, the group column's right edge; handle 2 sits between
    // the product area and the check.
    cxSplitter2 = columns_->handle(1);
    cxSplitter2->setObjectName(QStringLiteral("cxSplitter2"));
    cxSplitter3 = columns_->handle(2);
    cxSplitter3->setObjectName(QStringLiteral("cxSplitter3"));

    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(2);
    lowerLayout->addWidget(Panel3);
    lowerLayout->addWidget(Panel4);
    lowerLayout->addWidget(columns_, 1);

    cxSplitter1 = new QSplitter(Qt::Vertical);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    cxSplitter1->addWidget(pnl_MasaBaslik);
    cxSplitter1->addWidget(lower);
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(cxSplitter1);

    // the product search's result list floats over the product area
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(work_[10].model());
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(32);
    DBGrid1->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; background: #fffbe6;"));
    DBGrid1->installEventFilter(this);
    DBGrid1->hide();
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this](const QModelIndex& index) {
        // The double-clicked row becomes current in work_[10], because searchEnter reads STOK_ID
        // from the current row.
        work_[10].moveTo(index.row());
        searchEnter();
    }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The panel's own menu commands need no open check and no right, so they are enabled once they
    // have an action.
    auto own = [](QString caption, std::function<void()> action) {
        Command c;
        c.needsCheck = false;
        c.caption = std::move(caption);
        c.action = std::move(action);
        return c;
    };
    auto ownItem = [this, own](const char* name, const char* caption, std::function<void()> action) {
        return [this, name, command = own(QString::fromUtf8(caption), std::move(action))] {
            commandItem(PopupMenu1, QLatin1String(name), command);
        };
    };
    auto subMenu = [this, itemsOf](const char* caption, Place place) {
        return [this, itemsOf, caption, place] {
            QMenu* sub = PopupMenu1->addMenu(QString::fromUtf8(caption));
            fill(place, {}, itemsOf(sub), sub);
        };
    };
    // The items take orders 30 to 70, with separators before the save group at 30 and the receipt
    // submenus at 60; registry items fall in between by their own orders.
    fill(Place::PanelMenu,
         {{30, true, ownItem("po_PanelKaydet", "Panel Görünümü Kaydet", [this] { savePanelLayout(); })},
          {40, false, ownItem("po_GridKaydet", "Grid Görünümü Kaydet", [this] { cxGrid1->saveLayout(folder_); })},
          {50, false, ownItem("po_GridOzellestir", "Grid Görünüm Özelleştir", [this] { cxGrid1->toggleColumnChooser(); })},
          {60, true, subMenu("Termal Fiş Dizayn", Place::PanelDesignMenu)},
          {70, false, subMenu("Termal Fiş Önizle", Place::PanelPreviewMenu)}},
         itemsOf(PopupMenu1), PopupMenu1);

    // the check area follows the selected table
    for (sv::ds::Dataset* ds : {dm_.Q_Masa, dm_.Q_Adisyon, dm_.qry_Sum}) {
        connect(ds, &sv::ds::Dataset::currentChanged, this, [this] { refreshCheckArea(); });
        connect(ds, &sv::ds::Dataset::opened, this, [this] { refreshCheckArea(); });
        connect(ds, &sv::ds::Dataset::closed, this, [this] { refreshCheckArea(); });
        connect(ds, &sv::ds::Dataset::rowChanged, this, [this] { refreshCheckArea(); });
    }
    // textEdited fires only for user typing, so the setText below does not re-enter this handler;
    // the cursor is put back where the user left it.
    connect(edt_StokAra, &QLineEdit::textEdited, this, guarded([this](const QString& typed) {
        const QString shown = sv::tables::searchCase(dm_, typed);
        if (shown != typed) {
            const int cursor = edt_StokAra->cursorPosition();
            edt_StokAra->setText(shown);
            edt_StokAra->setCursorPosition(cursor);
        }
        searchChanged(shown);
    }));
}

// ------------------------------------------------------------------ building

void TL_Adisyon::FormCreate()
{
    // The settings table must be open, because every size, colour and font below is read from it.
    if (!dm_.T_Dokunmatik->isActive())
        dm_.T_Dokunmatik->open();
    if (wait_)
        wait_->showNow(QStringLiteral("Panel Oluşturuluyor..."));
    // Any std::exception while building leaves built_ false and keeps its text; the panel still
    // opens and shows a "define tables and stock" message.
    try {
        dm_.Q_Garson->open();
        sv::data::Tdegiskenler(dm_, work_).SatisTablolariAc();
        buildTables();
        buildGroupsAndProducts();
        // Without at least one group, groupOrder_.front() below would be invalid, so an empty list
        // is treated as a build failure.
        if (groupOrder_.empty())
            throw sv::fb::Error(QStringLiteral("no product group"));
        // The group dataset is left at eof by buildGroupsAndProducts, so it is moved back to its
        // first row.
        work_[4].first();
        Grubu_Bul(groupOrder_.front());
        cxGrid1->restoreLayout(folder_);
        built_ = true;
    } catch (const std::exception& e) {
        buildProblem_ = QString::fromUtf8(e.what());
    }
    if (wait_)
        wait_->hide();
    if (!built_)
        prompter().message(QStringLiteral("Lütfen masa ve stokları tanımlayınız!"), QStringLiteral("Panel Boş"));
    dm_.flags.HareketModu = 1;
    // The stored sizes are where the panel starts; the user drags from there.
    cxSplitter1->setSizes({qMax(40, setting(dm_, "MASA_PANEL_W")), qMax(200, height() - setting(dm_, "MASA_PANEL_W"))});
    const int groups = qMax(40, setting(dm_, "GRUBU_PANEL_W")), products = qMax(40, setting(dm_, "STOK_PANEL_W"));
    // For example, group 120 and product 300 in a 1200-wide window give {120, 300, 780}; the check
    // column gets at least 200.
    columns_->setSizes({groups, products, qMax(200, width() - groups - products)});
    refreshCheckArea();
}

void TL_Adisyon::buildTables()
{
    // Read from the buffer, so the check of every table is not read on the way; the walk
    // ends on the last table, which is then the selected one.
    sv::ds::Dataset& masa = *dm_.Q_Masa;
    masa.fetchAll();
    const int cId = masa.fieldIndex("MASA_ID"), cAd = masa.fieldIndex("MASA_ADI"),
              cDurum = masa.fieldIndex("ACIK_KAPALI"), cTutar = masa.fieldIndex("TUTAR"),
              cAcilis = masa.fieldIndex("ACILIS_TARIHI");
    QStringList skipped;
    for (int row = 0; row < masa.recordCount(); ++row) {
        const int id = masa.value(row, cId).toInt();
        // Ids outside 1..kTables get no button and are listed in the message below.
        if (id < 1 || id > kTables) {
            skipped << QString::number(id);
            continue;
        }
        const QString name = masa.value(row, cAd).toString();
        auto* b = new TouchButton(pnl_MasaBaslik);
        b->setObjectName(QStringLiteral("b_%1").arg(id));
        b->setTag(id);
        b->resize(setting(dm_, "MASA_W"), setting(dm_, "MASA_H"));
        b->setFontColor(colour(dm_, "MASA_FONT_RENK"));
        b->setFontPointSize(setting(dm_, "MASA_FONT_SIZE"));
        b->setBold(on(dm_.dokunmatik("MASA_BOLD")));
        b->setCaption(name);
        connect(b, &QPushButton::clicked, this, guarded([this, b] {
            // The id is read back from the "b_" object name, so the button's name and id must stay
            // in step.
            pr_MasaBUL(b->objectName().mid(2).toInt());
        }));
        TableButtons[size_t(id - 1)] = b;
        tableOrder_.push_back(id);
        PaintTableButton(id, masa.value(row, cDurum).toInt(), name, masa.value(row, cTutar),
                         masa.value(row, cAcilis).toDateTime());
    }
    // Making the last table current after the walk is what leaves it selected.
    if (!masa.isEmpty())
        masa.last();
    layoutTables();
    if (!skipped.isEmpty())
        prompter().message(QStringLiteral("Numarası 1 ile 1000 arasında olmayan masalar panele konmadı: %1")
                               .arg(skipped.join(QStringLiteral(", "))));
}

void TL_Adisyon::buildGroupsAndProducts()
{
    sv::data::Tdegiskenler(dm_, work_).GrupStokAc();
    sv::ds::Dataset& groups = work_[4];
    sv::ds::Dataset& products = work_[5];
    const bool showPrice = on(dm_.dokunmatik("STOK_FIYAT_OPSIYON"));
    const QString priceMask = dm_.dokunmatik("STOK_STRING");
    QStringList skipped;
    for (groups.first(); !groups.eof(); groups.next()) {
        const int gid = groups.field("GRUBU_ID").asInteger();
        // Groups outside 1..kGroups are skipped along with their products; each skip is reported
        // as "grup n".
        if (gid < 1 || gid > kGroups) {
            skipped << QStringLiteral("grup %1").arg(gid);
            continue;
        }
        auto* g = new TouchButton(pnl_Grubu);
        g->setObjectName(QStringLiteral("Grb_%1").arg(gid));
        g->setTag(gid);
        g->resize(setting(dm_, "GRUBU_W"), setting(dm_, "GRUBU_H"));
        g->setCaption(groups.field("GRUBU").asString());
        g->setFontColor(colour(dm_, "GRUBU_FONT_RENK"));
        g->setFontPointSize(setting(dm_, "GRUBU_FONT_SIZE"));
        g->setBackgroundColor(colour(dm_, "GRUBU_RENK"));
        g->setBold(on(dm_.dokunmatik("GRUBU_BOLD")));
        connect(g, &QPushButton::clicked, this, guarded([this, g] { Grubu_Bul(g->objectName().mid(4).toInt()); }));
        GroupButtons[size_t(gid - 1)] = g;
        groupOrder_.push_back(gid);

        // Each group gets its own page under pnl_Stok; the page shows the group's name in grey
        // behind its product buttons and starts hidden.
        auto* page = new QLabel(groups.field("GRUBU").asString(), pnl_Stok);
        page->setObjectName(QStringLiteral("GroupPanel_%1").arg(gid));
        page->setAlignment(Qt::AlignCenter);
        page->setStyleSheet(QStringLiteral("color: #9aa5b1; font-size: 20px;"));
        page->hide();
        GroupPanels[size_t(gid - 1)] = page;

        auto& list = groupProducts_[gid];
        // The product dataset is walked from its first row for each group, and the ids read are
        // listed under that group in groupProducts_.
        for (products.first(); !products.eof(); products.next()) {
            const int sid = products.field("STOK_ID").asInteger();
            if (sid < 1 || sid > kProducts) {
                skipped << QStringLiteral("stok %1").arg(sid);
                continue;
            }
            auto* p = new TouchButton(page);
            p->setObjectName(QStringLiteral("Stk_%1").arg(sid));
            p->setTag(sid);
            p->resize(setting(dm_, "STOK_W"), setting(dm_, "STOK_H"));
            p->setBackgroundColor(colour(dm_, "STOK_RENK"));
            p->setFontColor(colour(dm_, "STOK_FONT_RENK"));
            p->setFontPointSize(setting(dm_, "STOK_FONT_SIZE"));
            p->setBold(on(dm_.dokunmatik("STOK_BOLD")));
            QString caption = products.field("STOK_ADI").asString();
            // With the price option on, the caption becomes name, "-" and the price formatted by
            // STOK_STRING.
            if (showPrice)
                caption += QStringLiteral("-") + sv::text::formatNumber(products.field("SATIS_FIYATI").asFloat(), priceMask);
            p->setCaption(caption);
            const QString picture = products.field("RESIM_YERI").asString();
            if (!picture.isEmpty())
                p->setPicture(folder_ + QLatin1Char('/') + picture);  // a missing file: no picture
            connect(p, &QPushButton::clicked, this,
                    guarded([this, p] { addProduct(p->objectName().mid(4).toInt(), sv::tables::AddVariant::Button); }));
            // Product id sid goes at sid + 999, so product 1 takes index 1000, right after table
            // 1000 at 999.
            TableButtons[size_t(sid + 999)] = p;
            list.push_back(sid);
        }
    }
    layoutGroups();
    layoutProducts();
    if (!skipped.isEmpty())
        prompter().message(QStringLiteral("Numarası aralık dışında olan kayıtlar panele konmadı: %1")
                               .arg(skipped.join(QStringLiteral(", "))));
}

void TL_Adisyon::layoutTables()
{
    const int w = setting(dm_, "MASA_W"), h = setting(dm_, "MASA_H");
    // The row width is the table area's current width, so narrowing the area moves buttons into
    // more rows.
    const auto pos = sv::tables::flowInRows(int(tableOrder_.size()), pnl_MasaBaslik->width(), w, h);
    for (size_t i = 0; i < tableOrder_.size(); ++i)
        TableButtons[size_t(tableOrder_[i] - 1)]->move(pos[i]);
}

void TL_Adisyon::layoutGroups()
{
    const int w = setting(dm_, "GRUBU_W"), h = setting(dm_, "GRUBU_H");
    const auto pos = sv::tables::flowInColumns(int(groupOrder_.size()), pnl_Grubu->height(), w, h);
    for (size_t i = 0; i < groupOrder_.size(); ++i)
        GroupButtons[size_t(groupOrder_[i] - 1)]->move(pos[i]);
}

void TL_Adisyon::layoutProducts()
{
    const int w = setting(dm_, "STOK_W"), h = setting(dm_, "STOK_H");
    for (const auto& [gid, list] : groupProducts_) {
        QWidget* page = GroupPanels[size_t(gid - 1)];
        page->setGeometry(pnl_Stok->rect());
        // Every group page is laid out in columns as high as the product area, whether or not it
        // is shown.
        const auto pos = sv::tables::flowInColumns(int(list.size()), pnl_Stok->height(), w, h);
        for (size_t i = 0; i < list.size(); ++i)
            TableButtons[size_t(list[i] + 999)]->move(pos[i]);
    }
}

bool TL_Adisyon::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events for the whole application, so Delete is caught here before the
    // focused control can handle it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // the note box, the search box, the grids, an open cell editor: Delete asks to cancel the line
        auto* w = qobject_cast<QWidget*>(watched);
        // Only widgets inside this panel's window count; Delete in another window passes through
        // untouched.
        if (w && w->isWidgetType() && w->window() == this) {
            deleteKey();
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        if (watched == pnl_MasaBaslik)
            layoutTables();
        else if (watched == pnl_Grubu)
            layoutGroups();
        else if (watched == pnl_Stok)
            layoutProducts();
    } else if (watched == edt_StokAra && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down in the search box moves into the result list and selects its first row if nothing
        // is selected yet.
        if (key->key() == Qt::Key_Down && DBGrid1->isVisible()) {
            DBGrid1->setFocus();
            if (!DBGrid1->currentIndex().isValid() && DBGrid1->model()->rowCount() > 0)
                DBGrid1->selectRow(0);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            sv::ui::runGuarded([this] { searchEnter(); });
            return true;
        }
    } else if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            sv::ui::runGuarded([this] {
                if (DBGrid1->currentIndex().isValid())
                    work_[10].moveTo(DBGrid1->currentIndex().row());
                searchEnter();
            });
            return true;
        }
    } else if (watched == cxDBMemo1) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
            // Without an open check, clicking or focusing the note is refused with a message, and
            // focus goes to the table area instead.
            if (!hasOpenCheck()) {
                prompter().message(QStringLiteral("Adisyon Kapalı"), QStringLiteral("hata"), MessageIcon::Warning);
                pnl_MasaBaslik->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the note stores it, through memoLeft.
            sv::ui::runGuarded([this] { memoLeft(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ selection and painting

void TL_Adisyon::pr_MasaBUL(int masaId)
{
    // Touching the selected table again reads it again (another workstation may have changed
    // it); another table is located, and a table gone elsewhere leaves the selection as it is.
    if (dm_.Q_Masa->isActive() && !dm_.Q_Masa->isEmpty() && dm_.Q_Masa->field("MASA_ID").asInteger() == masaId &&
        !dm_.Q_Masa->isEditing())
        dm_.Q_Masa->refreshCurrent();
    else
        dm_.Q_Masa->locate("MASA_ID", masaId);
}

void TL_Adisyon::Grubu_Bul(int grubuId)
{
    // All group pages are hidden first, so an unknown group id leaves the product area empty.
    for (int gid : groupOrder_)
        GroupPanels[size_t(gid - 1)]->hide();
    if (grubuId >= 1 && grubuId <= kGroups && GroupPanels[size_t(grubuId - 1)]) {
        QWidget* page = GroupPanels[size_t(grubuId - 1)];
        // The page is sized to the product area when it is shown, because that area may have been
        // resized while the page was hidden.
        page->setGeometry(pnl_Stok->rect());
        page->show();
    }
}

void TL_Adisyon::PaintTableButton(int masaId, int acikKapali, const QString& masaAdi, const QVariant& tutar,
                                  const QDateTime& acilis)
{
    dm_.paintTable(masaId, acikKapali, masaAdi, tutar, acilis);
}

bool TL_Adisyon::busy() const
{
    // another window over the panel, or a sale being edited: the tick waits
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window other than this panel counts as busy.
    if (modal && modal != this)
        return true;
    for (const sv::ds::Dataset* ds : {dm_.Q_Masa, dm_.Q_Adisyon, dm_.Q_Stok_Hareket, dm_.Q_Adisyon_2, dm_.Q_Stok_Hareket_2})
        if (ds->isEditing())
            return true;
    // a cell being typed into: a re-read would take the typing away
    for (const sv::ui::DataGrid* grid : findChildren<sv::ui::DataGrid*>())
        if (grid->isEditingCell())
            return true;
    return false;
}

void TL_Adisyon::onTick()
{
    if (busy())
        return;
    sv::data::Tdegiskenler state(dm_, work_);
    // A wake that arrived while the panel was busy is handled on the first quiet tick, before the
    // regular tick work.
    if (wakePending_) {
        wakePending_ = false;
        state.HareketKontrol();
    }
    state.timerTick();
}

void TL_Adisyon::onSalesChanged()
{
    // Sales changes are acted on only when the TCP_ID setting is exactly "True".
    if (dm_.ayar("TCP_ID") != QLatin1String("True"))
        return;  // the change check is off
    // A stopped timer, for example before FormShow or after close, also defers the read to a later
    // tick.
    if (busy() || !dm_.Timer1.isActive()) {
        wakePending_ = true;  // a window or an edit is open: the next quiet tick reads
        return;
    }
    wakePending_ = false;
    sv::data::Tdegiskenler(dm_, work_).HareketKontrol();
}

void TL_Adisyon::onReconnected()
{
    wakePending_ = false;
    // a dataset the lost connection caught closed (a re-read under way) is opened again
    sv::data::Tdegiskenler(dm_, work_).SatisTablolariAc();
    // Changes made elsewhere during the outage are read again before every table is repainted.
    dm_.foreignChangesSeen = dm_.readForeignChanges();
    RepaintAllTables();
    refreshCheckArea();
}

void TL_Adisyon::RepaintAllTables()
{
    sv::data::Tdegiskenler(dm_, work_).RepaintAllTables();
}

void TL_Adisyon::refreshCheckArea()
{
    cxDBLabel3->setText(dm_.Q_Masa->isActive() ? dm_.Q_Masa->field("MASA_ADI").asString() : QString());
    const bool sum = dm_.qry_Sum->isActive() && !dm_.qry_Sum->field("T_ARA_TUTAR").isNull();
    cxDBLabel1->setText(sum ? dm_.qry_Sum->field("T_ARA_TUTAR").displayText() : QString());
    cxDBLabel2->setText(dm_.Q_Adisyon->isActive() && !dm_.Q_Adisyon->isEmpty()
                            ? dm_.Q_Adisyon->field("TARIH").asDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                            : QString());
    // While the note has focus its text is not replaced, so a refresh does not wipe out what the
    // user is typing.
    if (!cxDBMemo1->hasFocus()) {
        const QString note = hasOpenCheck() ? dm_.Q_Adisyon->field("ACIKLAMA").asString() : QString();
        if (cxDBMemo1->toPlainText() != note)
            cxDBMemo1->setPlainText(note);
    }
}

bool TL_Adisyon::hasOpenCheck() const
{
    return dm_.Q_Adisyon->isActive() && !dm_.Q_Adisyon->isEmpty();
}

void TL_Adisyon::memoLeft()
{
    if (!hasOpenCheck())
        return;
    // The note is cut to 175 characters. The check is put into edit and posted every time, but the
    // field is written only when the text differs.
    const QString note = cxDBMemo1->toPlainText().left(175);
    dm_.Q_Adisyon->edit();
    if (dm_.Q_Adisyon->field("ACIKLAMA").asString() != note)
        dm_.Q_Adisyon->field("ACIKLAMA").setValue(note);
    dm_.Q_Adisyon->post();
    dm_.commitMain();
}

// ------------------------------------------------------------------ adding products

void TL_Adisyon::addProduct(int stokId, sv::tables::AddVariant variant)
{
    using Outcome = sv::tables::AddResult::Outcome;
    const auto r = sv::tables::AddProductLine(dm_, work_, stokId, variant);
    // More than one check on the table stops the add with a message, shown as a warning for a
    // button press and with no icon for a search.
    if (r.outcome == Outcome::SeveralChecks) {
        prompter().message(sv::tables::severalChecksMessage(variant), QString(),
                           variant == sv::tables::AddVariant::Button ? MessageIcon::Warning : MessageIcon::None);
        return;
    }
    if (r.outcome != Outcome::Added)
        return;
    // After a successful add, the extras command and then the quantity pad run if the result asks
    // for them and the command has an action.
    if (r.openExtras && commands_[QLatin1String(sv::tables::command::Extras)].action)
        commands_[QLatin1String(sv::tables::command::Extras)].action();
    if (r.openQuantityPad && commands_[QLatin1String(sv::tables::command::QuantityPad)].action)
        commands_[QLatin1String(sv::tables::command::QuantityPad)].action();
}

void TL_Adisyon::searchChanged(const QString& text)
{
    if (text.isEmpty()) {
        hideSearch();
        return;
    }
    sv::tables::searchProducts(dm_, work_, text);
    // Column 1 of the result model is hidden, and column 0 is made 350 wide inside a 250-wide
    // list.
    DBGrid1->setColumnHidden(1, true);
    DBGrid1->setColumnWidth(0, 350);
    // The list's left edge is 30 px inside the product area's right edge; for a 400-wide area that
    // is x 370 in the area, mapped to the window. Its top is 10 px below the search box.
    const QPoint at = pnl_Stok->mapTo(this, QPoint(qMax(0, pnl_Stok->width() - 30), 0));
    DBGrid1->setGeometry(at.x(), edt_StokAra->mapTo(this, QPoint(0, edt_StokAra->height())).y() + 10, 250, 350);
    DBGrid1->show();
    DBGrid1->raise();
    if (DBGrid1->model()->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TL_Adisyon::searchEnter()
{
    sv::ds::Dataset& found = work_[10];
    // With nothing found the list and the typed text stay, so the user can correct the search.
    if (!found.isActive() || found.isEmpty()) {
        prompter().message(QStringLiteral("Stok Yok"));
        return;  // the list stays
    }
    const int stokId = found.field("STOK_ID").asInteger();
    try {
        addProduct(stokId, sv::tables::AddVariant::Search);
    } catch (...) {
        prompter().message(QStringLiteral("Beklenmeyen bir hata oluştu\nÇift adisyon oluşmuş olabilir\n"
                                          "Sunucu ile bağlantı kesilmiş olabilir"));
    }
    hideSearch();
    edt_StokAra->clear();
    edt_StokAra->setFocus();
}

void TL_Adisyon::hideSearch()
{
    DBGrid1->hide();
    // Closing the result dataset means a later Enter with no new search finds it inactive and
    // shows "Stok Yok".
    work_[10].close();
}

// ------------------------------------------------------------------ commands

const std::vector<std::pair<int, const char*>>& TL_Adisyon::quantityButtons()
{
    // Pairs each number from 2 to 8 with a tool button's object name.
    static const std::vector<std::pair<int, const char*>> buttons = {
        {2, "ToolButton5"}, {3, "ToolButton6"}, {4, "ToolButton9"}, {5, "ToolButton10"},
        {6, "ToolButton11"}, {7, "ToolButton12"}, {8, "ToolButton15"}};
    return buttons;
}

void TL_Adisyon::wire(const sv::windowkit::CommandRegistry& commands)
{
    using sv::windowkit::Surface;
    for (const QString& name : commands.names(Surface::Panel)) {
        const sv::windowkit::CommandAction action = *commands.find(Surface::Panel, name);
        // The action captures the registry by reference, so the registry must outlive the panel;
        // each run passes the panel's data, folder, wait window and registry as the context.
        setCommand(name, [this, action, &commands] {
            action({dm_, work_, folder_, this, wait_, &commands});
        });
    }
}

void TL_Adisyon::setCommand(const QString& name, std::function<void()> action)
{
    auto it = commands_.find(name);
    // A registry name the panel has no control for is a wiring error, raised at construction.
    if (it == commands_.end())
        throw sv::windowkit::WiringError(QStringLiteral("the table panel offers no command named %1").arg(name));
    it->second.action = std::move(action);
    // States are applied again so the control enables as soon as its action arrives.
    applyCommandStates();
}

void TL_Adisyon::runCommand(const QString& name)
{
    auto it = commands_.find(name);
    // Unknown names and commands without an action do nothing.
    if (it == commands_.end() || !it->second.action)
        return;
    const Command& c = it->second;
    // A command that needs a check is refused while none is open, with the refusal's own message,
    // title and icon choice.
    if (c.needsCheck && !hasOpenCheck()) {
        prompter().message(c.refusal.message, c.refusal.title, c.refusal.warning ? MessageIcon::Warning : MessageIcon::None);
        return;
    }
    c.action();
}

void TL_Adisyon::applyCommandStates()
{
    for (auto& [name, c] : commands_) {
        const bool enabled = allowed(c);
        for (QObject* control : c.controls) {
            if (auto* w = qobject_cast<QWidget*>(control))
                w->setEnabled(enabled);
            else if (auto* a = qobject_cast<QAction*>(control))
                a->setEnabled(enabled);
        }
    }
}

bool TL_Adisyon::allowed(const Command& c) const
{
    // A command is allowed only with an action, and with its right if it names one.
    return c.action && (!c.right || sv::data::hasRight(dm_, *c.right));
}

void TL_Adisyon::FormShow()
{
    applyCommandStates();
    // The timer and the sales listening start here, not at construction, so ticks and wakes begin
    // only once the panel is shown.
    dm_.Timer1.start();
    dm_.listenForSalesChanges(true);
    dm_.flags.ParcaModu = 1;
}

void TL_Adisyon::savePanelLayout()
{
    // MASA_PANEL_W receives the table area's height, the split FormCreate restores vertically; the
    // other two receive column widths.
    dm_.storeTouchSettings({{QStringLiteral("MASA_PANEL_W"), pnl_MasaBaslik->height()},
                            {QStringLiteral("GRUBU_PANEL_W"), pnl_Grubu->width()},
                            {QStringLiteral("STOK_PANEL_W"), pnl_Stok->width()}});
}

void TL_Adisyon::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        deleteKey();
        return;
    }
    // Escape is swallowed so the dialog's default reject does not close the panel.
    if (event->key() == Qt::Key_Escape)
        return;  // the panel closes only through "Çıkış" or its close box
    QDialog::keyPressEvent(event);
}

void TL_Adisyon::deleteKey()
{
    // Delete anywhere in the panel asks to cancel the current line, with the line-cancel right.
    const QString cancel = QLatin1String(sv::tables::command::CancelLine);
    // The operator[] lookup yields an empty command when the name is missing, and an empty command
    // is never allowed, so Delete then does nothing.
    if (allowed(commands_[cancel]))
        sv::ui::runGuarded([this, cancel] { runCommand(cancel); });
}

void TL_Adisyon::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->exec(event->globalPos());
}

void TL_Adisyon::closeEvent(QCloseEvent* event)
{
    // Listening and the timer stop on close, so nothing re-reads while the panel is not shown; the
    // destructor stops them again.
    sv::ui::runGuarded([this] { dm_.listenForSalesChanges(false); });
    dm_.Timer1.stop();
    QDialog::closeEvent(event);
}
