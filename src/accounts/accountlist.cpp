#include "accountlist.h"

#include "movementcard.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::DataGrid;
using sv::ui::guarded;
using sv::ui::MessageIcon;
using sv::ui::prompter;
namespace acc = sv::accounts;

namespace {

QToolButton* tool(QWidget* bar, const QString& name, const QString& caption, const QString& glyphText,
                  const QColor& colour)
{
    return sv::ui::addTool(bar, name, caption, glyphText, colour);
}

QToolButton* tool(QWidget* bar, const char* name, const char* caption, const char* glyphText, const QColor& colour)
{
    return sv::ui::addTool(bar, QLatin1String(name), QString::fromUtf8(caption), QString::fromUtf8(glyphText), colour);
}

}  // namespace

AccountList::AccountList(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder,
                         const sv::accounts::Ledger& ledger, const AccountListLook& look, QWidget* parent)
    : QDialog(parent, Qt::Window), dm_(dm), work_(work), folder_(programFolder), ledger_(ledger), look_(look)
{
    setObjectName(look.objectName);
    setWindowTitle(look.title);
    setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; }"));
    resize(1000, 700);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    const QColor blue(0x2e, 0x6d, 0xa4), green(0x2e, 0x8b, 0x57), red(0xb0, 0x3a, 0x2e), grey(0x6b, 0x77, 0x85);
    QWidget* bar1 = sv::ui::toolRow(this);
    connect(tool(bar1, look.newName, look.newCaption, QStringLiteral("+"), green), &QToolButton::clicked, this,
            guarded([this] { yeniHesap(); }));
    connect(tool(bar1, "btn_Duzelt", "Düzelt", "✎", blue), &QToolButton::clicked, this, guarded([this] { duzelt(); }));
    connect(tool(bar1, "btn_Sil", "Sil", "✕", red), &QToolButton::clicked, this, guarded(this, &AccountList::sil));
    connect(tool(bar1, "btn_Yenile", "Yenile", "↻", blue), &QToolButton::clicked, this, guarded(this, &AccountList::yenile));
    connect(tool(bar1, "btn_Yazdir", "Yazdır", "▤", grey), &QToolButton::clicked, this, guarded(this, &AccountList::yazdir));
    static_cast<QHBoxLayout*>(bar1->layout())->addStretch();
    connect(tool(bar1, "btn_Cikis", "Çıkış", "↩", grey), &QToolButton::clicked, this, &QDialog::reject);
    root->addWidget(bar1);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    cxGrid1 = new DataGrid(splitter);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setLayoutName(look.accountLayout);
    cxGrid1->setColumns(look.accountColumns);
    cxGrid1->setRowHeight(28);

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    QWidget* bar2 = sv::ui::toolRow(lower);
    const struct {
        QString name;
        QString caption;
        QString glyph;
        QColor colour;
        int kind;
    } kinds[] = {{look.inName, look.inCaption, QStringLiteral("+"), green, acc::CashIn},
                 {look.outName, look.outCaption, QStringLiteral("−"), red, acc::CashOut},
                 {QStringLiteral("btn_Gelir"), QStringLiteral("Gelir Fişi"), QStringLiteral("+"), QColor(0x1b, 0x7f, 0x79), acc::Income},
                 {QStringLiteral("btn_Gider"), QStringLiteral("Gider Fişi"), QStringLiteral("−"), QColor(0xa0, 0x52, 0x2d), acc::Expense}};
    for (const auto& k : kinds) {
        const int kind = k.kind;
        connect(tool(bar2, k.name, k.caption, k.glyph, k.colour), &QToolButton::clicked, this,
                guarded([this, kind] { yeniHareket(kind); }));
    }
    connect(tool(bar2, "btn_HareketDuzelt", "Hareket Düzelt", "✎", blue), &QToolButton::clicked, this,
            guarded(this, &AccountList::hareketDuzelt));
    connect(tool(bar2, "btn_HareketSil", "Hareket Sil", "✕", red), &QToolButton::clicked, this,
            guarded(this, &AccountList::hareketSil));
    sv::ui::addSeparator(bar2);
    const struct {
        const char* name;
        const char* glyph;
        void (sv::ds::Dataset::*move)();
    } nav[] = {{"btn_Ilk", "⇤", &sv::ds::Dataset::first}, {"btn_Onceki", "◀", &sv::ds::Dataset::prior},
               {"btn_Sonraki", "▶", &sv::ds::Dataset::next}, {"btn_Son", "⇥", &sv::ds::Dataset::last}};
    for (const auto& n : nav) {
        auto move = n.move;
        connect(tool(bar2, n.name, "", n.glyph, grey), &QToolButton::clicked, this, guarded([this, move] {
                    if (ledger_.movements->isActive())
                        (ledger_.movements->*move)();
                }));
    }
    static_cast<QHBoxLayout*>(bar2->layout())->addStretch();
    lowerLayout->addWidget(bar2);
    cxGrid2 = new DataGrid(lower);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setLayoutName(look.movementLayout);
    cxGrid2->setFilterRowVisible(true);
    cxGrid2->setColumns(look.movementColumns);
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, guarded(this, &AccountList::hareketDuzelt));
    lowerLayout->addWidget(cxGrid2, 1);
    root->addWidget(splitter, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    root->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(PopupMenu1->addAction(QStringLiteral("Görünümü Kaydet")), &QAction::triggered, this,
            guarded(this, &AccountList::gorunumuKaydet));
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Grid Başlık Özelleştir")), &QAction::triggered, this,
            [this] { cxGrid1->toggleColumnChooser(); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Başlık Kaydet")), &QAction::triggered, this,
            [this] { cxGrid1->saveLayout(folder_); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Detay Özelleştir")), &QAction::triggered, this,
            [this] { cxGrid2->toggleColumnChooser(); });
    connect(PopupMenu1->addAction(QStringLiteral("Grid Detay Kaydet")), &QAction::triggered, this,
            [this] { cxGrid2->saveLayout(folder_); });

}

void AccountList::openAccounts()
{
    dm_.T_Ayar->open();
    const int height = dm_.T_Ayar->field(ledger_.heightSetting).asInteger();
    ledger_.accounts->open();  // its movements open with it
    cxGrid1->setDataset(ledger_.accounts);
    cxGrid2->setDataset(ledger_.movements);
    cxGrid1->restoreLayout(folder_);
    cxGrid2->restoreLayout(folder_);
    if (height > 0)
        splitter->setSizes({height, qMax(200, this->height() - height)});
}

AccountList::~AccountList()
{
    try {
        ledger_.accounts->close();
    } catch (...) {
    }
}

void AccountList::done(int result)
{
    sv::ui::runGuarded([this] { ledger_.accounts->close(); });
    QDialog::done(result);
}

void AccountList::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->exec(event->globalPos());
}

void AccountList::sil()
{
    if (ledger_.accounts->isEmpty())
        return;
    if (acc::accountHasMovements(dm_, ledger_)) {
        prompter().message(look_.hasMovementsMessage, QStringLiteral("Uyarı"), MessageIcon::Information);
        return;
    }
    if (!prompter().question(look_.deleteQuestion))
        return;
    // a movement booked meanwhile by another workstation keeps the account
    if (!acc::deleteAccount(dm_, ledger_))
        prompter().message(look_.hasMovementsMessage, QStringLiteral("Uyarı"), MessageIcon::Information);
}

void AccountList::yenile()
{
    ledger_.movements->reopen();
}

void AccountList::yazdir()
{
    if (ledger_.accounts->isEmpty())
        return;
    std::unique_ptr<QDialog> extract(makeExtract());
    extract->exec();
}

void AccountList::yeniHareket(int kind)
{
    if (ledger_.accounts->isEmpty())
        return;
    acc::startMovement(dm_, ledger_, kind);
    openMovement(kind);
}

void AccountList::hareketDuzelt()
{
    if (ledger_.movements->isEmpty())
        return;
    const int kind = ledger_.movements->field("TURU_ID").asInteger();
    if (kind < acc::Income || kind > acc::CashOut)
        return;
    if (kind == acc::Income || kind == acc::Expense)
        acc::loadTypes(dm_, kind);
    openMovement(kind);
}

void AccountList::openMovement(int kind)
{
    std::unique_ptr<MovementCard> card(static_cast<MovementCard*>(makeMovementCard(acc::isIncoming(kind))));
    card->setTypeBoxVisible(kind == acc::Income || kind == acc::Expense);
    card->setWindowTitle(acc::movementCaption(ledger_, kind));
    card->exec();
}

void AccountList::hareketSil()
{
    if (ledger_.movements->isEmpty())
        return;
    if (acc::movementBelongsToCheck(ledger_)) {
        prompter().message(QStringLiteral("Bağlı adisyonlar manuel silinemez!"), QStringLiteral("Uyarı"),
                           MessageIcon::Information);
        return;
    }
    if (!prompter().question(QStringLiteral("Hareket silinecek! Onaylıyor musunuz?")))
        return;
    acc::deleteMovement(dm_, ledger_);
}

void AccountList::gorunumuKaydet()
{
    dm_.storeSettings({{ledger_.heightSetting, cxGrid1->height()}});
}
