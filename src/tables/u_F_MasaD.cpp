/*
 * The move window offers the free tables and, on Tamam, moves the selected table's check to the
 * chosen one through moveCheck. pause_, built from dm.Timer1, lives exactly as long as the window.
 */
#include "u_F_MasaD.h"

#include "tablemoves.h"

using sv::tables::TableMoveResult;

TF_MasaD::TF_MasaD(sv::data::Tdm& dm, sv::data::WorkQueries& work, QWidget* parent)
    : TableTargetDialog(dm, work, QStringLiteral("F_MasaD"), QStringLiteral("Masa Değiştitme"), parent),
      pause_(dm.Timer1)
{
    setTables(sv::tables::openFreeTables(work));
}

void TF_MasaD::btn_TamamClick()
{
    const int target = chosenTable();
    if (target == 0)
        return;
    // On Done the check and Q_Masa stand on the target. TargetTaken falls through to a refreshed
    // list of free tables.
    const TableMoveResult r = sv::tables::moveCheck(dm_, work_, target);
    if (r.outcome == TableMoveResult::Outcome::Done) {
        accept();
        return;
    }
    refuse(sv::tables::tableMoveMessage(r.outcome));
    if (r.outcome == TableMoveResult::Outcome::NotOpen) {
        reject();  // nothing left here to move
        return;
    }
    setTables(sv::tables::openFreeTables(work_));  // what is free now
}
