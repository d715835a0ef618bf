// Kitchen stations and the tickets each kitchen claim keeps, without widgets.
#pragma once

#include "data/datamodule.h"
#include "platform/report/datasource.h"

#include <QSet>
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

// Keeps the tickets of one claim (keepTickets) and sends each station its share of the kitchen
// ticket: printed from templateName over data (the report slots as bound for the claim, the lines
// in ds_Dataset2) on the station's printer (T_ISTASYON.YAZICI); a station without a printer of its
// own prints on the kitchen printer (T_AYAR.YAZICI_2) unless it has a display, which shows it.
// A print error throws report::ReportError; the caller's unit then keeps nothing.
void sendToStations(data::Tdm& dm, const std::vector<SentLine>& lines, const report::ReportData& data,
                    const QString& templateName);

// The tables whose open check has kitchen tickets and every one of them bumped "Hazır" on its
// station's display (T_MUTFAK_FIS.HAZIR_TARIHI): the order is ready to be served. With
// `onlyTable`, that table only.
QSet<int> readyTables(data::Tdm& dm, int onlyTable = 0);

// How the panel marks a ready table: this colour (a Windows colour value, green) and the caption
// followed by kReadySuffix.
constexpr int kReadyColour = 0x32CD32;
inline const QString kReadySuffix = QStringLiteral(" | HAZIR");

// Tells a kitchen station's displays and the panels of the other workstations that tickets
// changed (bumped or recalled): the change counter moves, and the sales notice goes out with the
// commit. Runs on the caller's transaction.
void noticeTicketsChanged(data::Tdm& dm);

}  // namespace sv::tables
