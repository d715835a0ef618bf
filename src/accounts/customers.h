// Customer accounts without widgets: the customer list's search and deletion, the card's checks
// and code, the eight kinds of money movement and their changes, the pick of a customer for a
// check, and the extract. The windows ask the questions and show the messages.
//
// What a customer owes is never stored: T_CARI's BORC, ALACAK and BAKIYE add up the view
// T_CARI_HAREKET, which gathers the customer's vouchers, cash and bank movements. A movement
// moved to another customer (or deleted) therefore moves its money with it.
#pragma once

#include "ledger.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace sv::accounts {

// The customer "ledger": Q_Cari and the view of its movements, for the extract.
Ledger customerLedger(data::Tdm& dm);

// The list opens on every customer and clears KayitModu.
void openCustomerList(data::Tdm& dm);
// Customers whose name begins with the typed text (bound as a parameter).
void searchCustomers(data::Tdm& dm, const QString& typed);
// On closing the list: Q_Cari closed, back to every customer (a search never outlives its list).
void closeCustomerList(data::Tdm& dm);
// "Yenile": the list read again, on the same customer when it is still there.
void rereadCustomers(data::Tdm& dm);

// Whether the current customer has any movement, deleted ones too.
bool customerHasMovements(data::Tdm& dm);
// Deletes the current customer and commits. The caller checks for movements and asks first; the
// database refuses while a movement refers to the customer: false, nothing deleted, re-read.
bool deleteCustomer(data::Tdm& dm);

enum class CustomerField { None, Code, Name };
struct CustomerCheck {
    CustomerField field = CustomerField::None;
    QString message;
    bool ok() const { return field == CustomerField::None; }
};
// "&Kaydet" of the card: the code, then the name, must show text.
CustomerCheck checkCustomer(const QString& code, const QString& name);
// "Üret": only when the code field shows no text; draws the next customer code on the server
// and writes it into the card's row. False (nothing drawn) when the field held text.
bool generateCustomerCode(data::Tdm& dm, const QString& shownCode);

// The eight kinds of money movement of a customer.
enum class CustomerMovement {
    CashCollection, CashPayment, TransferIn, TransferOut, CardCollection, CardPayment, DebitVoucher, CreditVoucher
};
enum class MovementSource { Voucher = 1, Cash = 2, Bank = 3 };  // MODUL_ID of the view
struct CustomerMovementKind {
    CustomerMovement movement;
    const char* button;       // the list's button
    const char* caption;      // its text
    MovementSource source;
    int turuId;               // 1 collection or debit (GIREN), 2 payment or credit (CIKAN)
    const char* islemTipi;
    int accountType;          // bank kinds: the HESAP_TIP_ID offered; 0 otherwise
    const char* newTitle;     // the card's caption for a new movement
    const char* changeTitle;  // and for a change
};
const QList<CustomerMovementKind>& customerMovementKinds();
const CustomerMovementKind& kindOf(CustomerMovement movement);

// The source dataset of a kind: Q_CariKasa, Q_CariBanka or Q_CariDekont.
ds::Dataset* sourceOf(data::Tdm& dm, MovementSource source);
// The amount column of a kind: GIREN for collections and debits, CIKAN otherwise.
QString amountColumn(int turuId);

// The accounts a card of that kind offers (names only), in id order: every register for cash,
// the bank accounts of the kind's type for a new bank movement (every type for a change).
// `list` is re-opened on them. Empty SQL for vouchers.
void openAccountChoices(ds::Dataset& list, MovementSource source, int accountType);

// The message when a kind has no account to book on.
QString noAccountMessage(const CustomerMovementKind& kind);

// A new movement of the kind for the current customer: its source dataset opened on no row, a
// row appended (KayitModu 2) with TURU_ID, ISLEM_TIPI, TARIH now, CARI_ID and, for money, the
// first offered account's name. False when there is no account to offer (nothing appended).
bool startCustomerMovement(data::Tdm& dm, CustomerMovement movement);
// The movement behind the current row of the view: its source dataset opened on it. The kind of
// card to show (a change), or nothing when the row is no longer there.
std::optional<CustomerMovementKind> locateCustomerMovement(data::Tdm& dm);
// Stores the movement of the open card, commits, and re-reads the customer with its movements.
void saveCustomerMovement(data::Tdm& dm, MovementSource source);
// Drops the movement being entered or changed.
void cancelCustomerMovement(data::Tdm& dm, MovementSource source);

enum class MovementDeletion { Deleted, BelongsToCheck, Gone };
// Marks the movement behind the current row of the view deleted (SILME_ID 2) and commits; a
// check's voucher goes only with its check. Re-reads the customer and its movements.
MovementDeletion deleteCustomerMovement(data::Tdm& dm);

// The customer chosen for a delivery goes onto the table's open check: CARI_ID and, as the
// delivery note, TELEFON + "#" + ADRES + ADRES2. Only a check still open takes it (false: the
// check was closed elsewhere; the table is re-read).
bool attachDeliveryCustomer(data::Tdm& dm, const QVariant& cariId);
// The delivery note of the current customer.
QString deliveryNote(data::Tdm& dm);

}  // namespace sv::accounts
