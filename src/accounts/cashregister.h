// Cash registers and their movements without widgets: the register list, the movement cards and
// the extract call these; the windows ask the questions and show the messages.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QDate>
#include <QString>

namespace sv::accounts {

// Kinds of a cash movement (T_KASA_HAREKET.TURU_ID).
enum MovementKind { Income = 1, Expense = 2, CashIn = 3, CashOut = 4 };

// Money in (GIREN) for income and cash-in, money out (CIKAN) for the other two.
bool isIncoming(int kind);
// The card's caption: "Kasa Gelir[+]", "Kasa Gider[-]", "Kasa Fişi[+]", "Kasa Fişi[-]".
QString movementCaption(int kind);

// A new register named `name` (Q_Kasa, committed by the data module). An empty name adds none;
// false then.
bool addRegister(data::Tdm& dm, const QString& name);
// Renames the current register; an empty name changes nothing. False when nothing was stored.
bool renameRegister(data::Tdm& dm, const QString& name);
// Whether the current register has movements that are not deleted.
bool registerHasMovements(data::Tdm& dm);
// Deletes the current register's row and commits. The caller checks for movements and asks first.
void deleteRegister(data::Tdm& dm);

// Starts a new movement of the kind on the current register: a row appended to Q_Kasa_Hareket
// (the data module marks the edit) dated now; for income and expense the list of types
// (Q_GelirGider) is loaded with the income or the expense types.
void startMovement(data::Tdm& dm, int kind);
// Loads the income (kind 1) or expense (kind 2) types into Q_GelirGider.
void loadTypes(data::Tdm& dm, int kind);
// Stores the movement being entered or changed and re-reads the register so its totals are fresh.
void saveMovement(data::Tdm& dm);
// Drops the movement being entered or changed.
void cancelMovement(data::Tdm& dm);
// A movement booked by a check goes only with its check.
bool movementBelongsToCheck(data::Tdm& dm);
// Marks the current movement deleted (SILME_ID 2), re-reads the movements and the register, commits.
void deleteMovement(data::Tdm& dm);

// The extract of the current register: ds_Dataset1 the register, ds_Dataset2 its live movements
// (WorkQuery7), oldest first; with `byDate`, only those from the start date's midnight up to and
// including the midnight that ends the end date.
void prepareExtract(data::Tdm& dm, data::WorkQueries& work, bool byDate, const QDate& start, const QDate& end);

}  // namespace sv::accounts
