// Preparation times of the kitchen: from a ticket's sending to its "Hazır" on a station's
// display, per station and per product group, over a period. No widgets.
#pragma once

#include "analysis.h"
#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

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

// The same rows for the report (hazirlamasureleri) over a period of whole days: WorkQuery7 with
// TUR (1 station, 2 product group), SIRA, AD, FIS, ORT_DK, EN_UZUN_DK; the period into the settings
// row (cleared for all time). Binds ds_Dataset1 to the rows, ds_Dataset2 to the settings row.
void preparePreparationTimes(data::Tdm& dm, data::WorkQueries& work, const Period& period);

}  // namespace sv::reports
