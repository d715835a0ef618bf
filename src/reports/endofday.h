// The end-of-day summary without widgets: for every table name, the cash, card and account parts
// of the checks closed (neither cancelled nor deleted) in a period. The report windows and the
// benchmarks call these.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QDateTime>
#include <QString>

namespace sv::reports {

// One run of the summary query.
struct EndOfDayQuery {
    bool byDate = false;     // false: every closed check
    bool byClosing = false;  // the period applies to the closing time TARIH_2, else to the opening time TARIH
    QDateTime from, to;      // both inclusive
    QString tablePrefix;     // only table names beginning with it (empty: all)
    bool sorted = false;     // by table name
};

// The statement for the query; its parameters are D_TARIH_1, D_TARIH_2 and D_MASA.
QString endOfDaySql(const EndOfDayQuery& query);
// Runs the summary into WorkQuery7: one row per table name with MASA_ADI and each payment part's
// end-of-day column (data::paymentParts(): T_KASA, T_BANKA, T_CARI).
void openEndOfDay(data::WorkQueries& work, const EndOfDayQuery& query);

// What the end-of-day windows hold when a button is pressed.
struct EndOfDayChoice {
    QString opsiyon;   // GUNSONU_RAPOR_OP1: "Tarih" uses the period; anything else means all checks
    QString kapanma;   // GUNSONU_RAPOR_OP2: "Açılış" filters on the opening time; anything else on the closing time
    QDateTime start, end;
    QString masa;      // "Masa Filtre"
};

// Tr_GunSonu counts whole days (the start date's midnight up to and including the midnight that
// ends the end date); Tr_GunSonTime the exact date-times typed.
enum class Bounds { Days, Exact };

// "Yazdır": runs the summary into WorkQuery7, posts the period to the settings row (TARIH_1,
// TARIH_2; cleared for all checks) and binds ds_Dataset1 to the summary, ds_Dataset2 to the
// settings row.
EndOfDayQuery prepareEndOfDayPrint(data::Tdm& dm, data::WorkQueries& work, const EndOfDayChoice& choice,
                                   Bounds bounds);
// "Dizayn": the same data for the designer: no table filter, sorted by table name, dates as whole
// days, and the period always posted (the end as the following midnight).
EndOfDayQuery prepareEndOfDayDesign(data::Tdm& dm, data::WorkQueries& work, const EndOfDayChoice& choice);

}  // namespace sv::reports
