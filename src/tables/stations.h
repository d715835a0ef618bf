// Kitchen stations and the tickets each kitchen claim keeps, without widgets.
#pragma once

#include "data/datamodule.h"

#include <QString>

#include <vector>

namespace sv::tables {

// The station that is there when nothing is set: the kitchen.
constexpr int kKitchenStation = 1;

// A line of a check as the kitchen claimed it: the units it sends now.
struct SentLine {
    int sn = 0;
    double quantity = 0;
};

// Keeps the tickets of one claim, in the claim's unit: one T_MUTFAK_FIS per station that gets any
// of the lines (a product group's station, the kitchen when its group names none or one that is
// gone), holding the table, the user, the check's note and each line's product, quantity sent and
// kitchen remark. The selected table's check (Q_Masa, Q_Adisyon) and its lines (Q_Stok_Hareket,
// as read for the claim) describe them. Returns the tickets stored.
int keepTickets(data::Tdm& dm, const std::vector<SentLine>& lines);

}  // namespace sv::tables
