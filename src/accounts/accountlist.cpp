/*
 * A base dialog that lists a ledger's accounts above the current account's movements. The
 * constructor builds both toolbars and both grids, and derives their object names and captions
 * from the ledger's noun. Subclasses supply account entry, the movement card and the extract, and
 * call openAccounts once their dataset is ready. Each command returns quietly on an empty dataset
 * and otherwise hands dm_ and ledger_ to the accounts functions. Deletions go through deleteAsked
 * with a check that can refuse them. The accounts dataset is closed in done and again in the
 * destructor.
 */
#include "accountlist.h"

#include "movementcard.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>

using sv::ui::DataGrid;
using sv::ui::guarded;
using sv::ui::prompter;
namespace acc = sv::accounts;

namespace {

// Takes QString arguments, for names and captions built at run time from the noun.
QToolButton* tool(QWidget* bar, const QString& name, const QString& caption, const QString& glyphText,
                  const QColor& colour)
{
    return sv::ui::addTool(bar, name, caption, glyphText, colour);
}

// Takes literals, decoded as UTF-8 so Turkish letters and the glyph characters survive.
QToolButton* tool(QWidget* bar, const char* name, const char* caption, const char* glyphText, const QColor& colour)
{
    return sv::ui::addTool(bar, QLatin1String(name), QString::fromUtf8(caption), QString::fromUtf8(glyphText), colour);
}

}  // namespace

AccountList::AccountList(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder,
                         const sv::accounts::Ledger& ledger, const AccountListLook& look, QWidget* parent)
    : MasterDetailList(parent, QStringLiteral("L_") + ledger.noun, ledger.noun + QStringLiteral(" Listesi"),
                       QSize(1000, 700)),
      dm_(dm), work_(work), folder_(programFolder), ledger_(ledger), look_(look)
{
    setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; }"));

    const QColor blue(0x2e, 0x6d, 0xa4), green(0x2e, 0x8b, 0x57), red(0xb0, 0x3a, 0x2e), grey(0x6b, 0x77, 0x85);
    QWidget* bar1 = sv::ui::toolRow(this);
    connect(tool(bar1, QStringLiteral("btn_Yeni") + ledger.noun, QStringLiteral("Yeni ") + ledger.noun,
                 QStringLiteral("+"), green),
            &QToolButton::clicked, this,
            guarded([this] { yeniHesap(); }));
    connect(tool(bar1, "btn_Duzelt", "Düzelt", "✎", blue), &QToolButton::clicked, this, guarded([this] { duzelt(); }));
    connect(tool(bar1, "btn_Sil", "Sil", "✕", red), &QToolButton::clicked, this, guarded(this, &AccountList::sil));
    connect(tool(bar1, "btn_Yenile", "Yenile", "↻", blue), &QToolButton::clicked, this, guarded(this, &AccountList::yenile));
    connect(tool(bar1, "btn_Yazdir", "Yazdır", "▤", grey), &QToolButton::clicked, this, guarded(this, &AccountList::yazdir));
    // The stretch pushes the exit button to the far end of the row. The cast assumes toolRow lays
    // its row out horizontally.
    static_cast<QHBoxLayout*>(bar1->layout())->addStretch();
    // Not guarded: QDialog::reject ends in done, which closes the accounts dataset.
    connect(tool(bar1, "btn_Cikis", "Çıkış", "↩", grey), &QToolButton::clicked, this, &QDialog::reject);
    root()->addWidget(bar1);

    // The lower bar can only be built once the lower area exists, so it is passed as a callback.
    // The callback copies the colours.
    addGrids(folder_, QStringLiteral("L_") + ledger.noun, QStringLiteral("L_") + ledger.noun + QStringLiteral("Hareket"),
             {}, [this, blue, green, red, grey](QWidget* lower) { return movementBar(lower, blue, green, red, grey); });
    QList<sv::ui::GridColumn> accountColumns = look.accountColumns;
    // The three totals always follow the subclass's own columns, all with the same width and the
    // money mask.
    for (const auto& [column, caption] : {std::pair{"GIREN", "GİREN"}, {"CIKAN", "ÇIKAN"}, {"BAKIYE", "BAKİYE"}})
        accountColumns.append({QLatin1String(column), QString::fromUtf8(caption), look.totalsWidth, sv::text::kMoneyMask});
    cxGrid1->setColumns(accountColumns);
    cxGrid1->setRowHeight(28);
    cxGrid2->setFilterRowVisible(true);
    cxGrid2->setColumns(look.movementColumns);
    // Double-clicking a movement does the same as the Hareket Düzelt button.
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, guarded(this, &AccountList::hareketDuzelt));
}

QWidget* AccountList::movementBar(QWidget* lower, const QColor& blue, const QColor& green, const QColor& red,
                                  const QColor& grey)
{
    QWidget* bar2 = sv::ui::toolRow(lower);
    // The two register or bank slips take their names from the noun, while income and expense keep
    // fixed names.
    const struct {
        QString name;
        QString caption;
        QString glyph;
        QColor colour;
        int kind;
    } kinds[] = {{QStringLiteral("btn_%1Giris").arg(ledger_.noun), QStringLiteral("%1 Giriş Fişi").arg(ledger_.noun),
                  QStringLiteral("+"), green, acc::CashIn},
                 {QStringLiteral("btn_%1Cikis").arg(ledger_.noun), QStringLiteral("%1 Çıkış Fişi").arg(ledger_.noun),
                  QStringLiteral("−"), red, acc::CashOut},
                 {QStringLiteral("btn_Gelir"), QStringLiteral("Gelir Fişi"), QStringLiteral("+"), QColor(0x1b, 0x7f, 0x79), acc::Income},
                 {QStringLiteral("btn_Gider"), QStringLiteral("Gider Fişi"), QStringLiteral("−"), QColor(0xa0, 0x52, 0x2d), acc::Expense}};
    for (const auto& k : kinds) {
        // Copied to a local so each lambda holds its own int.
        const int kind = k.kind;
        connect(tool(bar2, k.name, k.caption, k.glyph, k.colour), &QToolButton::clicked, this,
                guarded([this, kind] { yeniHareket(kind); }));
    }
    connect(tool(bar2, "btn_HareketDuzelt", "Hareket Düzelt", "✎", blue), &QToolButton::clicked, this,
            guarded(this, &AccountList::hareketDuzelt));
    connect(tool(bar2, "btn_HareketSil", "Hareket Sil", "✕", red), &QToolButton::clicked, this,
            guarded(this, &AccountList::hareketSil));
    sv::ui::addSeparator(bar2);
    for (QToolButton* b : sv::ui::navigatorButtons(bar2, {grey, true}, ledger_.movements))
        bar2->layout()->addWidget(b);
    static_cast<QHBoxLayout*>(bar2->layout())->addStretch();
    return bar2;
}

void AccountList::openAccounts()
{
    dm_.T_Ayar->open();
    // Read before the datasets open. gorunumuKaydet writes the grid's height back under the same
    // setting.
    const int height = dm_.T_Ayar->field(ledger_.heightSetting).asInteger();
    ledger_.accounts->open();  // its movements open with it
    // The grids are bound only after the open.
    cxGrid1->setDataset(ledger_.accounts);
    cxGrid2->setDataset(ledger_.movements);
    restoreView(height);
}

AccountList::~AccountList()
{
    // Exceptions are swallowed, because one escaping a destructor would terminate the program.
    try {
        ledger_.accounts->close();
    } catch (...) {
    }
}

void AccountList::done(int result)
{
    // Closes the accounts before the dialog ends, whatever the result.
    sv::ui::runGuarded([this] { ledger_.accounts->close(); });
    QDialog::done(result);
}

void AccountList::sil()
{
    if (ledger_.accounts->isEmpty())
        return;
    // a movement booked meanwhile by another workstation keeps the account
    deleteAsked([this] { return acc::accountHasMovements(dm_, ledger_); }, look_.hasMovementsMessage,
                ledger_.noun + QStringLiteral(" başlığı silinecek! Onaylıyor musunuz?"),
                [this] { return acc::deleteAccount(dm_, ledger_); });
}

void AccountList::yenile()
{
    ledger_.movements->reopen();
}

void AccountList::yazdir()
{
    if (ledger_.accounts->isEmpty())
        return;
    // The extract dialog is owned here and deleted once exec returns.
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
    // A TURU_ID outside Income through CashOut opens no card.
    if (kind < acc::Income || kind > acc::CashOut)
        return;
    // Reloads the type list for the movement's kind, as startMovement does for a new one, so the
    // card's type box matches.
    if (kind == acc::Income || kind == acc::Expense)
        acc::loadTypes(dm_, kind);
    openMovement(kind);
}

void AccountList::openMovement(int kind)
{
    // The cast relies on the subclass returning a MovementCard. The card is deleted when exec
    // returns.
    std::unique_ptr<MovementCard> card(static_cast<MovementCard*>(makeMovementCard(acc::isIncoming(kind))));
    card->setTypeBoxVisible(kind == acc::Income || kind == acc::Expense);
    card->setWindowTitle(acc::movementCaption(ledger_, kind));
    card->exec();
}

void AccountList::hareketSil()
{
    if (ledger_.movements->isEmpty())
        return;
    deleteAsked([this] { return acc::movementBelongsToCheck(ledger_); },
                QStringLiteral("Bağlı adisyonlar manuel silinemez!"), QStringLiteral("Hareket silinecek! Onaylıyor musunuz?"),
                [this] {
                    // deleteMovement reports nothing, so the lambda always answers true.
                    acc::deleteMovement(dm_, ledger_);
                    return true;
                });
}

void AccountList::gorunumuKaydet()
{
    // Paired with openAccounts, which restores the view from this height.
    dm_.storeSettings({{ledger_.heightSetting, cxGrid1->height()}});
}
