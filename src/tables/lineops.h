// Line operations on the selected table's main check, without widgets: quantities, kitchen
// remarks, cancelling a line, cancelling the whole check. Each change is stored through the data
// module's datasets, so its rules repaint the table button, keep the table's total and commit.
#pragma once

#include "data/datamodule.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sv::tables {

// Size of T_STOK_HAREKET.MUTFAK_ACIKLAMA in characters.
constexpr int kMutfakAciklamaSize = 120;

// The current line of Q_Stok_Hareket; every function below changes nothing and returns false
// when the check has no line.
bool hasCurrentLine(data::Tdm& dm);

// Changes of a line are checked against the database, where another workstation may have
// changed it since it was read: when the line's check was closed or cancelled meanwhile, or
// the line itself changed, nothing is written, the check is re-read and data::Refused says why.

// MIKTAR := quantity (the "2" … "8" buttons and the quantity pad): written only if the line is
// as it was read (its change stamp HABERLESME_ID is unchanged).
bool setQuantity(data::Tdm& dm, double quantity);
// MIKTAR := MIKTAR + 1 on the stored line, whatever another workstation added meanwhile.
bool addOne(data::Tdm& dm);
// TARIH := now; MIKTAR := MIKTAR - 1 on the stored line (no lower limit).
bool takeOne(data::Tdm& dm);
// The stored quantity of the current line raised by one (grouping an added product onto its
// line); false, with the lines re-read, when the line is no longer valid in the database.
bool raiseCurrentLine(data::Tdm& dm);

// The quantity the pad's box stands for: an empty box is 1; the box read with the workstation's
// decimal separator; nothing when it is no number.
std::optional<double> padQuantity(const QString& typed);

// The kitchen remark of the extras window: the ticked remarks joined by ", " followed by " var"
// or " yok" ("A, B var"; nothing ticked: " var"). A text longer than MUTFAK_ACIKLAMA is cut in
// its list part, so the " var" / " yok" that decides its meaning is always kept.
enum class Extras { Var, Yok };
QString extrasRemark(const QStringList& ticked, Extras kind);
// What "Tümü" stores.
QString allExtrasRemark();

// MUTFAK_ACIKLAMA := remark (cut to the column); an empty remark clears it.
bool setKitchenRemark(data::Tdm& dm, const QString& remark);

// Stores the edit a grid made in the current line (a cell typed in place) like any line change:
// only on a check still open, with the after-store rule, as one unit; a refused edit is undone
// and the lines re-read. False when no edit was pending.
bool storeLineEdit(data::Tdm& dm);

// The line columns a grid may edit in place for the logged-in user: not the price, quantity and
// name (changed only by their own commands), never a key, a state (cancelling goes only through
// the line-cancel command, under its right, recording who and when), an amount, who and when, or
// what the database keeps (what is still to send, the change stamp); the discount only with the
// discount right (PANEL_ISKONTO).
bool lineColumnEditable(data::Tdm& dm, const QString& column);

// Cancels the current line: IPTAL_ID 2, ACIK_KAPALI 1, the table, who and when; the line stays
// in the database and leaves the check (its lines are re-read).
bool cancelLine(data::Tdm& dm);

enum class CheckCancel { Cancelled, NotOpen };
// Cancels the selected table's open main check (ACIK_KAPALI 1, IPTAL_ID 2, I_KULLANICI); its
// lines are not touched. The check must still be open in the database: when another terminal
// closed or cancelled it meanwhile nothing is written and NotOpen is returned. Either way the
// table and its check are re-read and the table's button painted from the database's state.
CheckCancel cancelCheck(data::Tdm& dm);

// The extras list T_EK_STOK (Q_EkMenu): a new remark, and a changed one. An empty text stores
// nothing and returns false; a failed store cancels the row and throws.
bool addExtra(data::Tdm& dm, const QString& text);
bool changeExtra(data::Tdm& dm, const QString& text);
// Deletes the current remark of the list and commits.
void deleteExtra(data::Tdm& dm);

}  // namespace sv::tables
