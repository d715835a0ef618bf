#include "preparation.h"

#include <cmath>

namespace sv::reports {

namespace {

// Both lists in one statement, so the window's report and preparationTimes() agree: TUR 1 per
// station (in the order they were made), TUR 2 per product group (by name); FIS the bumped
// tickets, ORT_DK and EN_UZUN_DK the average and longest minutes from sending to "Hazır".
// `byDate`: tickets sent from :D_BAS up to (not including) :D_BIT (and :D_BAS2, :D_BIT2).
QString timesSql(bool byDate)
{
    auto period = [byDate](const QString& suffix) {
        return byDate ? QStringLiteral("AND f.TARIH >= :D_BAS%1 AND f.TARIH < :D_BIT%1 ").arg(suffix) : QString();
    };
    const QString minutes = QStringLiteral("CAST(DATEDIFF(MILLISECOND, %1.TARIH, %1.HAZIR_TARIHI) AS DOUBLE PRECISION)");
    return QStringLiteral("SELECT CAST(1 AS SMALLINT) AS TUR, s.ISTASYON_ID AS SIRA, s.ISTASYON AS AD, COUNT(*) AS FIS, "
                          "AVG(%1) / 60000 AS ORT_DK, MAX(%1) / 60000 AS EN_UZUN_DK "
                          "FROM T_MUTFAK_FIS f JOIN T_ISTASYON s ON s.ISTASYON_ID = f.ISTASYON_ID "
                          "WHERE f.HAZIR_TARIHI IS NOT NULL %3"
                          "GROUP BY s.ISTASYON_ID, s.ISTASYON "
                          "UNION ALL "
                          "SELECT CAST(2 AS SMALLINT), CAST(0 AS SMALLINT), g.GRUBU, COUNT(*), AVG(%2) / 60000, MAX(%2) / 60000 "
                          "FROM (SELECT DISTINCT f.FIS_ID, l.GRUBU_ID, f.TARIH, f.HAZIR_TARIHI FROM T_MUTFAK_FIS f "
                          "JOIN T_MUTFAK_FIS_SATIR l ON l.FIS_ID = f.FIS_ID WHERE f.HAZIR_TARIHI IS NOT NULL %4) x "
                          "JOIN T_GRUBU g ON g.GRUBU_ID = x.GRUBU_ID "
                          "GROUP BY g.GRUBU "
                          "ORDER BY 1, 2, 3")
        .arg(minutes.arg(QStringLiteral("f")), minutes.arg(QStringLiteral("x")), period(QString()),
             period(QStringLiteral("2")));
}

double tenths(const QVariant& minutes)
{
    return std::round(minutes.toDouble() * 10) / 10;
}

}  // namespace

PreparationTimes preparationTimes(data::Tdm& dm, const QDateTime& from, const QDateTime& to)
{
    fb::Statement q(dm.IBTransaction1, timesSql(true));
    for (const QString& suffix : {QString(), QStringLiteral("2")}) {
        q.setParameter(QStringLiteral("D_BAS") + suffix, from);
        q.setParameter(QStringLiteral("D_BIT") + suffix, to);
    }
    q.open();
    PreparationTimes t;
    while (q.fetch())
        (q.value(0).toInt() == 1 ? t.byStation : t.byGroup)
            .push_back({q.value(2).toString(), q.value(3).toInt(), tenths(q.value(4)), tenths(q.value(5))});
    return t;
}

void preparePreparationTimes(data::Tdm& dm, data::WorkQueries& work, const Period& period)
{
    ds::Dataset& q = work[7];
    q.close();
    q.setSql(timesSql(period.byDate()));
    const QDateTime from(period.start, QTime(0, 0)), to(period.end.addDays(1), QTime(0, 0));
    if (period.byDate())
        for (const QString& suffix : {QString(), QStringLiteral("2")}) {
            q.setParam(QStringLiteral("D_BAS") + suffix, from);
            q.setParam(QStringLiteral("D_BIT") + suffix, to);
        }
    q.open();
    // the period for the template, as the other analyses hand it over
    dm.writeSettings({{QStringLiteral("TARIH_1"), period.byDate() ? QVariant(from) : QVariant()},
                      {QStringLiteral("TARIH_2"),
                       period.byDate() ? QVariant(QDateTime(period.end, QTime(0, 0))) : QVariant()}});
    dm.Report.bind(&q, dm.T_Ayar);
}

}  // namespace sv::reports
