#include "preparation.h"

#include <cmath>

namespace sv::reports {

namespace {

std::vector<PreparationRow> rows(data::Tdm& dm, const QString& sql, const QDateTime& from, const QDateTime& to)
{
    fb::Statement q(dm.IBTransaction1, sql);
    q.setParameter(QStringLiteral("D_BAS"), from);
    q.setParameter(QStringLiteral("D_BIT"), to);
    q.open();
    std::vector<PreparationRow> out;
    auto minutes = [](const QVariant& seconds) { return std::round(seconds.toDouble() / 60.0 * 10) / 10; };
    while (q.fetch())
        out.push_back({q.value(0).toString(), q.value(1).toInt(), minutes(q.value(2)), minutes(q.value(3))});
    return out;
}

}  // namespace

PreparationTimes preparationTimes(data::Tdm& dm, const QDateTime& from, const QDateTime& to)
{
    PreparationTimes t;
    t.byStation = rows(dm,
                       QStringLiteral("SELECT s.ISTASYON, COUNT(*), AVG(CAST(DATEDIFF(MILLISECOND, f.TARIH, f.HAZIR_TARIHI) AS DOUBLE PRECISION) / 1000), "
                                      "MAX(DATEDIFF(MILLISECOND, f.TARIH, f.HAZIR_TARIHI)) / 1000.0 "
                                      "FROM T_MUTFAK_FIS f JOIN T_ISTASYON s ON s.ISTASYON_ID = f.ISTASYON_ID "
                                      "WHERE f.HAZIR_TARIHI IS NOT NULL AND f.TARIH >= :D_BAS AND f.TARIH < :D_BIT "
                                      "GROUP BY s.ISTASYON_ID, s.ISTASYON ORDER BY s.ISTASYON_ID"),
                       from, to);
    t.byGroup = rows(dm,
                     QStringLiteral("SELECT g.GRUBU, COUNT(*), AVG(CAST(DATEDIFF(MILLISECOND, x.TARIH, x.HAZIR_TARIHI) AS DOUBLE PRECISION) / 1000), "
                                    "MAX(DATEDIFF(MILLISECOND, x.TARIH, x.HAZIR_TARIHI)) / 1000.0 "
                                    "FROM (SELECT DISTINCT f.FIS_ID, l.GRUBU_ID, f.TARIH, f.HAZIR_TARIHI FROM T_MUTFAK_FIS f "
                                    "JOIN T_MUTFAK_FIS_SATIR l ON l.FIS_ID = f.FIS_ID "
                                    "WHERE f.HAZIR_TARIHI IS NOT NULL AND f.TARIH >= :D_BAS AND f.TARIH < :D_BIT) x "
                                    "JOIN T_GRUBU g ON g.GRUBU_ID = x.GRUBU_ID "
                                    "GROUP BY g.GRUBU ORDER BY g.GRUBU"),
                     from, to);
    return t;
}

}  // namespace sv::reports
