/*
 * Windows for stock documents, with receipts and issues sharing one code path through a
 * DocumentTwin: the direction's names, captions, menu of kinds, card kind and questions.
 * DocumentList shows one direction's documents on Q_Fatura and opens the card for a new or the
 * current document. DocumentCard binds the header fields and the lines grid, and sends every
 * change through the documents functions (storeLineEdit, deleteLine, saveDocument, deleteDocument,
 * abandonDocument). finished_ records that the card's work is already settled, so done, the
 * destructor and the reconnect handler neither ask nor abandon a second time. While
 * dm.documentNotSaved() holds, moving to another document or starting a new one is refused.
 */
#include "documentwindows.h"

#include "products.h"
#include "u_F_Stok.h"
#include "u_L_FzkStok.h"

#include "platform/ui/bindings.h"
#include "platform/ui/guard.h"
#include "platform/ui/listwindow.h"
#include "platform/ui/prompter.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

using sv::ui::guarded;
using sv::ui::prompter;

namespace sv::stock {

const DocumentTwin& receiptTwin()
{
    // Built once and shared by every receipt window. In the kinds list, an empty text becomes a
    // menu separator.
    static const DocumentTwin twin{
        kReceipt,
        QStringLiteral("Stok Giriş Listesi"),
        QStringLiteral("L_StokGiris"),
        QStringLiteral("F_StokGiris"),
        QStringLiteral("Stok Giriş"),
        QStringLiteral("Yeni Stok Giriş"),
        {{QStringLiteral("Yeni Alış"), DocumentKind::Purchase},
         {QStringLiteral("Yeni Satış İade"), DocumentKind::SalesReturn},
         {QString(), DocumentKind::Purchase},
         {QStringLiteral("Diğer - [Sayım, Kayıp, Fire vb]"), DocumentKind::OtherReceipt}},
        DocumentKind::Receipt,
        QStringLiteral("Stok Giriş fişi kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?"),
        QStringLiteral("Stok Giriş Fişi fişi hareketler ile  silinecek!\rOnaylıyor musunuz?"),
        true,
    };
    return twin;
}

const DocumentTwin& issueTwin()
{
    // Like the receipt twin. Here the plain issue kind comes first in the menu and is also the
    // card's kind.
    static const DocumentTwin twin{
        kIssue,
        QStringLiteral("Stok Çıkış Fişi"),
        QStringLiteral("L_StokCikis"),
        QStringLiteral("F_StokCikis"),
        QStringLiteral("Stok Çıkış"),
        QStringLiteral("Yeni Stok Çıkış"),
        {{QStringLiteral("Yeni Stok Çıkış"), DocumentKind::Issue},
         {QStringLiteral("Yeni Alış İade"), DocumentKind::PurchaseReturn},
         {QString(), DocumentKind::Issue},
         {QStringLiteral("Diğer - [Sayım, Kayıp, Fire vb]"), DocumentKind::OtherIssue}},
        DocumentKind::Issue,
        QStringLiteral("Stok Çıkış fişi kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?"),
        QStringLiteral("Stok Çıkış Fişi fişi hareketler ile  silinecek!\rOnaylıyor musunuz?"),
        false,
    };
    return twin;
}

// ------------------------------------------------------------------------------------------ list

DocumentList::DocumentList(data::Tdm& dm, const DocumentTwin& twin, QWidget* parent)
    : QDialog(parent), dm_(dm), twin_(twin)
{
    // The object name and the grid's layout name are both listName, so each direction keeps its
    // own saved columns.
    setObjectName(twin.listName);
    setWindowTitle(twin.listCaption);
    resize(1000, 600);

    using ui::toolButton;
    const QColor blue(0x1f, 0x6f, 0xb2), grey(0x5d, 0x6d, 0x7e);
    btn_Yeni = toolButton(this, "btn_Yeni", twin.newButton, "+", QColor(0x2e, 0xa0, 0x43));
    mnu_Yeni = new QMenu(btn_Yeni);
    mnu_Yeni->setObjectName(QStringLiteral("mnu_Yeni"));
    // Menu entries follow the twin's order. k is copied so each action starts its own kind.
    for (const auto& [text, kind] : twin.kinds) {
        if (text.isEmpty()) {
            mnu_Yeni->addSeparator();
            continue;
        }
        QAction* item = mnu_Yeni->addAction(text);
        const DocumentKind k = kind;
        connect(item, &QAction::triggered, this, guarded([this, k] { startNew(k); }));
    }
    btn_Yeni->setMenu(mnu_Yeni);
    if (twin.kayitId == kReceipt) {
        // the button only drops its menu down
        btn_Yeni->setPopupMode(QToolButton::InstantPopup);
    } else {
        // a click starts a plain issue; the arrow offers the other kinds
        btn_Yeni->setPopupMode(QToolButton::MenuButtonPopup);
        connect(btn_Yeni, &QToolButton::clicked, this, guarded([this] { startNew(DocumentKind::Issue); }));
    }
    btn_Duzelt = toolButton(this, "btn_Duzelt", "Düzelt", "✎", blue);
    btn_Yenile = toolButton(this, "btn_Yenile", "Yenile", "↻", blue);
    // These buttons move Q_Fatura, the dataset the grid shows and the card edits.
    ui::navigatorButtons(this, {grey}, dm_.Q_Fatura, btn_Ilk, btn_Onceki, btn_Sonraki, btn_Son);
    btn_Cikis = toolButton(this, "btn_Cikis", "Çıkış", "✕", QColor(0x7f, 0x1d, 0x1d));
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btn_Yeni, btn_Duzelt, btn_Yenile, btn_Ilk, btn_Onceki, btn_Sonraki, btn_Son, btn_Cikis})
        bar->addWidget(b);
    bar->addStretch(1);

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(twin.listName);
    cxGrid1DBTableView1->setColumns({{"FATURA_ID", {}, 80}, {"TARIH", {}, 140, "dd.MM.yyyy HH:mm"},
                                     {"TURU_ID", {}, 70}, {"TURU", {}, 110}, {"SILME_ID", {}, 70},
                                     {"FIS_NO", {}, 100}, {"ACIKLAMA", {}, 200}, {"E_KULLANICI", {}, 100},
                                     {"E_TARIH", {}, 140, "dd.MM.yyyy HH:mm"}, {"S_KULLANICI", {}, 100},
                                     {"S_TARIH", {}, 140, "dd.MM.yyyy HH:mm"}, {"KAYIT_ID", {}, 70}});
    cxGrid1DBTableView1->setFilterRowVisible(true);
    // The column menu works on the grid's layout in the program folder, where restoreLayout reads
    // it back.
    PopupMenu1 = ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(cxGrid1DBTableView1, 1);

    // The list is opened before the grid is bound, and the layout is restored last, over the
    // columns just set.
    openDocumentList(dm_, twin.kayitId);
    cxGrid1DBTableView1->setDataset(dm_.Q_Fatura);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());

    connect(btn_Duzelt, &QToolButton::clicked, this, guarded(this, &DocumentList::btn_DuzeltClick));
    // A double click does what Düzelt does.
    connect(cxGrid1DBTableView1, &ui::DataGrid::rowDoubleClicked, this, guarded(this, &DocumentList::btn_DuzeltClick));
    connect(btn_Yenile, &QToolButton::clicked, this, guarded(this, &DocumentList::btn_YenileClick));
    connect(btn_Cikis, &QToolButton::clicked, this, &QDialog::close);
}

void DocumentList::startNew(DocumentKind kind)
{
    // The header is posted before the card opens, so the card finds it as the current document.
    startDocument(dm_, kind);
    openCard(QStringLiteral("[Yeni]-") + twin_.cardCaption);
}

void DocumentList::btn_DuzeltClick()
{
    // There is no card for an empty or closed list.
    if (!dm_.Q_Fatura->isActive() || dm_.Q_Fatura->isEmpty())
        return;
    openCard(QStringLiteral("[Düzelt]-") + twin_.cardCaption);
}

void DocumentList::btn_YenileClick()
{
    // The current document is remembered across the re-read. If it is gone, locate fails and the
    // list stays where the reopen left it.
    const QVariant current = dm_.Q_Fatura->field(QStringLiteral("FATURA_ID")).value();
    openDocumentList(dm_, twin_.kayitId);
    if (current.isValid() && !current.isNull())
        dm_.Q_Fatura->locate(QStringLiteral("FATURA_ID"), current);
}

// ------------------------------------------------------------------------------------------ card

DocumentCard::DocumentCard(data::Tdm& dm, const DocumentTwin& twin, bool fromList, QWidget* parent)
    : QDialog(parent), dm_(dm), twin_(twin), fromList_(fromList)
{
    setObjectName(twin.cardName);
    resize(1000, 620);
    // The card works on the same datasets as the list, and opens them only if nothing has yet.
    ds::Dataset* header = dm_.Q_Fatura;
    ds::Dataset* lines = dm_.Q_FaturaHareket;
    if (!header->isActive())
        header->open();
    // A document not saved when the server was lost is gone with the connection: the card ends
    // rather than go on with whichever document the list stands on now (the loss is told).
    connect(&dm_, &data::Tdm::reconnected, this, [this] {
        // finished_ is set before QDialog::done, which skips this class's done override. So the
        // lost document is neither asked about nor abandoned again.
        if (dm_.lostWork().contains(dm_.Q_Fatura->name()) && !finished_) {
            finished_ = true;
            QDialog::done(QDialog::Rejected);
        }
    });

    // header panel
    edt_FisNo = new QLineEdit(this);
    edt_FisNo->setObjectName(QStringLiteral("edt_FisNo"));
    // Up to 20 characters for the document number and 50 for the note.
    edt_FisNo->setMaxLength(20);
    edt_Tarih = new QDateTimeEdit(this);
    edt_Tarih->setObjectName(QStringLiteral("edt_Tarih"));
    edt_Tarih->setCalendarPopup(true);
    edt_Tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edt_Aciklama = new QLineEdit(this);
    edt_Aciklama->setObjectName(QStringLiteral("edt_Aciklama"));
    edt_Aciklama->setMaxLength(50);
    lbl_Turu = new QLabel(this);
    lbl_Turu->setObjectName(QStringLiteral("lbl_Turu"));
    lbl_Turu->setStyleSheet(QStringLiteral("font-weight: bold; color: #8e6c3a;"));
    // The bindings write the edits into the current Q_Fatura row, so saveDocument posts them with
    // the header.
    new ui::EditBinding(edt_FisNo, header, QStringLiteral("FIS_NO"));
    new ui::DateBinding(edt_Tarih, header, QStringLiteral("TARIH"));
    new ui::EditBinding(edt_Aciklama, header, QStringLiteral("ACIKLAMA"));
    new ui::LabelBinding(lbl_Turu, header, QStringLiteral("TURU"));
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Fiş No"), this), 0, 0);
    fields->addWidget(edt_FisNo, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Tarih"), this), 0, 2);
    fields->addWidget(edt_Tarih, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 1, 0);
    fields->addWidget(edt_Aciklama, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Fiş Türü"), this), 1, 2);
    fields->addWidget(lbl_Turu, 1, 3);
    fields->setColumnStretch(1, 1);

    // button row
    btn_Liste = ui::cardButton(this, "btn_Liste", QStringLiteral("Liste"));
    btn_SatirVazgec = ui::cardButton(this, "btn_SatirVazgec", QStringLiteral("Vazgeç"));
    btn_SatirSil = ui::cardButton(this, "btn_SatirSil", QStringLiteral("Sil"));
    btn_StokEkle = ui::cardButton(this, "btn_StokEkle", QStringLiteral("Stok Ekle"));
    btn_Duzenle = ui::cardButton(this, "btn_Duzenle", QStringLiteral("Düzenle"));
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {btn_Liste, btn_SatirVazgec, btn_SatirSil, btn_StokEkle, btn_Duzenle})
        row->addWidget(b);
    row->addStretch(1);

    // lines: what the user types is the quantity, the price, the discount and the note; the
    // keys and what the database keeps (amounts, change stamp) stay read-only
    const QString quantity = twin.kayitId == kIssue ? QStringLiteral("MIKTAR") : QStringLiteral("MIKTAR_2");
    // The quantity shows under the caption MIKTAR in both directions. Only the columns with the
    // two trues take input: quantity, price, discount and note.
    QList<ui::GridColumn> columns{{"STOK_KODU", {}, 90},
                                  {"STOK_ADI", {}, 200},
                                  {"BIRIM", {}, 80},
                                  {quantity, QStringLiteral("MIKTAR"), 80, "###,###,##0.##", true, true},
                                  {"SATIS_FIYATI", QStringLiteral("FIYAT"), 90, sv::text::kMoneyMask, true, true},
                                  {"TUTAR", {}, 100, sv::text::kMoneyMask},
                                  {"ISKONTO", {}, 70, sv::text::kMoneyMask, true, true},
                                  {"ISKONTO_TUTAR", {}, 90, sv::text::kMoneyMask},
                                  {"ARA_TUTAR", {}, 100, sv::text::kMoneyMask},
                                  {"ACIKLAMA", {}, 160, {}, true, true}};
    const QStringList shown{quantity, "STOK_KODU", "STOK_ADI", "BIRIM", "SATIS_FIYATI", "TUTAR", "ISKONTO",
                            "ISKONTO_TUTAR", "ARA_TUTAR", "ACIKLAMA"};
    const QStringList rest{"SN", "MASA_ID", "STOK_ID", "ACIK_KAPALI", "IPTAL_ID", "FATURA_ID", "MIKTAR",
                           "DEGISEN_MIKTAR_ACIKLAMA", "ADISYON_ID", "TARIH", "E_KULLANICI", "I_KULLANICI",
                           "S_KULLANICI", "S_TARIH", "I_GARSON", "MUTFAK_ACIKLAMA", "EK_MENU", "YAZDIR_KALAN",
                           "YAZDIR_CIKAN", "SN_TUT", "GARSON", "GARSON_ID", "GRUBU_ID", "GRUBU", "MASA_D",
                           "HABERLESME_ID", "DEGISEN_KAYIT_ID", "YAZDIRMA_DURUM", "MIKTAR_2", "TURU", "TURU_ID",
                           "SILME_ID", "KAYIT_ID", "FIS_NO"};
    // Every other known column is appended with no width unless it is already shown. In a receipt
    // card MIKTAR is appended and MIKTAR_2 is skipped; in an issue card it is the reverse.
    for (const QString& c : rest)
        if (!shown.contains(c))
            columns.append({c, {}, 0, {}, false});
    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setLayoutName(twin.cardName);
    cxGrid1DBTableView1->setColumns(columns);
    cxGrid1DBTableView1->setReadOnly(false);
    // Enter moves on within the row instead of posting it.
    cxGrid1DBTableView1->setEnterMovesToNextCell(true);  // typing a document runs along the row
    cxGrid1DBTableView1->setFilterRowVisible(false);
    PopupMenu1 = ui::columnMenu(this, cxGrid1DBTableView1, dm_.programFolder());

    // bottom bar
    const QColor grey(0x5d, 0x6d, 0x7e);
    btn_prev = ui::cardButton(this, "btn_prev", QString());
    btn_prev->setIcon(ui::glyphIcon("◀", grey, 24));
    btn_next = ui::cardButton(this, "btn_next", QString());
    btn_next->setIcon(ui::glyphIcon("▶", grey, 24));
    btn_Sil = ui::cardButton(this, "btn_Sil", QStringLiteral("&SiL"));
    btn_Yeni = ui::cardButton(this, "btn_Yeni", QStringLiteral("&Yeni"));
    ui::saveCancelExitButtons(this, btn_Kaydet, btn_Vazgec, btn_Cikis);
    // without a list behind the card there is nothing to move through
    btn_prev->setEnabled(fromList);
    btn_next->setEnabled(fromList);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {btn_prev, btn_next, btn_Sil})
        bottom->addWidget(b);
    bottom->addStretch(1);
    for (QPushButton* b : {btn_Yeni, btn_Kaydet, btn_Vazgec, btn_Cikis})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(row);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addLayout(bottom);

    if (!lines->isActive())
        lines->open();
    // Lines are opened if needed before the grid is bound.
    cxGrid1DBTableView1->setDataset(lines);
    cxGrid1DBTableView1->restoreLayout(dm_.programFolder());

    // Every edited cell is stored at once. A change made elsewhere meanwhile comes back as Refused
    // from storeLineEdit, with the lines re-read.
    connect(cxGrid1DBTableView1, &ui::DataGrid::cellEdited, this, guarded([this] { storeLineEdit(dm_); }));
    connect(btn_Liste, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_ListeClick));
    connect(btn_SatirVazgec, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_SatirVazgecClick));
    connect(btn_SatirSil, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_SatirSilClick));
    connect(btn_StokEkle, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_StokEkleClick));
    connect(btn_Duzenle, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_DuzenleClick));
    connect(btn_prev, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_prevClick));
    connect(btn_next, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_nextClick));
    connect(btn_Sil, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_SilClick));
    connect(btn_Yeni, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_YeniClick));
    connect(btn_Kaydet, &QPushButton::clicked, this, guarded(this, &DocumentCard::btn_KaydetClick));
}

DocumentCard::~DocumentCard()
{
    // a card that goes without being closed never leaves unsaved work behind for a later commit
    if (!finished_ && dm_.documentNotSaved())
        ui::runGuarded([this] { abandonDocument(dm_); });
}

void DocumentCard::showPhysicalStock(int mode)
{
    // The mode goes to the physical stock list: 0 from Liste, 1 to add to a receipt, 2 to add to
    // an issue. The list runs modally, so the code after it sees its result.
    TL_FzkStok list(dm_, this, mode);
    list.exec();
}

void DocumentCard::btn_ListeClick()
{
    showPhysicalStock(0);
}

void DocumentCard::btn_StokEkleClick()
{
    showPhysicalStock(twin_.kayitId == kIssue ? 2 : 1);
    // on to the quantity of the line the product went to
    QTableView* view = cxGrid1DBTableView1->view();
    view->setFocus();
    // The dataset row is mapped to the view's row, which can differ once the view is sorted or
    // filtered.
    const int row = cxGrid1DBTableView1->viewRow(dm_.Q_FaturaHareket->currentRow());
    const int column = dm_.Q_FaturaHareket->fieldIndex(quantityColumn(dm_));
    if (row >= 0 && column >= 0)
        view->setCurrentIndex(view->model()->index(row, column));
}

void DocumentCard::btn_SatirVazgecClick()
{
    // Drops only the current line's unposted typing. Lines already stored stay.
    if (dm_.Q_FaturaHareket->isEditing())
        dm_.Q_FaturaHareket->cancel();
}

void DocumentCard::btn_SatirSilClick()
{
    if (!dm_.Q_FaturaHareket->isActive() || dm_.Q_FaturaHareket->isEmpty())
        return;
    // Nothing is marked without confirmation. deleteLine itself does not ask.
    if (!prompter().question(kDeleteLineQuestion))
        return;
    deleteLine(dm_);
}

void DocumentCard::btn_DuzenleClick()
{
    try {
        ds::Dataset* lines = dm_.Q_FaturaHareket;
        if (!lines->isActive() || lines->isEmpty())
            return;
        // The product is looked up in Q_Stok by the line's STOK_ID. When it is not found, no card
        // opens.
        const QVariant stokId = lines->field(QStringLiteral("STOK_ID")).value();
        ds::Dataset* stok = dm_.Q_Stok;
        if (!stok->isActive())
            stok->open();
        if (!stok->locate(QStringLiteral("STOK_ID"), stokId))
            return;
        // the card itself takes no change without the products right
        TF_Stok card(dm_, this);
        card.setWindowTitle(QStringLiteral("[Düzelt]-Stok"));
        card.exec();
    } catch (const std::exception& e) {
        // A lost connection goes on to the guard. Any other error is reported only as a general
        // message.
        if (fb::isConnectionLost(e))
            throw;  // the connection keeper tells it and reconnects
        prompter().message(QStringLiteral("hata oluştu"));
    }
}

void DocumentCard::btn_prevClick()
{
    // Moving to another document while this one is unsaved is refused, because done and abandon
    // would then work on a different header.
    if (dm_.documentNotSaved()) {
        prompter().message(kNoNavigation);
        return;
    }
    dm_.Q_Fatura->prior();
}

void DocumentCard::btn_nextClick()
{
    if (dm_.documentNotSaved()) {
        prompter().message(kNoNavigation);
        return;
    }
    dm_.Q_Fatura->next();
}

void DocumentCard::btn_YeniClick()
{
    // A new header is refused while this one is unsaved, because a new one would join the same
    // pending transaction.
    if (dm_.documentNotSaved()) {
        prompter().message(kNotSavedFirst);
        return;
    }
    // The card's own kind: a plain receipt or a plain issue. The list's menu offers the other
    // kinds.
    startDocument(dm_, twin_.cardKind);
    setWindowTitle(QStringLiteral("[Yeni]-") + twin_.cardCaption);
    edt_FisNo->setFocus();
}

void DocumentCard::btn_KaydetClick()
{
    // saveDocument stores both the pending line and the header. The card stays open afterwards.
    saveDocument(dm_);
}

void DocumentCard::btn_SilClick()
{
    if (!dm_.Q_Fatura->isActive() || dm_.Q_Fatura->isEmpty())
        return;
    if (!prompter().question(twin_.deleteQuestion))
        return;
    // When the call throws, finished_ stays false and the card stays open. The document's work has
    // already been rolled back.
    const bool deleted = deleteDocument(dm_, twin_.stampDeletion);
    // Deletion has already committed or rolled back. finished_ keeps done from asking the
    // not-saved question.
    finished_ = true;
    if (!deleted)
        prompter().message(kDocumentGone);
    QDialog::done(QDialog::Accepted);
}

void DocumentCard::done(int result)
{
    // Closing asks only when the card's work is still open and unsaved. A No keeps the card open.
    if (!finished_ && dm_.documentNotSaved()) {
        if (!prompter().question(twin_.notSavedQuestion))
            return;
        // If the abandon fails, the card stays open and the work stays pending for another try.
        if (!ui::runGuarded([this] { abandonDocument(dm_); }))
            return;
    }
    // Set before QDialog::done, so the destructor does not abandon a second time.
    finished_ = true;
    QDialog::done(result);
}

}  // namespace sv::stock
