// Closing the selected table's main check in cash, without widgets: the cash window and the
// benchmarks call these and show what they return.
#pragma once

#include "data/datamodule.h"
#include "data/payments.h"
#include "data/u_Degiskenler.h"
#include "tables/subcheck.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <map>
#include <optional>

namespace sv::settlement {

// The change the cash window shows for the amount typed: 0 for an empty entry, otherwise the
// entry minus the amount due (negative when the guest gave too little). Nothing when the entry
// is not a number.
std::optional<double> changeFor(const QString& received, double due);

// The registers in KASA_ID order, read into WorkQuery7, which stays open on them; their names.
QStringList openRegisterList(data::WorkQueries& work);
// The register of that exact name (the first one in KASA_ID order when two share the name), read
// with a statement of its own; 0 when there is none.
int registerByName(data::WorkQueries& work, const QString& name);

struct CashCloseResult {
    enum class Outcome {
        Closed,   // the check is closed and its movement booked, both committed
        NotOpen,  // the check was no longer open in the database: nothing written, data re-read
        DueChanged,  // its lines changed since the cashier saw the due: nothing written, the
                     // check re-read; amount is the new due
        NegativePart,  // a part of the payment below zero: nothing written
    };
    Outcome outcome = Outcome::Closed;
    int adisyonId = 0;
    double amount = 0;      // the check's amount due as closed (or the new due)
    bool printed = false;   // the receipt went to the printer (every copy)
    // Failures after the commit (saving the settings row, the receipt, re-reading): the close
    // stands, the user is told.
    QStringList problems;
    // The connection was lost after the commit: the close stands; the error is thrown on once the
    // outcome is told, so the workstation reconnects as after any lost connection.
    std::exception_ptr connectionLost;
};

// Closes the check Q_Adisyon stands on (the selected table's open main check) in cash and books
// its amount due as an income movement of register kasaId. The check's totals, its state and the
// movement are written in one unit: both are committed, or on an error neither is and the error
// is thrown (fb::Error). Only a check still open and valid in the database is closed, and only
// for the due the cashier was shown (qry_Sum): the sums are read from its valid lines inside the
// unit, and when another workstation changed them meanwhile nothing is booked. After the
// commit: the settings row is saved when it was edited, the receipt printed when NAKIT_FIS_FT
// is "True", the table's button painted free and the sales datasets re-read.
CashCloseResult closeCheckInCash(data::Tdm& dm, data::WorkQueries& work, int kasaId);

// The card close: the same unit, with the amount as the part paid by card (B_TUTAR,
// TAHSILAT_ID 2) and booked as an income movement of the POS account bankaId.
CashCloseResult closeCheckByCard(data::Tdm& dm, data::WorkQueries& work, int bankaId);

// What a check is settled with: a kind of the payment table (data/payments.h) and its parts. A
// part names the register, bank account or customer that receives it and its amount; a part
// without an amount is the whole due as the lines say.
struct Payment {
    struct Part {
        int accountId = 0;              // KASA_ID, BANKA_ID or CARI_ID (the part's account column)
        std::optional<double> amount;   // nothing: the whole due
    };
    int tahsilatId = data::tahsilat::Nakit;  // the kind (data::paymentKinds())
    // the parts paid, each written into its amount column and booked in its booking table
    std::map<data::PaymentPart, Part> parts;
    QVariant customerId;         // written into the check's CARI_ID when not null
    data::CheckMode mode = data::CheckMode::Main;  // Sub: the sub-check being paid (Q_Adisyon_2)

    const data::PaymentKind& kind() const;
    std::optional<Part> part(data::PaymentPart which) const;

    // A kind paid in one part (its first), the whole due, to that account.
    static Payment whole(int tahsilatId, int accountId);
    static Payment inCash(int kasaId);
    static Payment byCard(int bankaId);
    static Payment onAccount(int cariId);
    // Cash, card and customer parts as typed (an empty entry is no part); TAHSILAT_ID 3.
    static Payment split(std::optional<Part> cash, std::optional<Part> card, std::optional<Part> credit,
                         const QVariant& customerId);
};

// Closes the check Q_Adisyon stands on as the payment says, in one unit with its movements (see
// closeCheckInCash). A part below zero is refused (Outcome::NegativePart) and nothing is written.
// After the commit the receipt of the payment's kind is printed (PaymentKind::receipt): the check
// receipt for cash and card when NAKIT_FIS_FT is "True", the credit receipt VERESIYE_FIS_PRINT_AD
// times on YAZICI_4 when VERESIYE_FIS_FT is "True", none for a split payment.
CashCloseResult closeCheck(data::Tdm& dm, data::WorkQueries& work, const Payment& payment);

// Pays the sub-check in cash or by card (the payment's cash or card part, in CheckMode::Sub): the
// sub-check closed with its movement ("ALT-ADISYON") and the main check's lines lowered by the
// units paid, all in one unit with the sub-check's own work, then committed. A refusal or an
// error writes nothing and leaves the sub-check open to try again or discard.
CashCloseResult paySubCheck(data::Tdm& dm, data::WorkQueries& work, tables::SubCheck& subCheck, Payment payment);

// The accounts a part is booked to (its account table, of its account type when it has one) in id
// order, read into WorkQuery7; their names. The id of the first one of that exact name, read with a
// statement of its own; 0 when there is none.
QStringList openAccountList(data::WorkQueries& work, data::PaymentPart part);
int accountByName(data::WorkQueries& work, data::PaymentPart part, const QString& name);

// The POS accounts (T_BANKA.HESAP_TIP_ID 1) in BANKA_ID order, read into WorkQuery7; their names.
QStringList openPosAccountList(data::WorkQueries& work);
// The POS account of that exact name in the list WorkQuery7 holds; 0 when there is none.
int posAccountByName(data::WorkQueries& work, const QString& name);

// The text shown to the user when a check was closed meanwhile.
QString checkClosedMessage();
// The text shown when the check's due changed under the cashier.
QString dueChangedMessage(double due);
QString negativePartMessage();

// The card part a split payment suggests once the cash part is typed: the due less the cash, as a
// plain number ("12,5"). Empty when the cash entry is empty or covers the due and more (a
// negative remainder is never card income); nothing when the cash entry is not a number.
std::optional<QString> cardRemainder(const QString& cashEntry, double due);

// A split payment from the three entries as typed. Refused, with the message to show, when every
// entry is empty ("En az bir alan girilmediir"), when a customer amount has no customer ("Cari
// Seçiniz!") or when an entry is not a number.
struct SplitEntries {
    QString cash, card, credit;
    int kasaId = 0, bankaId = 0;
    QVariant cariId;   // null: no customer picked
};
struct SplitRequest {
    std::optional<Payment> payment;
    QString refusal;
};
// Refused: an empty split, a customer part without a customer, a card part without a bank
// account (kasaId/bankaId 0: the restaurant has none) or a cash part without a register.
SplitRequest splitPayment(const SplitEntries& entries);
QString noBankAccountForCardPart();
QString noRegisterForCashPart();

// The registers and the bank accounts of every type in id order, in WorkQuery7 and WorkQuery8;
// their names. The id of the one with that exact name (read again from the database, whatever
// the work queries hold now), 0 when there is none.
QStringList openAllBankAccountList(data::WorkQueries& work);
int bankAccountByName(data::WorkQueries& work, const QString& name);

}  // namespace sv::settlement
