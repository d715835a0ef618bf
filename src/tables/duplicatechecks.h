// Surplus open checks on one table ("Hata Kontrol"), without widgets. A table has at most one
// open main check; when two workstations opened one each, the surplus one is deleted here and
// its lines join the check that stays, so nothing on it is lost.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

namespace sv::tables {

// Q_MasaControl opened on the selected table's open main checks.
void openDuplicateChecks(data::Tdm& dm);

enum class DuplicateOutcome {
    Deleted,    // its lines are on the check that stays; committed
    LastCheck,  // the table's only open check: nothing written
    Gone,       // no longer an open check of the table: nothing written
};
// Deletes the open main check adisyonId of the selected table in one unit: its lines (valid and
// cancelled) move to the table's other open main check (the oldest), the check row goes, the
// table's total is computed again; committed. The list and the table are read again.
DuplicateOutcome deleteDuplicateCheck(data::Tdm& dm, data::WorkQueries& work, int adisyonId);
QString duplicateMessage(DuplicateOutcome outcome);

}  // namespace sv::tables
