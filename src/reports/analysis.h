// The management analyses without widgets: the sales analysis (per product within each group,
// with the sales by hour and by group for its chart), the waiter analysis, the business's income
// and expense summary, and the logs of what was taken back. The report windows and the
// benchmarks call these; each prepares WorkQuery7 (and the chart's WorkQuery8), hands the period
// to the template through the settings row where the report prints one, and binds the slots.
//
// Every query reads along an index when a period is chosen (the lines' and checks' dates, the
// deletion times), so a month's report costs what the month holds, not what the history holds.
#pragma once

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

#include <QDate>
#include <QString>

namespace sv::reports {

// The period part every analysis window shares.
struct Period {
    QString opsiyon;   // "Tarih" uses the dates; anything else (also nothing chosen) means all time
    QDate start, end;  // whole days: start's midnight up to and including the midnight ending `end`

    bool byDate() const { return opsiyon == QLatin1String("Tarih"); }
};

// ---- sales analysis (satisanalizozet)

// "Yazdır": sold quantity, unweighted average price, gross, discount and net per product and
// group over the valid lines of sales (TURU_ID 1, 2, 4; open and closed checks; not cancelled,
// not deleted), ordered by group and product, into WorkQuery7; the chart's rows into
// WorkQuery8; the period into the settings row (cleared for all time). Binds ds_Dataset1 to the
// rows, ds_Dataset2 to the settings row, ds_Dataset3 to the chart.
//
// The chart's rows: GRAFIK 'SAAT' with SAAT (hour 0–23) and T_ARATUTAR, the net sales of that
// hour of the day; GRAFIK 'GRUP' with GRUBU and T_ARATUTAR, the net sales of that group.
void prepareSalesAnalysisPrint(data::Tdm& dm, data::WorkQueries& work, const Period& period);
// "Dizayn": the same, but with no condition besides the period: every line the period holds,
// cancelled and stock-document lines included.
void prepareSalesAnalysisDesign(data::Tdm& dm, data::WorkQueries& work, const Period& period);

// ---- waiter analysis (garsonanaliz)

// Quantity, unweighted average price, gross, discount and net per waiter and product, over the
// lines closed with their check and not cancelled, of checks not cancelled as a whole (sales
// only); `garson` is a prefix of the waiter's name
// (empty: every waiter, and the lines taken without one). Both "Yazdır" and "Dizayn".
void prepareWaiterAnalysis(data::Tdm& dm, data::WorkQueries& work, const Period& period, const QString& garson);

// ---- income and expense summary (gelirgiderozet)

// Money in and out per kind (TURU) and type (ISLEM_TIPI) over the undeleted cash and bank
// movements, with the period into the settings row. "Dizayn" passes `forDesign`: every movement,
// and the settings row left as it is.
void prepareIncomeExpense(data::Tdm& dm, data::WorkQueries& work, const Period& period, bool forDesign = false);

// ---- logs

enum class LogKind {
    None = -1,
    CancelledLines = 0,        // "İptal Adisyonlar": cancelled check lines and the lines of checks
                               // cancelled as a whole (IPTAL_TURU "SATIR" / "ADISYON"), by the time of cancelling
    DeletedChecks = 1,         // "Silinen Adisyonlar": checks deleted from the saved checks
    DeletedCashMovements = 2,  // "Silinen Kasa Fişleri": deleted cash register movements
    ChangedLines = 3,          // "Değiştirilen Adisyonlar": quantity changes of check lines
};
QString logTemplate(LogKind kind);  // "log_iptalhareket", …; empty for None

// The kind's rows into WorkQuery7 and ds_Dataset1 (the other slots unbound); false and nothing
// done when no kind is chosen.
bool prepareLog(data::Tdm& dm, data::WorkQueries& work, LogKind kind, const Period& period);

}  // namespace sv::reports
