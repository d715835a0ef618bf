/*
 * Splits a kitchen claim's lines by station, stores one ticket per station and prints each station
 * its share, and also finds tables whose tickets are all ready and announces ticket changes. route
 * maps each claimed line to a station through T_GRUBU joined to T_ISTASYON and to a row of
 * qry_MutfakHareket, so that dataset must already hold the claim's lines. store turns that map
 * into T_MUTFAK_FIS headers and T_MUTFAK_FIS_SATIR lines. keepTickets and sendToStations both call
 * route then store, and sendToStations then prints each station's rows through SomeRows. Every
 * query runs on dm.IBTransaction1, the caller's transaction.
 */
#include "stations.h"

#include "platform/report/report.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <set>

namespace sv::tables {

namespace {

// Some rows of a report slot, in their order.
class SomeRows : public report::ReportDataSource {
public:
    // Holds only a reference to the source, so the source must outlive this view.
    SomeRows(const report::ReportDataSource& all, std::vector<int> rows) : all_(all), rows_(std::move(rows)) {}
    int rowCount() const override { return int(rows_.size()); }
    QStringList columns() const override { return all_.columns(); }
    // Row n of the view reads source row rows_[n]; with rows {2, 5}, view row 1 reads source row
    // 5.
    QVariant value(int row, const QString& column) const override { return all_.value(rows_[size_t(row)], column); }

private:
    const report::ReportDataSource& all_;
    std::vector<int> rows_;
};

// Each claimed line's station: its product group's, or the kitchen's.
std::map<int, std::vector<std::pair<int, double>>> route(data::Tdm& dm, const std::vector<SentLine>& lines)
{
    // The map is ordered by station id, so tickets are stored and printed in ascending station
    // order.
    std::map<int, std::vector<std::pair<int, double>>> byStation;  // station: (row of the lines, quantity)
    if (lines.empty())
        return byStation;
    // The inner join drops groups whose station row is gone, so their lines fall to the kitchen
    // below.
    std::map<int, int> stationOfGroup;
    {
        fb::Statement q(dm.IBTransaction1,
                        QStringLiteral("SELECT g.GRUBU_ID, s.ISTASYON_ID FROM T_GRUBU g "
                                       "JOIN T_ISTASYON s ON s.ISTASYON_ID = g.ISTASYON_ID"));
        q.open();
        while (q.fetch())
            stationOfGroup[q.value(0).toInt()] = q.value(1).toInt();
    }
    ds::Dataset& rows = *dm.qry_MutfakHareket;  // the lines the claim read (ds_Dataset2)
    const int cSn = rows.fieldIndex(QStringLiteral("SN")), cGroup = rows.fieldIndex(QStringLiteral("GRUBU_ID"));
    // Claimed SN to its row in the dataset; if an SN appears twice, the last row wins.
    std::map<int, int> rowOfSn;
    for (int r = 0; r < rows.recordCount(); ++r)
        rowOfSn[rows.value(r, cSn).toInt()] = r;

    for (const SentLine& l : lines) {
        const auto row = rowOfSn.find(l.sn);
        // Lines the claim did not read, or that send nothing, are skipped, so a station gets a
        // ticket only if it has at least one line.
        if (row == rowOfSn.end() || l.quantity == 0)
            continue;
        const auto station = stationOfGroup.find(rows.value(row->second, cGroup).toInt());
        // With groups {3: 4}, a group-3 line goes to station 4 and a group-7 line goes to station
        // 1.
        byStation[station == stationOfGroup.end() ? kKitchenStation : station->second].push_back({row->second, l.quantity});
    }
    return byStation;
}

int store(data::Tdm& dm, const std::map<int, std::vector<std::pair<int, double>>>& byStation)
{
    ds::Dataset& rows = *dm.qry_MutfakHareket;  // the lines the claim read (ds_Dataset2)
    const int cSn = rows.fieldIndex(QStringLiteral("SN")), cStok = rows.fieldIndex(QStringLiteral("STOK_ID")),
              cName = rows.fieldIndex(QStringLiteral("STOK_ADI")), cGroup = rows.fieldIndex(QStringLiteral("GRUBU_ID")),
              cRemark = rows.fieldIndex(QStringLiteral("MUTFAK_ACIKLAMA"));

    fb::Statement ticket(dm.IBTransaction1,
                         QStringLiteral("INSERT INTO T_MUTFAK_FIS (FIS_ID, ISTASYON_ID, ADISYON_ID, MASA_ID, MASA_ADI, "
                                        "E_KULLANICI, ACIKLAMA, TARIH) VALUES (:D_FIS, :D_ISTASYON, :D_ADISYON, :D_MASA, "
                                        ":D_MASA_ADI, :D_KULLANICI, :D_ACIKLAMA, :D_TARIH)"));
    fb::Statement line(dm.IBTransaction1,
                       QStringLiteral("INSERT INTO T_MUTFAK_FIS_SATIR (FIS_ID, HAREKET_SN, STOK_ID, STOK_ADI, GRUBU_ID, MIKTAR, "
                                      "MUTFAK_ACIKLAMA) VALUES (:D_FIS, :D_SN, :D_STOK, :D_ADI, :D_GRUBU, :D_MIKTAR, :D_NOT)"));
    // One timestamp is shared by every ticket of this claim.
    const QDateTime now = QDateTime::currentDateTime();
    int stored = 0;
    for (const auto& [station, sent] : byStation) {
        // A fresh generator value for each station; its header and all its lines share it.
        const QVariant fisId =
            dm.IBTransaction1.selectValue(QStringLiteral("SELECT NEXT VALUE FOR T_MUTFAK_FIS_FIS_ID_GEN FROM RDB$DATABASE"));
        ticket.setParameter(QStringLiteral("D_FIS"), fisId);
        ticket.setParameter(QStringLiteral("D_ISTASYON"), station);
        ticket.setParameter(QStringLiteral("D_ADISYON"), dm.Q_Adisyon->field("ADISYON_ID").value());
        ticket.setParameter(QStringLiteral("D_MASA"), dm.Q_Masa->field("MASA_ID").value());
        ticket.setParameter(QStringLiteral("D_MASA_ADI"), dm.Q_Masa->field("MASA_ADI").value());
        // The user name is cut to 20 characters.
        ticket.setParameter(QStringLiteral("D_KULLANICI"), dm.ayar("KULLANICI_ADI").left(20));
        ticket.setParameter(QStringLiteral("D_ACIKLAMA"), dm.Q_Adisyon->field("ACIKLAMA").value());
        ticket.setParameter(QStringLiteral("D_TARIH"), now);
        ticket.execute();
        for (const auto& [row, quantity] : sent) {
            line.setParameter(QStringLiteral("D_FIS"), fisId);
            line.setParameter(QStringLiteral("D_SN"), rows.value(row, cSn));
            line.setParameter(QStringLiteral("D_STOK"), rows.value(row, cStok));
            line.setParameter(QStringLiteral("D_ADI"), rows.value(row, cName));
            line.setParameter(QStringLiteral("D_GRUBU"), rows.value(row, cGroup));
            line.setParameter(QStringLiteral("D_MIKTAR"), quantity);
            line.setParameter(QStringLiteral("D_NOT"), rows.value(row, cRemark));
            line.execute();
        }
        // Counts stations, not lines.
        ++stored;
    }
    return stored;
}

}  // namespace

int keepTickets(data::Tdm& dm, const std::vector<SentLine>& lines)
{
    return store(dm, route(dm, lines));
}

void sendToStations(data::Tdm& dm, const std::vector<SentLine>& lines, const report::ReportData& data,
                    const QString& templateName)
{
    // One routing serves both storing and printing, so the printed shares match the stored
    // tickets.
    const auto byStation = route(dm, lines);
    store(dm, byStation);
    // When there is no slot 1, nothing is rebound and each station prints the full data.
    const report::ReportDataSource* all = data.slot(1);
    struct Station {
        QString printer;
        bool display = false;
    };
    std::map<int, Station> stations;
    {
        fb::Statement q(dm.IBTransaction1, QStringLiteral("SELECT ISTASYON_ID, YAZICI, EKRAN FROM T_ISTASYON"));
        q.open();
        while (q.fetch())
            stations[q.value(0).toInt()] = {q.value(1).toString().trimmed(), q.value(2).toString() == QLatin1String("True")};
    }
    report::Report r(dm.programFolder());
    for (const auto& [station, sent] : byStation) {
        // A station missing from T_ISTASYON gets no printer and no display, so it prints on the
        // kitchen printer.
        const Station s = stations.count(station) ? stations[station] : Station{};
        QString printer = s.printer;
        if (printer.isEmpty()) {
            if (s.display)
                continue;  // the station's screen shows it
            printer = dm.ayar("YAZICI_2");
        }
        std::vector<int> rows;
        for (const auto& [row, quantity] : sent)
            rows.push_back(row);
        // Sorting restores the dataset's order; route pushed the lines in the order the claim
        // listed them.
        std::sort(rows.begin(), rows.end());
        // Resets to the full data each time, so one station's filtered slot does not carry into
        // the next.
        r.data() = data;
        if (all)
            r.data().bind(1, std::make_shared<SomeRows>(*all, rows));
        // The template is loaded once, for the first station that actually prints.
        if (!r.isLoaded())
            r.load(templateName);
        // the kitchen printer of the settings is spoken to as its setting says (ESC/POS or a page)
        const auto thermal = printer == dm.ayar("YAZICI_2") ? dm.Report.printerSetup("YAZICI_2") : std::nullopt;
        if (thermal)
            r.printEscPos(printer, *thermal, 1);
        else
            r.print(printer);
    }
}

QSet<int> readyTables(data::Tdm& dm, int onlyTable)
{
    // COUNT of a column skips nulls, so a table qualifies only when every ticket has HAZIR_TARIHI;
    // 3 tickets with 2 dates gives 3 ≠ 2, not ready. The inner join leaves out checks with no
    // ticket.
    fb::Statement q(dm.IBTransaction1,
                    QStringLiteral("SELECT a.MASA_ID FROM T_ADISYON a JOIN T_MUTFAK_FIS f ON f.ADISYON_ID = a.ADISYON_ID "
                                   "WHERE a.ACIK_KAPALI = 2 AND a.IPTAL_ID = 1 AND a.TURU_ID = 1 %1"
                                   "GROUP BY a.MASA_ID HAVING COUNT(*) = COUNT(f.HAZIR_TARIHI)")
                        .arg(onlyTable > 0 ? QStringLiteral("AND a.MASA_ID = :D_MASA ") : QString()));
    // The parameter is bound only when its clause was inserted; 0 or a negative value means all
    // tables.
    if (onlyTable > 0)
        q.setParameter(QStringLiteral("D_MASA"), onlyTable);
    q.open();
    QSet<int> ready;
    while (q.fetch())
        ready.insert(q.value(0).toInt());
    return ready;
}

void noticeTicketsChanged(data::Tdm& dm)
{
    // A Firebird POST_EVENT is delivered only when the transaction commits, so nobody is told if
    // the caller rolls back.
    dm.IBTransaction1.execute(QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE PROCEDURE P_SAYAC_DEGISTI; "
                                             "POST_EVENT 'SV_SATIS'; END"));
}

}  // namespace sv::tables
