/*
 * Builds and runs the customer list: a search row, the customer grid over Q_Cari and the movement
 * grid over qry_Cari_Hareket, with two tool bars. The constructor opens the customer data and
 * restores the stored layout. done, or failing that the destructor, closes the customer data, with
 * closed_ keeping it to one close. Commands act on the current customer or movement row and open
 * their cards modally. In picking mode a double click fills choice_ or attaches a delivery
 * customer, then accepts the dialog.
 */
#include "u_L_Cari.h"

#include "customermovementcard.h"
#include "extract.h"
#include "u_F_Cari.h"
#include "data/cardrules.h"
#include "data/rights.h"
#include "platform/text/turkishcase.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using sv::ui::DataGrid;
using sv::ui::guarded;
using sv::ui::MessageIcon;
using sv::ui::prompter;
namespace acc = sv::accounts;

namespace {

// Turns a UTF-8 glyph literal into the QString that addTool expects.
QToolButton* tool(QWidget* bar, const QString& name, const QString& caption, const char* glyph, const QColor& colour)
{
    return sv::ui::addTool(bar, name, caption, QString::fromUtf8(glyph), colour);
}

// Picking modes: a sale on credit, a delivery customer, a partial collection's credit part.
bool picking(int mode)
{
    // Mode 0, and any value other than 2, 3 or 4, is not picking, so a double click opens the card
    // instead.
    return mode == 2 || mode == 3 || mode == 4;
}

}  // namespace

TL_Cari::TL_Cari(sv::data::Tdm& dm, sv::data::WorkQueries& work, const QString& programFolder, QWidget* parent,
                 int CariSecimModu)
    : MasterDetailList(parent, QStringLiteral("L_Cari"), QStringLiteral("Cari Liste"), QSize(1100, 720)),
      dm_(dm), work_(work), folder_(programFolder), CariSecimModu_(CariSecimModu)
{
    // Opened to pick by someone without the customer right: search and pick, nothing else.
    editable_ = !picking(CariSecimModu_) || sv::data::hasRight(dm, "MODUL_CARI");

    QVBoxLayout* root = this->root();
    const QColor blue(0x2e, 0x6d, 0xa4), green(0x2e, 0x8b, 0x57), red(0xb0, 0x3a, 0x2e), grey(0x6b, 0x77, 0x85);

    QWidget* bar1 = sv::ui::toolRow(this);
    // Collects every data-changing button so all of them can be enabled or disabled together once
    // the movement bar has added its own. Yenile and Çıkış are kept out, so they stay usable in
    // read-only picking.
    QList<QToolButton*> changing;
    changing << tool(bar1, QStringLiteral("btn_YeniCari"), QStringLiteral("Yeni Cari Kart "), "+", green);
    connect(changing.back(), &QToolButton::clicked, this, guarded(this, &TL_Cari::yeniCari));
    changing << tool(bar1, QStringLiteral("btn_CariDuzelt"), QStringLiteral("Cari Düzelt"), "✎", blue);
    connect(changing.back(), &QToolButton::clicked, this, guarded(this, &TL_Cari::cariDuzelt));
    changing << tool(bar1, QStringLiteral("btn_Sil"), QStringLiteral("Sil"), "✕", red);
    connect(changing.back(), &QToolButton::clicked, this, guarded(this, &TL_Cari::sil));
    connect(tool(bar1, QStringLiteral("btn_Yenile"), QStringLiteral("Yenile"), "↻", blue), &QToolButton::clicked, this,
            guarded(this, &TL_Cari::yenile));
    changing << tool(bar1, QStringLiteral("btn_Yazdir"), QStringLiteral("Yazdır"), "▤", grey);
    connect(changing.back(), &QToolButton::clicked, this, guarded(this, &TL_Cari::yazdir));
    // The stretch pushes Çıkış to the right end of the first bar.
    static_cast<QHBoxLayout*>(bar1->layout())->addStretch();
    connect(tool(bar1, QStringLiteral("btn_Cikis"), QStringLiteral("Çıkış"), "↩", grey), &QToolButton::clicked, this,
            &QDialog::reject);
    root->addWidget(bar1);

    auto* search = new QWidget(this);
    search->setObjectName(QStringLiteral("Panel1"));
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(6, 4, 6, 4);
    auto* icon = new QLabel(search);
    icon->setPixmap(sv::ui::glyphIcon(QStringLiteral("⌕"), blue, 24).pixmap(24, 24));
    edt_CariAra = new QLineEdit(search);
    edt_CariAra->setObjectName(QStringLiteral("edt_CariAra"));
    edt_CariAra->setPlaceholderText(QStringLiteral("Cari adı ile ara"));
    edt_CariAra->setMaxLength(60);
    edt_CariAra->setMinimumHeight(28);
    // The filter lets the Down key in the search box move the focus into the customer grid; see
    // eventFilter.
    edt_CariAra->installEventFilter(this);
    searchLayout->addWidget(icon);
    searchLayout->addWidget(edt_CariAra, 1);
    root->addWidget(search);

    // changing is captured by reference, and movementBar appends its buttons to it. The movement
    // buttons reach the enabling loop below only if addGrids calls this factory before that loop
    // runs.
    addGrids(folder_, QStringLiteral("L_Cari"), QStringLiteral("L_CariHareket"), {},
             [this, &changing](QWidget* lower) { return movementBar(lower, changing); });
    const QString money = sv::text::kMoneyMask;
    cxGrid1->setFilterRowVisible(true);
    cxGrid1->setColumns({{"CARI_ID", "NO", 60}, {"CARI_KODU", "CARİ KODU", 110}, {"CARI_ADI", "CARİ ADI", 280},
                         {"TELEFON", {}, 130}, {"BORC", "BORÇ", 120, money}, {"ALACAK", {}, 120, money},
                         {"BAKIYE", "BAKİYE", 120, money}});
    cxGrid1->setRowHeight(28);
    cxGrid2->setFilterRowVisible(true);
    cxGrid2->setColumns({{"TARIH", {}, 130, "dd.MM.yyyy HH:mm"}, {"ISLEM_TIPI", "İŞLEM TİPİ", 140},
                         {"GIREN", "BORCU", 110, money}, {"CIKAN", "ALACAGI", 110, money}, {"FIS_NO", "FİŞ NO", 80},
                         {"ACIKLAMA", "AÇIKLAMA", 200}, {"CARI_ID", {}, 60}, {"MODUL_ID", {}, 70},
                         {"ADISYON_ID", {}, 80}, {"ISLEM_ID", {}, 70}, {"TURU_ID", {}, 60}});
    // The handlers check editable_ again, because they are public and can be called without the
    // buttons.
    for (QToolButton* b : changing)
        b->setEnabled(editable_);

    connect(edt_CariAra, &QLineEdit::textChanged, this, guarded([this](const QString& t) { searchChanged(t); }));
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, guarded(this, &TL_Cari::customerChosen));
    // A double click on a movement edits it only when editing is allowed; otherwise it does
    // nothing.
    connect(cxGrid2, &DataGrid::rowDoubleClicked, this, guarded([this] {
                if (editable_)
                    hareketDuzelt();
            }));

    // On create: the settings, no row pending, every customer, the stored layouts.
    dm_.T_Ayar->open();
    // Upper-casing of the search text is on only when CARI_CASE holds exactly the text True.
    upperCase_ = dm_.ayar("CARI_CASE") == QLatin1String("True");
    // CARI_H is the customer grid height that gorunumuKaydet stores; restoreView applies it.
    const int height = dm_.T_Ayar->field("CARI_H").asInteger();
    acc::openCustomerList(dm_);
    // The grids get their datasets only after openCustomerList has opened them.
    cxGrid1->setDataset(dm_.Q_Cari);
    cxGrid2->setDataset(dm_.qry_Cari_Hareket);
    restoreView(height);
    edt_CariAra->setFocus();
}

QWidget* TL_Cari::movementBar(QWidget* lower, QList<QToolButton*>& changing)
{
    const QColor blue(0x2e, 0x6d, 0xa4), red(0xb0, 0x3a, 0x2e), grey(0x6b, 0x77, 0x85);
    QWidget* bar2 = sv::ui::toolRow(lower);
    const QColor in(0x1b, 0x7f, 0x79), out(0xa0, 0x52, 0x2d);
    int n = 0;
    for (const acc::CustomerMovementKind& k : acc::customerMovementKinds()) {
        // n counts the kinds already added. At n == 2 a separator follows the first two buttons,
        // and at n == 6 another follows the next four.
        if (n == 2 || n == 6)
            sv::ui::addSeparator(bar2);
        ++n;
        // Copied into a local, so each lambda captures its own movement value.
        const acc::CustomerMovement movement = k.movement;
        // turuId 1 gives a plus glyph in the "in" colour; any other turuId gives a minus in the
        // "out" colour.
        changing << tool(bar2, QLatin1String(k.button), QString::fromUtf8(k.caption), k.turuId == 1 ? "+" : "−",
                         k.turuId == 1 ? in : out);
        connect(changing.back(), &QToolButton::clicked, this, guarded([this, movement] { yeniHareket(movement); }));
    }
    sv::ui::addSeparator(bar2);
    changing << tool(bar2, QStringLiteral("btn_HareketDuzelt"), QStringLiteral("Hareket Düzelt"), "✎", blue);
    connect(changing.back(), &QToolButton::clicked, this, guarded(this, &TL_Cari::hareketDuzelt));
    changing << tool(bar2, QStringLiteral("btn_HareketSil"), QStringLiteral("Hareket Sil"), "✕", red);
    connect(changing.back(), &QToolButton::clicked, this, guarded(this, &TL_Cari::hareketSil));
    sv::ui::addSeparator(bar2);
    // The navigator moves through qry_Cari_Hareket, the movement grid's dataset.
    for (QToolButton* b : sv::ui::navigatorButtons(bar2, {grey, true}, dm_.qry_Cari_Hareket))
        bar2->layout()->addWidget(b);
    static_cast<QHBoxLayout*>(bar2->layout())->addStretch();
    return bar2;
}

TL_Cari::~TL_Cari()
{
    // done sets closed_ after closing the customer data. The destructor therefore closes it only
    // when the dialog is destroyed without passing through done.
    if (!closed_)
        sv::ui::runGuarded([this] { acc::closeCustomerList(dm_); });
}

void TL_Cari::done(int result)
{
    // accept, reject and Çıkış all end here. The close runs under runGuarded before closed_ is set
    // and the dialog finishes.
    sv::ui::runGuarded([this] { acc::closeCustomerList(dm_); });
    closed_ = true;
    QDialog::done(result);
}

bool TL_Cari::eventFilter(QObject* watched, QEvent* event)
{
    // Only the Down key in the search box is taken. Returning true keeps the line edit from
    // handling that key as well.
    if (watched == edt_CariAra && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        cxGrid1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TL_Cari::searchChanged(const QString& text)
{
    // Example: typing "a" makes the text "A". setText fires textChanged again, and on that second
    // call upper equals text, so the search runs once with "A".
    if (upperCase_) {
        const QString upper = sv::text::turkishUpper(text);
        if (upper != text) {
            // The cursor is saved and restored around setText, so typing in the middle of the text
            // does not jump to its end.
            const int at = edt_CariAra->cursorPosition();
            edt_CariAra->setText(upper);  // searches again, with the upper-case text
            edt_CariAra->setCursorPosition(at);
            return;
        }
    }
    acc::searchCustomers(dm_, text);
}

void TL_Cari::openCard(const QString& caption)
{
    TF_Cari card(dm_, this);
    card.setWindowTitle(caption);
    card.exec();
}

void TL_Cari::yeniCari()
{
    if (!editable_)
        return;
    // When newCardRow refuses, the message is shown and no card opens.
    if (!sv::data::newCardRow(dm_, *dm_.Q_Cari)) {
        prompter().message(QStringLiteral("Yeni kayıt modundasınız!"));
        return;
    }
    openCard(QStringLiteral("[Yeni]-Cari Kart"));
}

void TL_Cari::cariDuzelt()
{
    if (!editable_ || dm_.Q_Cari->isEmpty())
        return;
    openCard(QStringLiteral("[Düzelt]-Cari Kart"));
}

void TL_Cari::customerChosen()
{
    if (dm_.Q_Cari->isEmpty())
        return;
    // For a mode that is not picking, the double click falls back to cariDuzelt, which still
    // checks editable_.
    const int mode = CariSecimModu_;
    if (!picking(mode)) {
        cariDuzelt();
        return;
    }
    // Mode 3 accepts the list even when the attach fails, after the warning. choice_ stays empty
    // in that case.
    if (mode == 3) {
        // a delivery: the customer and the address go onto the table's open check now
        if (!acc::attachDeliveryCustomer(dm_, dm_.Q_Cari->field("CARI_ID").value()))
            prompter().message(sv::data::checkClosedText(), QStringLiteral("hata"), MessageIcon::Warning);
        accept();
        return;
    }
    // Modes 2 and 4 store the customer's id and name. The opener reads them through choice() after
    // accept.
    choice_ = Choice{dm_.Q_Cari->field("CARI_ID").asInteger(), dm_.Q_Cari->field("CARI_ADI").asString()};
    accept();
}

void TL_Cari::sil()
{
    if (!editable_ || dm_.Q_Cari->isEmpty())
        return;
    // a movement booked meanwhile by another workstation keeps the customer
    deleteAsked([this] { return acc::customerHasMovements(dm_); }, QStringLiteral("hareket gören cari silinemez!"),
                QStringLiteral("Cari kart silinecek! Onaylıyor musunuz?"), [this] { return acc::deleteCustomer(dm_); });
}

void TL_Cari::yenile()
{
    // Refresh is not gated by editable_, so it also works in read-only picking.
    acc::rereadCustomers(dm_);
}

void TL_Cari::yazdir()
{
    // The extract needs editing rights and a current customer.
    if (!editable_ || dm_.Q_Cari->isEmpty())
        return;
    Tr_CariExtre extract(dm_, work_, this);
    extract.exec();
}

void TL_Cari::yeniHareket(acc::CustomerMovement movement)
{
    if (!editable_ || dm_.Q_Cari->isEmpty())
        return;
    const acc::CustomerMovementKind& kind = acc::kindOf(movement);
    // When startCustomerMovement fails, the kind's no-account message is shown and no card opens.
    if (!acc::startCustomerMovement(dm_, movement)) {
        prompter().message(acc::noAccountMessage(kind));
        return;
    }
    auto card = makeCustomerMovementCard(dm_, kind, this);
    card->setWindowTitle(QString::fromUtf8(kind.newTitle));
    card->exec();
}

void TL_Cari::hareketDuzelt()
{
    if (!editable_)
        return;
    // An empty result, when no kind is found for the current movement, makes the command do
    // nothing.
    const auto kind = acc::locateCustomerMovement(dm_);
    if (!kind)
        return;
    auto card = makeCustomerMovementCard(dm_, *kind, this);
    card->setWindowTitle(QString::fromUtf8(kind->changeTitle));
    card->exec();
}

void TL_Cari::hareketSil()
{
    // The activity check comes first, so isEmpty is only asked of an open movement query.
    if (!editable_ || !dm_.qry_Cari_Hareket->isActive() || dm_.qry_Cari_Hareket->isEmpty())
        return;
    if (!prompter().question(QStringLiteral("Cari Fiş Hareketi silinecek! Onaylıyor musunuz?")))
        return;
    // Only the BelongsToCheck outcome is reported; the other outcomes stay silent here.
    if (acc::deleteCustomerMovement(dm_) == acc::MovementDeletion::BelongsToCheck)
        prompter().message(QStringLiteral("Bağlı adisyonlar manuel silinemez!"), QStringLiteral("Uyarı"),
                           MessageIcon::Information);
}

void TL_Cari::gorunumuKaydet()
{
    // Stores the grid height as CARI_H, which the constructor reads on the next open.
    dm_.storeSettings({{QStringLiteral("CARI_H"), cxGrid1->height()}});
}
