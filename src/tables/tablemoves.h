// Rearranging open checks between tables, without widgets: moving the selected table's check to
// a free table, merging another occupied table's check into it, and splitting chosen units off
// onto a new check on a free table. The windows TF_MasaD, TF_MasaB and TF_MasaP call these and
// show what they return.
//
// Whether a table is free is the database's to say (T_MASA.ACIK_KAPALI follows the open checks
// on it); nothing here writes it. Each change is one unit: the target is checked free, the
// selected check open, inside the unit that changes them, and a refusal writes nothing.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

namespace sv::tables {

// The target lists, read into WorkQuery7 (which stays open on them); their names in MASA_ID
// order. Free tables for a move and a split; the other occupied tables for a merge.
QStringList openFreeTables(data::WorkQueries& work);
QStringList openOtherOccupiedTables(data::WorkQueries& work, int masaId);
// The table of that name in the list WorkQuery7 holds (the first in MASA_ID order); 0 for none.
int tableByName(data::WorkQueries& work, const QString& name);

struct TableMoveResult {
    enum class Outcome {
        Done,         // committed; Q_Masa stands on masaId
        TargetTaken,  // the target is no longer free: nothing written
        NotOpen,      // the selected table's check is no longer open there: nothing written
        OtherNotOpen, // merge: the other table has no open check any more: nothing written
    };
    Outcome outcome = Outcome::Done;
    int masaId = 0;  // the table that now holds the check
};

// The text for a refusal (empty for Done).
QString tableMoveMessage(TableMoveResult::Outcome outcome);
// "Masa Seçiniz!": the confirming button pressed with no table chosen.
QString chooseTableMessage();

// Moves the selected table's open main check (Q_Adisyon) whole to the free table targetMasaId:
// the check's MASA_ID and the moved mark MASA_D 2; its lines keep their own MASA_ID. The target
// takes over the table's total and opening time. Afterwards every table is repainted and the
// target is the selected table.
TableMoveResult moveCheck(data::Tdm& dm, data::WorkQueries& work, int targetMasaId);

// Merges the open main check of the occupied table otherMasaId into the selected table's open
// main check: every line of it (valid or cancelled) moves over and the emptied check is deleted,
// in one unit; no other check of that table is touched. The selected table's total is computed
// again from its lines; every table is repainted; the selected table stays selected.
TableMoveResult mergeCheck(data::Tdm& dm, data::WorkQueries& work, int otherMasaId);

// Inside a unit: the source check's lines lose the units the second check's lines (each naming
// its source line in SN_TUT) hold — stored quantities, relatively, marked DEGISEN_KAYIT_ID 1 —
// with units already sent to the kitchen counted as moved first; the chosen counts are cleared.
// A source line that would go below 0 refuses the whole step (data::Refused).
void takeMovedUnits(fb::Transaction& tr, const QVariant& source, const QVariant& created);

// How a split and a sub-check begin: a unit of work on the sales transaction and, in it, a new
// check of the kind (TURU_ID 1 a table's, 2 a sub-check) appended to Q_Adisyon_2 opened on
// nothing (the data module gives it the table, the time and the user). Its id, or the error that
// stopped it; a unit begun stays for the caller to roll back.
struct NewPartCheck {
    std::unique_ptr<data::UnitOfWork> unit;
    int checkId = 0;
    QString error;
    std::exception_ptr failure;  // the exception behind `error` (a lost connection stays recognisable)
};
NewPartCheck beginPartCheck(data::Tdm& dm, int turuId);
// Inside a unit: the table's total as the check's valid lines say now.
void storeTableTotal(fb::Transaction& tr, const QVariant& masaId, const QVariant& adisyonId);
// After a committed rearrangement: the table selected and shown as the database has it, every
// table painted again.
void showCommitted(data::Tdm& dm, data::WorkQueries& work, int masaId);

// A split of the selected table's check, for the life of the split wizard. All its work (the new
// check held by Q_Adisyon_2, the units moved onto its lines, Q_Stok_Hareket_2) is one unit of
// work that commits only on confirm(); cancel() or destruction undoes exactly that work.
// While it lives the flags say so: ParcaModu 2, KayitModu 2, HareketModu 2.
class TableSplit {
public:
    // Prepares the split: the flags, then the new check (TURU_ID 1, no table yet). A failure of
    // the preparation is kept in preparationError() and the split is left empty.
    explicit TableSplit(data::Tdm& dm);
    ~TableSplit();
    TableSplit(const TableSplit&) = delete;
    TableSplit& operator=(const TableSplit&) = delete;

    QString preparationError() const { return preparationError_; }
    // Throws what stopped the preparation, as it was thrown; nothing when it was prepared.
    void throwPreparationFailure() const
    {
        if (preparationFailure_)
            std::rethrow_exception(preparationFailure_);
    }
    bool isOpen() const { return unit_ != nullptr; }
    int newCheckId() const { return newCheck_; }

    // Confirms the split onto the free table targetMasaId: the new check goes to the target
    // (which opens now), the source lines lose the units moved (DEGISEN_KAYIT_ID 1), the totals
    // of both tables are computed from their lines, and everything is committed. A refusal
    // (TargetTaken, NotOpen) writes nothing of the confirmation and keeps the choices.
    TableMoveResult confirm(data::WorkQueries& work, int targetMasaId);
    // Undoes the split's own work: no new check, no chosen units remain.
    void cancel();

private:
    data::Tdm& dm_;
    std::unique_ptr<data::UnitOfWork> unit_;
    int sourceCheck_ = 0;
    int newCheck_ = 0;
    QString preparationError_;
    std::exception_ptr preparationFailure_;

    void finish();
};

}  // namespace sv::tables
