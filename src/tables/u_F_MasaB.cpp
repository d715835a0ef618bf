/*
 * The merge window offers the other occupied tables and, on Tamam, merges the chosen table's check
 * into the selected one through mergeCheck. masaId_ is taken from Q_Masa once, so refills always
 * exclude that same table.
 */
#include "u_F_MasaB.h"

#include "tablemoves.h"

using sv::tables::TableMoveResult;

TF_MasaB::TF_MasaB(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TableTargetDialog(dm, work, QStringLiteral("F_MasaB"), QStringLiteral("F_MasaB"), parent),
      masaId_(dm.Q_Masa->field("MASA_ID").asInteger())
{
    setTables(sv::tables::openOtherOccupiedTables(work, masaId_));
}

void TF_MasaB::btn_TamamClick()
{
    const int other = chosenTable();
    if (other == 0)
        return;
    const TableMoveResult r = sv::tables::mergeCheck(dm_, work_, other);
    if (r.outcome == TableMoveResult::Outcome::Done) {
        accept();
        return;
    }
    refuse(sv::tables::tableMoveMessage(r.outcome));
    // NotOpen means the selected table's own check is gone, so the window closes. Any other
    // refusal refills the list, because the chosen table may no longer be occupied.
    if (r.outcome == TableMoveResult::Outcome::NotOpen) {
        reject();
        return;
    }
    setTables(sv::tables::openOtherOccupiedTables(work_, masaId_));
}
