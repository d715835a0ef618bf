// Preparation times of the kitchen: from a ticket's sending to its "Hazır" on a station's
// display, per station and per product group, over a period. No widgets.
#pragma once

#include "data/datamodule.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace sv::reports {

struct PreparationRow {
    QString name;            // the station or the product group
    int tickets = 0;         // bumped tickets sent in the period
    double averageMinutes = 0;
    double longestMinutes = 0;
};

struct PreparationTimes {
    std::vector<PreparationRow> byStation;
    std::vector<PreparationRow> byGroup;  // a ticket counts once for each group it carried
};

// Tickets sent from `from` up to (not including) `to` and bumped; the ones still open are left out.
PreparationTimes preparationTimes(data::Tdm& dm, const QDateTime& from, const QDateTime& to);

}  // namespace sv::reports
