/*
 * Shows the product list in a filtered grid bound to the shared dm_.Q_Stok dataset, with a name
 * search box and add, edit, delete, refresh, print and movements actions. The constructor builds
 * the toolbar and grid, opens the product list through sv::stock, binds the grid to Q_Stok and
 * restores its stored layout. Each click handler except exit's is wrapped by guarded. Typing in
 * the box searches Q_Stok again, after forcing Turkish upper case when the STOK_CASE setting asks
 * for it. The product list is closed once: in done when the dialog ends, or in the destructor when
 * done never ran, as tracked by closed_.
 */
#include "u_L_Stok.h"

#include "windowkit/reporting.h"
#include "menulist.h"
#include "products.h"
#include "u_F_Stok.h"
#include "u_L_StokHareket.h"

#include "platform/ui/listwindow.h"
#include "platform/text/turkishcase.h"
#include "platform/ui/guard.h"
#include "platform/ui/prompter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TL_Stok::TL_Stok(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : QDialog(parent), dm_(dm), work_(work)
{
    setObjectName(QStringLiteral("L_Stok"));
    setWindowTitle(QStringLiteral("Stok Listesi"));
    resize(1000, 640);

    using sv::ui::toolButton;
    // Blue is shared by Düzelt and Yenile, and grey colours the four navigator buttons.
    const QColor blue(0x1f, 0x6f, 0xb2), grey(0x5d, 0x6d, 0x7e);
    btn_YeniStok = toolButton(this, "btn_YeniStok", "Yeni Stok", "+", QColor(0x2e, 0xa0, 0x43));
    btn_Duzelt = toolButton(this, "btn_Duzelt", "Düzelt", "✎", blue);
    btn_Sil = toolButton(this, "btn_Sil", "Sil", "−", QColor(0xc0, 0x39, 0x2b));
    btn_Yenile = toolButton(this, "btn_Yenile", "Yenile", "↻", blue);
    btn_Yazdir = toolButton(this, "btn_Yazdir", "Yazdır", "▤", QColor(0x34, 0x49, 0x5e));
    btn_Hareketler = toolButton(this, "btn_Hareketler", "Hareketler", "⇅", QColor(0x8e, 0x6c, 0x3a));
    sv::ui::NavigatorLook navigator{grey};
    navigator.captions = true;
    // This call assigns the four navigator buttons, which drive dm_.Q_Stok, before the loop below
    // adds them to the bar.
    sv::ui::navigatorButtons(this, navigator, dm_.Q_Stok, btn_Ilk, btn_Onceki, btn_Sonraki, btn_Son);
    btn_Cikis = toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_YeniStok, btn_Duzelt, btn_Sil, btn_Yenile, btn_Yazdir, btn_Hareketler, btn_Ilk,
                           btn_Onceki, btn_Sonraki, btn_Son, btn_Cikis})
        bar->addWidget(b);
    // The stretch keeps the buttons packed to the left when the dialog widens.
    bar->addStretch(1);

    edt_Source = new QLineEdit(this);
    edt_Source->setObjectName(QStringLiteral("edt_Source"));
    edt_Source->setPlaceholderText(QStringLiteral("Stok adı ile ara"));
    edt_Source->setMaxLength(50);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_Stok"));
    // GIREN, CIKAN and ENVANTER give only a name and take the column defaults, while the two
    // prices are formatted with the money mask.
    cxGrid1DBTableView1->setColumns({{"STOK_ID", {}, 70}, {"STOK_KODU", {}, 90},
                                     {"SATIS_FIYATI", {}, 100, sv::text::kMoneyMask},
                                     {"ALIS_FIYATI", {}, 100, sv::text::kMoneyMask}, {"GRUBU", {}, 150},
                                     {"GRUBU_ID", {}, 70}, {"EK_MENU", {}, 70}, {"SIRA_NO", {}, 70},
                                     {"STOK_ADI", {}, 220}, {"RESIM_YERI", {}, 150}, {"BIRIM", {}, 90},
                                     {"STOK_TIPI", {}, 90}, {"STOK_TIPI_ID", {}, 90}, {"GIREN"}, {"CIKAN"},
                                     {"ENVANTER"}});
    cxGrid1DBTableView1->setFilterRowVisible(true);

    PopupMenu1 = sv::ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());
    PopupMenu1->addSeparator();
    // The design entry goes after the column menu's own entries, behind a separator.
    QAction* design = PopupMenu1->addAction(QStringLiteral("Dizayn"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(edt_Source);
    // Stretch factor 1 gives the grid all the spare height.
    layout->addWidget(cxGrid1DBTableView1, 1);

    // On create: the search box's case, every product, the stored layout.
    upperCase_ = dm_.ayar("STOK_CASE") == QLatin1String("True");
    // The list is opened before the grid binds to Q_Stok, so the grid and its restored layout meet
    // an open dataset.
    sv::stock::openProductList(dm_);
    cxGrid1DBTableView1->setDataset(dm_.Q_Stok);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());
    edt_Source->setFocus();

    connect(edt_Source, &QLineEdit::textChanged, this, guarded(this, &TL_Stok::edt_SourceChange));
    connect(btn_YeniStok, &QToolButton::clicked, this, guarded(this, &TL_Stok::btn_YeniStokClick));
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &TL_Stok::btn_DuzeltClick));
    // A row double-click opens the same edit card as Düzelt.
    connect(cxGrid1DBTableView1, &sv::ui::DataGrid::rowDoubleClicked, this, guarded(this, &TL_Stok::btn_DuzeltClick));
    connect(btn_Sil, &QToolButton::clicked, this, guarded(this, &TL_Stok::btn_SilClick));
    connect(btn_Yenile, &QToolButton::clicked, this, guarded(this, &TL_Stok::btn_YenileClick));
    connect(btn_Yazdir, &QToolButton::clicked, this, guarded(this, &TL_Stok::btn_YazdirClick));
    connect(btn_Hareketler, &QToolButton::clicked, this, guarded(this, &TL_Stok::btn_HareketlerClick));
    // Exit calls close directly, without a guard; closing a dialog ends in done, which closes the
    // product list.
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
    connect(design, &QAction::triggered, this, guarded(this, &TL_Stok::DizaynClick));
}

// Closes the product list only when done never ran, for example when the dialog is destroyed
// without being ended; the close runs through runGuarded, as it does in done.
TL_Stok::~TL_Stok()
{
    if (!closed_)
        sv::ui::runGuarded([this] { sv::stock::closeProductList(dm_); });
}

// Closes the product list before handing on to QDialog::done, and sets closed_ so the destructor
// does not close it a second time.
void TL_Stok::done(int result)
{
    sv::ui::runGuarded([this] { sv::stock::closeProductList(dm_); });
    closed_ = true;
    QDialog::done(result);
}

// With upper-casing on and text that changes, it writes the upper text back and returns. setText
// fires textChanged again, and that nested call finds the text already upper and does the search.
// Example: typing "a" sets "A", the nested call searches "A", and the outer call returns without
// searching.
void TL_Stok::edt_SourceChange(const QString& text)
{
    if (upperCase_) {
        const QString upper = sv::text::turkishUpper(text);
        if (upper != text) {
            // setText moves the cursor to the end, so the old position is saved here and put back
            // afterwards.
            const int at = edt_Source->cursorPosition();
            edt_Source->setText(upper);  // searches again, with the upper-case text
            edt_Source->setCursorPosition(at);
            return;
        }
    }
    sv::stock::searchProducts(dm_, text);
}

// Runs the product card modally on dm_; exec blocks until the card is closed.
void TL_Stok::openCard(const QString& caption)
{
    TF_Stok card(dm_, this);
    card.setWindowTitle(caption);
    card.exec();
}

void TL_Stok::btn_YeniStokClick()
{
    // Adding needs the products right; without it a message appears and nothing is appended.
    if (!sv::stock::mayEditProducts(dm_)) {
        prompter().message(sv::stock::kNoProductRight);
        return;
    }
    // The new product is appended before the card opens.
    sv::stock::appendProduct(dm_);
    openCard(QStringLiteral("[Yeni]-Stok"));
}

// Editing opens the card without the rights check that adding and deleting make.
void TL_Stok::btn_DuzeltClick()
{
    openCard(QStringLiteral("[Düzelt]-Stok"));
}

void TL_Stok::btn_SilClick()
{
    // An empty list returns quietly, before the rights check, so no message appears.
    if (dm_.Q_Stok->isEmpty())
        return;
    if (!sv::stock::mayEditProducts(dm_)) {
        prompter().message(sv::stock::kNoProductRight);
        return;
    }
    // Declining the question leaves the product untouched.
    if (!prompter().question(sv::stock::kDeleteProductQuestion))
        return;
    sv::stock::deleteProduct(dm_);
}

// Re-runs the list's current statement, staying on the same product when it is still listed.
void TL_Stok::btn_YenileClick()
{
    sv::ds::Dataset* stok = dm_.Q_Stok;
    // The id is read before close, which gives up the current row. When it is invalid, no locate
    // is tried and the reopened list stays wherever open puts it.
    const QVariant current = stok->field(QStringLiteral("STOK_ID")).value();
    stok->close();
    stok->open();
    if (current.isValid())
        stok->locate(QStringLiteral("STOK_ID"), current);
}

void TL_Stok::btn_YazdirClick()
{
    // work_[8] is bound for the menu list before the preview; DizaynClick makes the same binding,
    // so print and design see the same data.
    sv::stock::bindMenuList(dm_, work_[8]);
    sv::windowkit::previewReport(dm_, sv::stock::kMenuListTemplate, this);
}

void TL_Stok::btn_HareketlerClick()
{
    // The movements window reads the current product of Q_Stok, so it needs an open list that is
    // not empty.
    if (!dm_.Q_Stok->isActive() || dm_.Q_Stok->isEmpty())
        return;
    TL_StokHareket window(dm_, this);
    window.exec();
}

// Opens the menu-list template in the designer, bound exactly as for printing.
void TL_Stok::DizaynClick()
{
    sv::stock::bindMenuList(dm_, work_[8]);
    sv::windowkit::designReport(dm_, sv::stock::kMenuListTemplate, this);
}
