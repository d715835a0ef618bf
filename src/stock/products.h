// Products (T_STOK through Q_Stok): the list's search, the card's validation and code, deletion,
// pictures, and the right that guards every change.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <optional>

namespace sv::stock {

// Products may be changed only by a user whose rights row grants "Menü Tanımları" (MODUL_STOK).
// Every path that changes a product checks it: the list, the card wherever it is opened from, and
// the button-order window.
bool mayEditProducts(data::Tdm& dm);
inline const QString kNoProductRight = QStringLiteral("Yetki hatası! Stok kartlarını değiştirme yetkiniz yok");

inline const QString kDeleteProductQuestion = QStringLiteral("Stok kalıcı olarak silinecek! Onaylıyor musunuz?");

// Which products Q_Stok shows. Its statement is the data module's and never changes: a list
// sets every one of these parameters when it opens it, and a list that closes puts them back to
// every product, so no window finds Q_Stok narrowed by another.
struct ProductRows {
    bool physicalOnly = false;         // goods and raw materials (STOK_TIPI_ID 2 and 3)
    std::optional<QString> nameStart{};  // names LIKE this text and "%" (bound, never part of the SQL)
    std::optional<int> grubuId{};      // one group's products
};
// Q_Stok (re)opened on those rows.
void openProducts(data::Tdm& dm, const ProductRows& rows);
// Q_Stok closed, back to every product (not reopened).
void closeProducts(data::Tdm& dm);

// The list opens on every product and clears KayitModu.
void openProductList(data::Tdm& dm);
// Products whose name begins with the typed text (bound as a parameter of LIKE).
void searchProducts(data::Tdm& dm, const QString& typed);
// On closing the list: Q_Stok closed, back to every product.
void closeProductList(data::Tdm& dm);

// "Yeni Stok" of the list: a new row with EK_MENU "False". Refused without the right.
void appendProduct(data::Tdm& dm);
// "&Yeni" of the card: as above unless a row is pending (false: show the refusal).
bool newProductCard(data::Tdm& dm);

enum class ProductField { None, Code, Name, Price };
struct ProductCheck {
    ProductField field = ProductField::None;
    QString message;
    bool ok() const { return field == ProductField::None; }
};
// "&Kaydet": the code, the name and the sale price must show text, in that order. A price that is
// not a number is refused like an empty one, so nothing unreadable is stored.
ProductCheck checkProduct(const QString& code, const QString& name, const QString& price);
// Posts the card's row and commits (after checkProduct); KayitModu 0.
void saveProduct(data::Tdm& dm);
// Deletes the current product and commits.
void deleteProduct(data::Tdm& dm);

// "Üret": only when the code field shows no text. Draws the next product code on the server and
// writes it into the card's row (put into edit state). False when the field already held text:
// nothing changes and no number is used.
bool generateProductCode(data::Tdm& dm, const QString& shownCode);

// RESIM_YERI holds a picture path relative to the program folder (with "/" or, from older data,
// "\"). The full path of a stored reference; empty for an empty reference.
QString picturePath(const QString& programFolder, const QString& reference);
// The reference to store for a chosen picture file: its path relative to the program folder; a
// file outside it is first copied into the folder "resim" there (never over another picture).
// Empty, with `error` set, when the file cannot be copied or the reference would not fit the
// column (50 characters).
QString pictureReference(const QString& programFolder, const QString& chosenFile, QString* error = nullptr);

}  // namespace sv::stock
