// Stock documents: receipts (goods in) and issues (goods out). A document is a T_FATURA row
// (Q_Fatura) with its lines in T_STOK_HAREKET (Q_FaturaHareket). Both live on the data module's
// document transaction (IBTransaction3): a document becomes durable when it is saved, and
// abandoning it undoes the document's own work and nothing else.
//
// The quantities on hand follow the lines in the database (T_STOK.GIREN, CIKAN, ENVANTER are sums
// of per-connection partial rows), so two workstations receiving the same product never meet on
// one row.
#pragma once

#include "data/datamodule.h"

#include <QString>

namespace sv::stock {

// What starts a document, and what it is.
enum class DocumentKind {
    Purchase,        // receipt list "Yeni Alış", main window "[Yeni]-Stok Giriş"
    Receipt,         // receipt card "&Yeni"
    SalesReturn,     // receipt list "Yeni Satış İade"
    OtherReceipt,    // receipt list "Diğer - [Sayım, Kayıp, Fire vb]": a count surplus and the like
    Issue,           // issue list "Yeni Stok Çıkış", issue card "&Yeni", main window "[Yeni]-Stok Çıkış"
    PurchaseReturn,  // issue list "Yeni Alış İade"
    OtherIssue,      // issue list "Diğer - [Sayım, Kayıp, Fire vb]": a count shortage, a loss
};
struct DocumentType {
    int kayitId;  // 1 receipt, 2 issue
    int turuId;
    QString turu;
};
DocumentType documentType(DocumentKind kind);

inline constexpr int kReceipt = 1;
inline constexpr int kIssue = 2;

// The list of live documents of one direction (Q_Fatura re-read).
void openDocumentList(data::Tdm& dm, int kayitId);

// Appends and posts a new header of the kind (not yet saved): lines can refer to it at once.
void startDocument(data::Tdm& dm, DocumentKind kind);

// The quantity column of the current document's lines: MIKTAR_2 in a receipt, MIKTAR in an issue.
QString quantityColumn(data::Tdm& dm);

// A product chosen for the current document: a live line of the product gets one more (an empty
// quantity counting as 0, raised in the database, never written back from what was read); without
// one a new line with the product alone is stored, the quantity left for the user to type. The
// lines stand on the product's line afterwards. Not saved yet.
void addProductLine(data::Tdm& dm, int stokId);

// Stores a cell typed into the current line (the lines in edit mode). A line another workstation
// changed since it was read is not overwritten: data::Refused, the lines re-read.
void storeLineEdit(data::Tdm& dm);

// "Sil" of the button row: the current line is marked deleted and disappears from the lines.
// Not saved yet.
void deleteLine(data::Tdm& dm);

// "&Kaydet": the pending line and header are stored and the document's work is committed.
void saveDocument(data::Tdm& dm);

// Closing without saving: everything since the document was last saved is undone (only the
// document's own work), the documents re-read.
void abandonDocument(data::Tdm& dm);

// "&SiL": the document and its lines are marked deleted and committed (the user and time
// recorded when `stampUser`). False when another workstation deleted it first: nothing written.
bool deleteDocument(data::Tdm& dm, bool stampUser);

inline const QString kNotSavedFirst = QStringLiteral("Lütfen önce faturayı kaydediniz");
inline const QString kNoNavigation = QStringLiteral("kayıt ekleme ya da güncelleme sırasında kayıt gezgini kullanılamaz");
inline const QString kDeleteLineQuestion = QStringLiteral("Stok hareketi silinecek! Onaylıyor musunuz?");
inline const QString kDocumentGone = QStringLiteral("Fiş başka bir terminalde silinmiş!\rListe yenilendi.");

// --- physical stock: goods and raw materials (STOK_TIPI_ID 2 and 3), never prepared items

inline const QString kPhysicalStockSql = QStringLiteral("SELECT * FROM T_STOK  WHERE STOK_TIPI_ID IN (2,3)");
// Q_Stok on the physical stock.
void openPhysicalStock(data::Tdm& dm);
// Physical stock whose name begins with the typed text (bound as a parameter of LIKE).
void searchPhysicalStock(data::Tdm& dm, const QString& typed);
// On closing the list: Q_Stok closed, back to every product (as the product list leaves it).
void closePhysicalStock(data::Tdm& dm);
// "Yeni Stok Giriş" of the list: a new product of type "STOK". Refused (false) without the right.
bool appendStockProduct(data::Tdm& dm);

// --- inventory report
enum class InventoryOption { InStock = 0, OutOfStock = 1, All = 2 };  // the radio group's order
// The physical stock of the option, by group and name when `ordered`.
QString inventorySql(InventoryOption option, bool ordered);
inline const QString kInventoryTemplate = QStringLiteral("stokenvanter");
inline const QString kMovementTemplate = QStringLiteral("stokextre");

}  // namespace sv::stock
