// What must hold in the database after a load run, checked with a connection of its own against
// what the terminals were told:
//  1. a closed check's totals (TUTAR, ARA_TUTAR) are the sums of its valid lines;
//  2. a closed check's parts (cash, card, customer) add up to its amount due and its live
//     movements (register, bank, customer voucher) are exactly those parts; a check not closed, or
//     deleted from the saved checks, has no live movement; a check was closed by one terminal
//     only, at the amount it was told, and a check told cancelled is so stored;
//  3. a closed or cancelled check has no open line;
//  4. a valid line's quantity is the sum of the changes acknowledged to the terminals; no line
//     exists that no terminal was told of, none that a terminal was told of is missing, and a line
//     is cancelled exactly when a terminal was told so;
//  5. the kitchen printed no unit twice and none beyond the quantity the line could have had, and
//     the line's sent mark (YAZDIR_CIKAN) moved by exactly what was printed;
//  6. the change counter and the products' stock quantities equal their definitions (stock on
//     hand is the live documents' lines and the sales);
//  7. every movement of the run belongs to a closed check of 2 or to a booking a terminal was
//     told of (so every register, bank and customer balance moved by exactly those); every
//     booking told (register movement, stock document) stands with the amount last told, deleted
//     exactly when told so;
//  8. no line of a closed or cancelled check changed after the close was answered, and the kitchen
//     got no unit of a cancelled check after the cancel was answered;
//  9. a table has at most one open main check, and an occupied table's total is its open check's;
// 10. after a quiet second every terminal's panel showed what the database holds.
// A terminal killed in the middle of an action leaves that action's work committed whole or not at
// all; the told-against-stored comparisons (4, 5, 7) allow either for what the action named.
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
    int lastRegisterMovement = 0, lastBankMovement = 0, lastVoucher = 0, lastDocument = 0;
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
