/*
 * Lists the physical stock over Q_Stok in a filterable grid, with a tool bar and a search box.
 * openPhysicalStock loads the data on creation and on Yenile, and searchPhysicalStock filters it
 * as the search text changes. closePhysicalStock runs from done, or from the destructor when done
 * never ran. Enter, a double click or Düzelt opens the product card. In selection modes 1 and 2,
 * choosing a product instead adds it to the open document through addProductLine and accepts the
 * dialog.
 */
#include "u_L_FzkStok.h"

#include "documents.h"
#include "products.h"
#include "u_F_Stok.h"
#include "u_L_StokHareket.h"

#include "platform/text/turkishcase.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QHBoxLayout>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

TL_FzkStok::TL_FzkStok(sv::data::Tdm& dm, QWidget* parent, int StokSecimModu)
    : QDialog(parent), dm_(dm), StokSecimModu_(StokSecimModu)
{
    setObjectName(QStringLiteral("L_FzkStok"));
    setWindowTitle(QStringLiteral("Fiziksel Stok Listesi"));
    resize(1000, 620);

    using sv::ui::toolButton;
    const QColor blue(0x1f, 0x6f, 0xb2), grey(0x5d, 0x6d, 0x7e);
    btn_YeniStok = toolButton(this, "btn_YeniStok", "Yeni Stok Giriş", "+", QColor(0x2e, 0xa0, 0x43));
    btn_Duzelt = toolButton(this, "btn_Duzelt", "Düzelt", "✎", blue);
    btn_Yenile = toolButton(this, "btn_Yenile", "Yenile", "↻", blue);
    btn_Hareketler = toolButton(this, "btn_Hareketler", "Hareketler", "⇅", QColor(0x8e, 0x6c, 0x3a));
    // navigatorButtons ties the first, previous, next and last buttons to Q_Stok.
    sv::ui::navigatorButtons(this, {grey}, dm_.Q_Stok, btn_Ilk, btn_Onceki, btn_Sonraki, btn_Son);
    btn_Cikis = toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_YeniStok, btn_Duzelt, btn_Yenile, btn_Hareketler, btn_Ilk, btn_Onceki, btn_Sonraki,
                           btn_Son, btn_Cikis})
        bar->addWidget(b);
    bar->addStretch(1);

    edt_StokAra = new QLineEdit(this);
    edt_StokAra->setObjectName(QStringLiteral("edt_StokAra"));
    edt_StokAra->setMaxLength(50);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Stok Ara :"), this));
    search->addWidget(edt_StokAra, 1);

    cxGrid1DBTableView1 = new sv::ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(QStringLiteral("L_FizikselStok"));
    // GIREN, CIKAN and ENVANTER share the quantity mask, and the two prices use the shared money
    // mask.
    const QString amount = sv::text::kMoneyMask, quantity = QStringLiteral("###,###,##0.##");
    cxGrid1DBTableView1->setColumns({{"STOK_ID", {}, 70}, {"STOK_KODU", {}, 90}, {"STOK_ADI", {}, 220},
                                     {"STOK_TIPI", {}, 90}, {"BIRIM", {}, 80}, {"SATIS_FIYATI", {}, 90, amount},
                                     {"GIREN", {}, 80, quantity}, {"CIKAN", {}, 80, quantity},
                                     {"ENVANTER", {}, 90, quantity}, {"GRUBU", {}, 140},
                                     {"ALIS_FIYATI", {}, 90, amount}, {"GRUBU_ID", {}, 70}, {"EK_MENU", {}, 70},
                                     {"SIRA_NO", {}, 70}, {"RESIM_YERI", {}, 140}, {"STOK_TIPI_ID", {}, 90}});
    cxGrid1DBTableView1->setFilterRowVisible(true);

    PopupMenu1 = sv::ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(search);
    layout->addWidget(cxGrid1DBTableView1, 1);

    // On create: the search box's case, the physical stock, the focus in the search box, the layout.
    upperCase_ = dm_.ayar("STOK_CASE") == QLatin1String("True");
    sv::stock::openPhysicalStock(dm_);
    cxGrid1DBTableView1->setDataset(dm_.Q_Stok);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());
    edt_StokAra->setFocus();
    // Both the search box and the grid's view are filtered so eventFilter can catch Enter and
    // Down.
    edt_StokAra->installEventFilter(this);
    cxGrid1DBTableView1->view()->installEventFilter(this);

    connect(edt_StokAra, &QLineEdit::textChanged, this, guarded(this, &TL_FzkStok::edt_StokAraChange));
    connect(btn_YeniStok, &QToolButton::clicked, this, guarded(this, &TL_FzkStok::btn_YeniStokClick));
    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &TL_FzkStok::btn_DuzeltClick));
    connect(btn_Yenile, &QToolButton::clicked, this, guarded(this, &TL_FzkStok::btn_YenileClick));
    connect(btn_Hareketler, &QToolButton::clicked, this, guarded(this, &TL_FzkStok::btn_HareketlerClick));
    connect(cxGrid1DBTableView1, &sv::ui::DataGrid::rowDoubleClicked, this, guarded(this, &TL_FzkStok::chooseProduct));
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
}

// When done has already closed the physical stock, closed_ keeps the destructor from closing it a
// second time.
TL_FzkStok::~TL_FzkStok()
{
    if (!closed_)
        sv::ui::runGuarded([this] { sv::stock::closePhysicalStock(dm_); });
}

void TL_FzkStok::done(int result)
{
    sv::ui::runGuarded([this] { sv::stock::closePhysicalStock(dm_); });
    closed_ = true;
    QDialog::done(result);
}

// Return or Enter in either watched widget chooses the current product and is consumed. Down in
// the search box moves focus to the grid. Every other event goes on to QDialog's filter.
bool TL_FzkStok::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sv::ui::runGuarded([this] { chooseProduct(); });
            return true;
        }
        if (watched == edt_StokAra && key == Qt::Key_Down) {
            cxGrid1DBTableView1->view()->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TL_FzkStok::chooseProduct()
{
    sv::ds::Dataset* stok = dm_.Q_Stok;
    const int mode = StokSecimModu_;
    // Mode 0, or any value other than 1 and 2, opens the card instead of adding a line.
    if (mode != 1 && mode != 2) {
        btn_DuzeltClick();
        return;
    }
    // An inactive or empty list adds nothing and the dialog stays open.
    if (!stok->isActive() || stok->isEmpty())
        return;
    // accept ends in done, so the physical stock is closed before the list goes away.
    sv::stock::addProductLine(dm_, stok->field(QStringLiteral("STOK_ID")).asInteger());
    accept();
}

void TL_FzkStok::edt_StokAraChange(const QString& text)
{
    // When turkishUpper changes the text it is written back, which fires textChanged again. That
    // second call finds nothing to change and searches, so each edit searches once; typing "i"
    // becomes "İ", and the search then runs for "İ".
    if (upperCase_) {
        const QString upper = sv::text::turkishUpper(text);
        if (upper != text) {
            const int at = edt_StokAra->cursorPosition();
            edt_StokAra->setText(upper);  // searches again, with the upper-case text
            // setText moves the cursor to the end, so the earlier position is put back.
            edt_StokAra->setCursorPosition(at);
            return;
        }
    }
    sv::stock::searchPhysicalStock(dm_, text);
}

void TL_FzkStok::btn_YeniStokClick()
{
    // appendStockProduct refuses without the products right, and kNoProductRight is shown. On
    // success the card opens titled as a new product.
    if (!sv::stock::appendStockProduct(dm_)) {
        prompter().message(sv::stock::kNoProductRight);
        return;
    }
    TF_Stok card(dm_, this);
    card.setWindowTitle(QStringLiteral("[Yeni]-Stok"));
    card.exec();
}

void TL_FzkStok::btn_DuzeltClick()
{
    // Nothing opens on an inactive or empty list.
    if (!dm_.Q_Stok->isActive() || dm_.Q_Stok->isEmpty())
        return;
    // the card shows without the products right but takes no change
    TF_Stok card(dm_, this);
    card.setWindowTitle(QStringLiteral("[Düzelt]-Stok"));
    card.exec();
}

void TL_FzkStok::btn_YenileClick()
{
    // The current STOK_ID is kept and located again after the reload; an invalid or null id leaves
    // the row where the reload put it.
    const QVariant current = dm_.Q_Stok->field(QStringLiteral("STOK_ID")).value();
    sv::stock::openPhysicalStock(dm_);
    if (current.isValid() && !current.isNull())
        dm_.Q_Stok->locate(QStringLiteral("STOK_ID"), current);
}

void TL_FzkStok::btn_HareketlerClick()
{
    // The movements window opens only when there is a current product.
    if (!dm_.Q_Stok->isActive() || dm_.Q_Stok->isEmpty())
        return;
    TL_StokHareket window(dm_, this);
    window.exec();
}
