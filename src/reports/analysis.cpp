/*
 * Builds the SQL of the analysis reports, opens it on the shared work queries and binds the
 * results to the report slots. Each prepare function joins fixed text with an optional date
 * condition. run() then closes the query, sets the text, fills the date parameters and opens it,
 * in that order, so the parameters apply to the statement just set. Most analyses also write the
 * period to the settings row through storePeriod, or clear it for all time.
 */
#include "analysis.h"

namespace sv::reports {

namespace {

QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

void storePeriod(data::Tdm& dm, const Period& period)
{
    // For all time both settings are written as null QVariants.
    dm.writeSettings({{QStringLiteral("TARIH_1"), period.byDate() ? QVariant(midnight(period.start)) : QVariant()},
                      {QStringLiteral("TARIH_2"), period.byDate() ? QVariant(midnight(period.end)) : QVariant()}});
}

// Both bounds inclusive: the start date's midnight up to and including the midnight that ends
// the end date.
void setPeriod(ds::Dataset& q, const Period& period)
{
    // For all time no parameters are set; the statements then carry no date condition that needs
    // them.
    if (!period.byDate())
        return;
    q.setParam(QStringLiteral("D_TARIH_1"), midnight(period.start));
    // Example: 1 to 31 March gives 1 March 00:00 up to 1 April 00:00, both inclusive, so all of 31
    // March is covered.
    q.setParam(QStringLiteral("D_TARIH_2"), midnight(period.end.addDays(1)));
}

void run(ds::Dataset& q, const QString& sql, const Period& period)
{
    q.close();
    q.setSql(sql);
    setPeriod(q, period);
    q.open();
}

// Starts with AND, so it may only follow a WHERE that is already there.
const QString kLinePeriod = QStringLiteral("AND TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ");

// The lines of the sales analysis: `forDesign` keeps only the period.
QString salesLines(const Period& period, bool forDesign)
{
    QString where;
    if (!forDesign)
        where = QStringLiteral("WHERE TURU_ID IN (1,2,4) AND ACIK_KAPALI IN (1,2) AND IPTAL_ID = 1 AND SILME_ID = 1 ");
    // Design has no other filter, so its period opens the WHERE itself, while print adds
    // kLinePeriod after its filters. Design for all time gives an empty clause.
    if (period.byDate())
        where += forDesign ? QStringLiteral("WHERE TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ") : kLinePeriod;
    return where;
}

void prepareSales(data::Tdm& dm, data::WorkQueries& work, const Period& period, bool forDesign)
{
    const QString where = salesLines(period, forDesign);
    // The detail rows and both halves of the chart use the same where text, so they cover the same
    // lines.
    run(work[7],
        QStringLiteral("SELECT SUM(MIKTAR) AS T_CIKAN, AVG(SATIS_FIYATI) AS AVG_FIYAT, SUM(TUTAR) AS T_TUTAR, "
                       "SUM(ISKONTO_TUTAR) AS T_INDIRIM, SUM(ARA_TUTAR) AS T_ARATUTAR, STOK_ADI, GRUBU "
                       "FROM T_STOK_HAREKET \n") +
            where + QStringLiteral("\nGROUP BY STOK_ADI, GRUBU \nORDER BY GRUBU, STOK_ADI ASC "),
        period);
    // The chart: the same lines by hour of the day and by group.
    run(work[8],
        QStringLiteral("SELECT CAST('SAAT' AS VARCHAR(4)) AS GRAFIK, CAST(EXTRACT(HOUR FROM TARIH) AS INTEGER) AS SAAT, "
                       "CAST(NULL AS VARCHAR(40)) AS GRUBU, SUM(ARA_TUTAR) AS T_ARATUTAR FROM T_STOK_HAREKET \n") +
            where +
            QStringLiteral("\nGROUP BY 2 \nUNION ALL \n"
                           "SELECT CAST('GRUP' AS VARCHAR(4)), CAST(NULL AS INTEGER), GRUBU, SUM(ARA_TUTAR) "
                           "FROM T_STOK_HAREKET \n") +
            where + QStringLiteral("\nGROUP BY GRUBU "),
        period);
    storePeriod(dm, period);
    // The slots are bound in this order: rows, settings row, chart.
    dm.Report.bind(&work[7], dm.T_Ayar, &work[8]);
}

}  // namespace

void prepareSalesAnalysisPrint(data::Tdm& dm, data::WorkQueries& work, const Period& period)
{
    prepareSales(dm, work, period, false);
}

void prepareSalesAnalysisDesign(data::Tdm& dm, data::WorkQueries& work, const Period& period)
{
    prepareSales(dm, work, period, true);
}

void prepareWaiterAnalysis(data::Tdm& dm, data::WorkQueries& work, const Period& period, const QString& garson)
{
    QString sql = QStringLiteral(
        "SELECT SUM(MIKTAR) AS T_MIKTAR, AVG(SATIS_FIYATI) AS AVG_FIYAT, SUM(TUTAR) AS T_TUTAR, "
        "SUM(ISKONTO_TUTAR) AS T_ISKONTO, SUM(ARA_TUTAR) AS T_ARA_TUTAR, STOK_ADI, GARSON FROM T_STOK_HAREKET "
        "WHERE ACIK_KAPALI = 1 AND IPTAL_ID = 1  ");
    // only sales: the lines of a check cancelled as a whole are closed with it but sold nothing
    sql += QStringLiteral("\nAND NOT EXISTS (SELECT 1 FROM T_ADISYON A WHERE A.ADISYON_ID = T_STOK_HAREKET.ADISYON_ID "
                          "AND A.IPTAL_ID = 2) ");
    // The typed prefix goes as a parameter, never into the text of the statement.
    if (!garson.isEmpty())
        sql += QStringLiteral("\nAND GARSON LIKE CAST(:D_GARSON AS VARCHAR(100)) ");
    if (period.byDate())
        sql += QLatin1Char('\n') + kLinePeriod;
    sql += QStringLiteral("\nGROUP BY GARSON, STOK_ADI ");
    ds::Dataset& q = work[7];
    q.close();
    q.setSql(sql);
    if (!garson.isEmpty())
        q.setParam(QStringLiteral("D_GARSON"), garson + QLatin1Char('%'));
    setPeriod(q, period);
    q.open();
    storePeriod(dm, period);
    dm.Report.bind(&q, dm.T_Ayar);
}

void prepareIncomeExpense(data::Tdm& dm, data::WorkQueries& work, const Period& period, bool forDesign)
{
    // Design uses an empty Period, whose byDate() is false, so it gets neither a date condition
    // nor parameters.
    const Period used = forDesign ? Period{} : period;
    QString sql = QStringLiteral(
        "SELECT SUM(GIREN) AS T_GIREN, SUM(CIKAN) AS T_CIKAN, TURU, ISLEM_TIPI FROM T_GELIRGIDER  ");
    if (used.byDate())
        sql += QStringLiteral("\nWHERE TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ");
    sql += QStringLiteral("\nGROUP BY TURU, ISLEM_TIPI ");
    run(work[7], sql, used);
    // The settings row gets the caller's period, not `used`, and design leaves the row alone.
    if (!forDesign)
        storePeriod(dm, period);
    dm.Report.bind(&work[7], dm.T_Ayar);
}

QString logTemplate(LogKind kind)
{
    switch (kind) {
    case LogKind::CancelledLines: return QStringLiteral("log_iptalhareket");
    case LogKind::DeletedChecks: return QStringLiteral("log_silinenadisyonlar");
    case LogKind::DeletedCashMovements: return QStringLiteral("log_silinenkasahareket");
    case LogKind::ChangedLines: return QStringLiteral("log_degisenhareket");
    case LogKind::None: break;
    }
    return {};
}

bool prepareLog(data::Tdm& dm, data::WorkQueries& work, LogKind kind, const Period& period)
{
    struct Query {
        const char *first, *period, *order;
    };
    // Indexed by LogKind's value, so the entries must follow the enum, from 0 for cancelled lines
    // to 3 for changed lines.
    static const Query queries[] = {
        // cancelled lines, and the lines of checks cancelled as a whole (at the check's cancel time,
        // by whoever cancelled it); IPTAL_TURU tells which
        {"SELECT * FROM ("
         "SELECT H.SN, H.TARIH, H.MASA_ID, H.ADISYON_ID, H.STOK_ID, H.STOK_ADI, H.MIKTAR, H.SATIS_FIYATI, H.TUTAR, "
         "H.ISKONTO_TUTAR, H.ARA_TUTAR, H.GARSON, H.E_KULLANICI, H.I_KULLANICI, CAST('SATIR' AS VARCHAR(10)) AS IPTAL_TURU "
         "FROM T_STOK_HAREKET H WHERE H.IPTAL_ID = 2 "
         "UNION ALL "
         "SELECT H.SN, COALESCE(A.TARIH_2, A.TARIH), A.MASA_ID, H.ADISYON_ID, H.STOK_ID, H.STOK_ADI, H.MIKTAR, "
         "H.SATIS_FIYATI, H.TUTAR, H.ISKONTO_TUTAR, H.ARA_TUTAR, H.GARSON, H.E_KULLANICI, A.I_KULLANICI, "
         "CAST('ADISYON' AS VARCHAR(10)) "
         "FROM T_ADISYON A JOIN T_STOK_HAREKET H ON H.ADISYON_ID = A.ADISYON_ID AND H.IPTAL_ID = 1 "
         "WHERE A.IPTAL_ID = 2) L WHERE L.SN IS NOT NULL ",
         "AND TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ", "ORDER BY TARIH"},
        {"SELECT * FROM T_ADISYON WHERE SILME_ID = 2 ", "AND S_TARIH >= :D_TARIH_1 AND S_TARIH <= :D_TARIH_2  ",
         "ORDER BY S_TARIH ASC "},
        {"SELECT * FROM T_KASA_HAREKET WHERE SILME_ID = 2 ", "AND S_TARIH >= :D_TARIH_1 AND S_TARIH <= :D_TARIH_2  ",
         "ORDER BY S_TARIH ASC "},
        {"SELECT * FROM W_STOKHAREKETLOG ", "WHERE TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ",
         "ORDER BY TARIH ASC "},
    };
    // None is -1 and would index before the array, so it returns before the lookup.
    if (kind == LogKind::None)
        return false;
    const Query& q = queries[int(kind)];
    QString sql = QLatin1String(q.first);
    // Each period text starts with AND to follow its first part's WHERE, except the changed-lines
    // view, whose first part has none, so its period opens with WHERE.
    if (period.byDate())
        sql += QLatin1Char('\n') + QLatin1String(q.period);
    sql += QLatin1Char('\n') + QLatin1String(q.order);
    run(work[7], sql, period);
    // Only the rows are bound here; no period is stored in the settings row.
    dm.Report.bind(&work[7]);
    return true;
}

}  // namespace sv::reports
