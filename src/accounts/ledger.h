// Cash registers and bank accounts with their movements, without widgets: the lists, the
// movement cards and the extracts call these; the windows ask the questions and show the messages.
// Both kinds of account keep their money the same way; a Ledger names the datasets, tables and
// settings of one of them.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QDate>
#include <QString>

#include <functional>

namespace sv::accounts {

struct Ledger {
    ds::Dataset* accounts = nullptr;   // Q_Kasa, Q_Banka
    ds::Dataset* movements = nullptr;  // Q_Kasa_Hareket, Q_Banka_Hareket (detail of accounts)
    QString noun;                      // "Kasa", "Banka": in captions
    QString movementTable;             // T_KASA_HAREKET, T_BANKA_HAREKET
    QString key;                       // KASA_ID, BANKA_ID
    QString nameColumn;                // KASA_ADI, BANKA_ADI
    QString heightSetting;             // T_AYAR column of the account grid's height
    QString extractSetting;            // T_AYAR column of the extract's remembered choice
    QString extractTemplate;           // kasaextre, bankaextre
    bool deletedRowsStored = true;     // the movements keep deleted rows (SILME_ID 2) to leave out
};
Ledger cashLedger(data::Tdm& dm);
Ledger bankLedger(data::Tdm& dm);

// Kinds of a movement (TURU_ID).
enum MovementKind { Income = 1, Expense = 2, CashIn = 3, CashOut = 4 };

// Money in (GIREN) for income and money-in, money out (CIKAN) for the other two.
bool isIncoming(int kind);
// The card's caption: "Kasa Gelir[+]", "Kasa Gider[-]", "Kasa Fişi[+]", "Kasa Fişi[-]", and the
// same with "Banka".
QString movementCaption(const Ledger& ledger, int kind);

// A new register named `name` (Q_Kasa, committed by the data module). An empty name adds none;
// false then.
bool addRegister(data::Tdm& dm, const QString& name);
// Renames the current register; an empty name changes nothing. False when nothing was stored.
bool renameRegister(data::Tdm& dm, const QString& name);

// The bank account list: every account, read again.
void openAllBankAccounts(data::Tdm& dm);
// What keeps the bank account card from being saved, or nothing.
enum class BankCardProblem { None, NoName, NoType };
BankCardProblem checkBankCard(data::Tdm& dm);
QString bankCardMessage(BankCardProblem problem);

// Whether the current account has movements, deleted ones too (they keep it from being deleted).
bool accountHasMovements(data::Tdm& dm, const Ledger& ledger);
// Deletes the current account's row and commits. The caller checks for movements and asks first;
// the database refuses the delete while any movement refers to the account (even one another
// workstation has not committed yet): false then, nothing deleted, the list re-read.
bool deleteAccount(data::Tdm& dm, const Ledger& ledger);

// A movement another workstation changed or deleted since this one read it is never
// overwritten: saving or deleting it throws data::Refused with this text, the list re-read.
QString movementChangedText();
// Posts the movement being edited; one changed or deleted elsewhere since it was read is not
// overwritten: the edit dropped, `reread` (the account and its movements read again),
// data::Refused with movementChangedText().
void postUnchanged(data::Tdm& dm, ds::Dataset& movement, const std::function<void()>& reread);
// Whether a database error is the refusal of a delete that movements still refer to.
bool isStillReferenced(const fb::Error& error);

// Starts a new movement of the kind on the current account: a row appended to the movements (the
// data module marks the edit) dated now; for income and expense the list of types (Q_GelirGider)
// is loaded with the income or the expense types.
void startMovement(data::Tdm& dm, const Ledger& ledger, int kind);
// Loads the income (kind 1) or expense (kind 2) types into Q_GelirGider.
void loadTypes(data::Tdm& dm, int kind);
// Stores the movement being entered or changed and re-reads the account so its totals are fresh.
void saveMovement(data::Tdm& dm, const Ledger& ledger);
// Drops the movement being entered or changed.
void cancelMovement(data::Tdm& dm, const Ledger& ledger);
// A movement booked by a check goes only with its check.
bool movementBelongsToCheck(const Ledger& ledger);
// Marks the current movement deleted (SILME_ID 2, with who deleted it and when: S_KULLANICI,
// S_TARIH), re-reads the movements and the account, commits.
void deleteMovement(data::Tdm& dm, const Ledger& ledger);

// The extract of the current account: ds_Dataset1 the account, ds_Dataset2 its live movements
// (WorkQuery7), oldest first; with `byDate`, only those from the start date's midnight up to and
// including the midnight that ends the end date.
void prepareExtract(data::Tdm& dm, data::WorkQueries& work, const Ledger& ledger, bool byDate, const QDate& start,
                    const QDate& end);

}  // namespace sv::accounts
