/*
 * Builds and runs the end-of-day summary. endOfDaySql assembles one grouped statement over checks
 * whose ACIK_KAPALI, SILME_ID and IPTAL_ID are all 1. openEndOfDay runs that statement in work
 * query 7 and binds only the parameters whose conditions were added. The two prepare functions
 * turn a window's choice into an EndOfDayQuery, run it, post the period to the settings row and
 * bind the report to query 7 and T_Ayar.
 */
#include "endofday.h"

#include "data/payments.h"

namespace sv::reports {

namespace {

// Gives the start of a day, so whole-day choices become date-time bounds: day D becomes D 00:00.
QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// Posts both bounds to the TARIH_1 and TARIH_2 columns of the settings row; null QVariants post
// empty values.
void storePeriod(data::Tdm& dm, const QVariant& from, const QVariant& to)
{
    dm.writeSettings({{QStringLiteral("TARIH_1"), from}, {QStringLiteral("TARIH_2"), to}});
}

}  // namespace

QString endOfDaySql(const EndOfDayQuery& query)
{
    // one sum per payment part, named as the template reads it (SUM(K_TUTAR) AS T_KASA, ...)
    QString sql = QStringLiteral("SELECT ");
    for (const data::PaymentPartRow& part : data::paymentParts())
        sql += QStringLiteral("SUM(%1) AS %2, ").arg(QLatin1String(part.amountColumn), QLatin1String(part.endOfDayColumn));
    // MASA_ADI takes up the trailing comma of the last sum, so the list stays valid for any number
    // of payment parts.
    sql += QStringLiteral("MASA_ADI FROM T_ADISYON WHERE ACIK_KAPALI = 1 AND SILME_ID = 1 AND IPTAL_ID = 1  ");
    // The typed prefix goes as a parameter, never into the text of the statement.
    if (!query.tablePrefix.isEmpty())
        sql += QStringLiteral("\nAND MASA_ADI LIKE CAST(:D_MASA AS VARCHAR(100)) ");
    // Both bounds are inclusive, so a whole-day run that ends at the next midnight also takes a
    // check stamped exactly then.
    if (query.byDate)
        sql += query.byClosing ? QStringLiteral("\nAND TARIH_2 >= :D_TARIH_1 AND TARIH_2 <= :D_TARIH_2  ")
                               : QStringLiteral("\nAND TARIH >= :D_TARIH_1 AND TARIH <= :D_TARIH_2  ");
    sql += QStringLiteral("\nGROUP BY MASA_ADI ");
    if (query.sorted)
        sql += QStringLiteral("\nORDER BY MASA_ADI ");
    return sql;
}

void openEndOfDay(data::WorkQueries& work, const EndOfDayQuery& query)
{
    ds::Dataset& q = work[7];
    q.close();
    q.setSql(endOfDaySql(query));
    if (!query.tablePrefix.isEmpty())
        q.setParam(QStringLiteral("D_MASA"), query.tablePrefix + QLatin1Char('%'));
    if (query.byDate) {
        q.setParam(QStringLiteral("D_TARIH_1"), query.from);
        q.setParam(QStringLiteral("D_TARIH_2"), query.to);
    }
    q.open();
}

EndOfDayQuery prepareEndOfDayPrint(data::Tdm& dm, data::WorkQueries& work, const EndOfDayChoice& choice,
                                   Bounds bounds)
{
    EndOfDayQuery query;
    query.tablePrefix = choice.masa;
    query.byDate = choice.opsiyon == QLatin1String("Tarih");
    query.byClosing = choice.kapanma != QStringLiteral("Açılış");
    // Days widens the period to whole days: a start and end on day D give D 00:00 up to D+1 00:00.
    if (bounds == Bounds::Days) {
        query.from = midnight(choice.start.date());
        query.to = midnight(choice.end.date().addDays(1));
    } else {
        query.from = choice.start;
        query.to = choice.end;
    }
    openEndOfDay(work, query);
    // In Days mode the settings end differs from the query's: it is the end date's own midnight,
    // not the following one.
    if (!query.byDate)
        storePeriod(dm, QVariant(), QVariant());
    else if (bounds == Bounds::Days)
        storePeriod(dm, midnight(choice.start.date()), midnight(choice.end.date()));
    else
        storePeriod(dm, choice.start, choice.end);
    dm.Report.bind(&work[7], dm.T_Ayar);
    return query;
}

EndOfDayQuery prepareEndOfDayDesign(data::Tdm& dm, data::WorkQueries& work, const EndOfDayChoice& choice)
{
    EndOfDayQuery query;
    query.sorted = true;
    query.byDate = choice.opsiyon == QLatin1String("Tarih");
    query.byClosing = choice.kapanma != QStringLiteral("Açılış");
    query.from = midnight(choice.start.date());
    // the closing-time condition ends at the end date's own midnight here
    query.to = midnight(query.byClosing ? choice.end.date() : choice.end.date().addDays(1));
    openEndOfDay(work, query);
    // This is posted even when byDate is false, and its end is always the following midnight.
    storePeriod(dm, midnight(choice.start.date()), midnight(choice.end.date().addDays(1)));
    dm.Report.bind(&work[7], dm.T_Ayar);
    return query;
}

}  // namespace sv::reports
