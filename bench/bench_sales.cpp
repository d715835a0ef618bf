// The sales analysis of one month on a database holding that many check lines: the query by
// product and group, the chart's query by hour and group, and the laid-out report the preview
// shows. The month holds the same 20,000 lines however long the history is, so the figures for
// 100,000 and 1,000,000 lines should stay close.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "reports/analysis.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace sv;

namespace {

constexpr int kMonthLines = 20000;

QString templatesFolder()
{
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(beside + QStringLiteral("/rapor/satisanalizozet.xml")))
        return beside;
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral(".."));
}

// June 2026 holds kMonthLines lines (10:00 to 23:00 every day); the rest lie in the months
// before it, as many lines a month. Lines of the demo's 40 products, 8 waiters; every fiftieth
// cancelled.
QString salesHistory(int lines)
{
    return bench::databaseOnce(QStringLiteral("sales%1").arg(lines), [lines](fb::Transaction& tr) {
        // numbers made here, not input: the block's own variables would be taken for parameters
        tr.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N INTEGER = %1; DECLARE M INTEGER = %2; DECLARE I INTEGER = 0; "
            "DECLARE T TIMESTAMP; DECLARE K INTEGER; BEGIN "
            "WHILE (I < N) DO BEGIN "
            "IF (I < M) THEN "
            "  T = DATEADD(CAST(MOD(I, 780) AS INTEGER) MINUTE TO DATEADD(MOD(I / 780, 30) DAY TO TIMESTAMP '2026-06-01 10:00')); "
            "ELSE BEGIN "
            "  K = I - M; "
            "  T = DATEADD(-1 - CAST(K * 43200.0 / M AS BIGINT) MINUTE TO TIMESTAMP '2026-06-01 00:00'); "
            "END "
            "INSERT INTO T_STOK_HAREKET (STOK_ID, MIKTAR, TARIH, GARSON, ACIK_KAPALI, IPTAL_ID, TURU_ID) VALUES "
            "(MOD(:I, 40) + 1, MOD(:I, 3) + 1, :T, 'GARSON ' || MOD(:I, 8), 1, IIF(MOD(:I, 50) = 0, 2, 1), 1); "
            "I = I + 1; END END")
                       .arg(lines)
                       .arg(kMonthLines));
    });
}

void BM_SalesAnalysis(benchmark::State& state)
{
    const QString path = salesHistory(int(state.range(0)));
    data::Tdm dm(bench::credentials());
    dm.setProgramFolder(templatesFolder());
    dm.openSettings(bench::freshSettingsDatabase("sales"));
    dm.connectMain(path);
    dm.T_Ayar->open();
    data::WorkQueries work(dm);
    const reports::Period june{QStringLiteral("Tarih"), QDate(2026, 6, 1), QDate(2026, 6, 30)};
    int products = 0, pages = 0;
    for (auto _ : state) {
        reports::prepareSalesAnalysisPrint(dm, work, june);
        const report::PreparedReport shown = dm.Report.prepare(QStringLiteral("satisanalizozet"));
        products = work[7].recordCount();
        pages = shown.pageCount();
    }
    if (products != 40)
        state.SkipWithError("expected a row per product");
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SalesAnalysis)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
