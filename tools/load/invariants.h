// What must hold in the database after a load run, checked with a connection of its own against
// what the terminals were told:
//  1. a closed check's totals (TUTAR, ARA_TUTAR) are the sums of its valid lines;
//  2. a check closed in cash has exactly one register movement, of its amount due; no other check
//     of the run has one; a check was closed by one terminal only, at the amount it was told;
//  3. a closed or cancelled check has no open line;
//  4. a valid line's quantity is the sum of the changes acknowledged to the terminals; no line
//     exists that no terminal was told of, none that a terminal was told of is missing, and a line
//     is cancelled exactly when a terminal was told so;
//  5. the kitchen printed no unit twice and none beyond the quantity the line could have had, and
//     the line's sent mark (YAZDIR_CIKAN) moved by exactly what was printed;
//  6. the change counter and the products' stock quantities equal their definitions.
// Checks and lines "of the run" are those created during it and those of the checks open when it
// began, so a database may serve several runs.
#pragma once

#include "journal.h"

#include "platform/fb/fb.h"

#include <map>
#include <set>
#include <vector>

namespace sv::load {

struct RunStart {
    int lastSn = 0;     // highest line SN before the run
    int lastCheck = 0;  // highest ADISYON_ID before the run
    std::set<int> openChecks;
    struct Line {
        double quantity = 0;
        double sent = 0;  // YAZDIR_CIKAN
    };
    std::map<int, Line> lines;  // valid lines of the open checks
};
RunStart readRunStart(fb::Connection& db);

struct Violation {
    int invariant = 0;
    QString what;
};
std::vector<Violation> checkInvariants(fb::Connection& db, const RunStart& start, const Journal& told);

}  // namespace sv::load
