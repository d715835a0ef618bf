// The ways a check is paid, in one table: what each writes on the check, where its money is
// booked, how deleting a saved check takes it back, which end-of-day column adds it up, and the
// right and panel command that offer it. The close (settlement/checkclose), the saved checks
// (settlement/savedchecks) and the end of day (reports/endofday) read these rows; a new way of
// paying is a new row here (docs/architecture.md, "Adding a payment kind").
#pragma once

#include "data/rights.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace sv::data {

// T_BANKA.HESAP_TIP_ID, which the database derives from HESAP_TIPI (T_BANKA_BIU).
enum class AccountType { Pos = 1, Cari = 2, Kart = 3 };
struct AccountTypeRow {
    AccountType id;
    const char* hesapTipi;  // the text of HESAP_TIPI: "POS", "CARI", "KART"
};
const QList<AccountTypeRow>& accountTypes();
QString hesapTipiOf(AccountType type);

// Where one part of a payment goes.
enum class PaymentPart { Cash, Card, Credit };
struct PaymentPartRow {
    PaymentPart part;
    const char* amountColumn;   // T_ADISYON's column holding the part's amount
    const char* bookingTable;   // the movement booked for it (GIREN, TURU_ID 1, ADISYON_ID)
    const char* accountColumn;  // the booking table's account column
    const char* accountTable;   // where the accounts are listed
    const char* accountName;    // their name column, what the closing windows offer
    std::optional<AccountType> accountType;  // bank accounts of this type only
    const char* endOfDayColumn;  // its sum in the end-of-day summary
    bool withUser;               // the booking carries the user (E_KULLANICI)
    const char* turu;            // the booking's TURU; nullptr: none written
    const char* caption;         // the saved-checks list's header of the amount column
};
const QList<PaymentPartRow>& paymentParts();
const PaymentPartRow& paymentPart(PaymentPart part);

// The receipt a close prints once it is committed.
struct PaymentReceipt {
    const char* enabledBy;    // T_AYAR option: "True" prints
    const char* templateName;
    const char* printer;      // T_AYAR printer setting
    const char* copiesFrom;   // T_AYAR setting holding the number of copies; nullptr: one
};

// One way of paying a check.
struct PaymentKind {
    int tahsilatId;             // T_ADISYON.TAHSILAT_ID
    const char* name;           // as the deleted-checks log shows it
    QList<PaymentPart> parts;   // what it may book; a deleted saved check takes back these
    const char* deleteQuestion;  // asked before a saved check closed this way is deleted
    Right right;                // the right guarding it
    const char* panelCommand;   // the table panel's control offering it
    std::optional<PaymentReceipt> receipt;  // none: nothing printed
    bool customer;              // the check takes the customer (CARI_ID); its voucher the check's FIS_NO
    bool paysSubCheck;          // the sub-check window offers it too
};
const QList<PaymentKind>& paymentKinds();
// The kind stored with that TAHSILAT_ID (null or unknown: none).
const PaymentKind* paymentKind(const QVariant& tahsilatId);

// The TAHSILAT_IDs, named.
namespace tahsilat {
inline constexpr int Nakit = 1;
inline constexpr int Kart = 2;
inline constexpr int Parcali = 3;
inline constexpr int Veresiye = 4;
}  // namespace tahsilat

// Which check a closing window settles (TahsilatModu): the table's main check (T_ADISYON.TURU_ID
// 1) or the sub-check set apart from it (TURU_ID 2); the movements' ISLEM_TIPI tells them apart.
enum class CheckMode { Main = 1, Sub = 2 };
struct CheckModeRow {
    CheckMode mode;
    int turuId;
    const char* islemTipi;
};
const CheckModeRow& checkMode(CheckMode mode);

}  // namespace sv::data
