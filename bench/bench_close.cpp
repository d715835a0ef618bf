// The typical event of the day (a tea ordered, sent to the kitchen, paid in cash, summed in the
// evening) and the end-of-day summary on a year of closed checks.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/report/printing.h"
#include "reports/endofday.h"
#include "settlement/checkclose.h"
#include "tables/kitchen.h"
#include "tables/orderentry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>


using namespace sv;

namespace {

// The folder whose rapor/ holds the templates: beside the program, else the source tree.
QString templatesFolder()
{
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(beside + QStringLiteral("/rapor/mutfakfisi.xml")))
        return beside;
    return QFileInfo(QStringLiteral(__FILE__)).dir().absoluteFilePath(QStringLiteral(".."));
}

void setAyar(data::Tdm& dm, const char* column, const QVariant& value)
{
    dm.T_Ayar->edit();
    dm.T_Ayar->field(QLatin1String(column)).setValue(value);
    dm.T_Ayar->post();
    dm.commitSettings();
}

// The Overview's steps 1, 2, 3, 5 and 6 on one workstation, headless; printers are captured.
void BM_TypicalEvent(benchmark::State& state)
{
    report::CapturePrintSink printers(QStringList{"MUTFAK", "KASA"});
    report::setDefaultPrintSink(&printers);
    data::Tdm dm(bench::credentials());
    dm.setProgramFolder(templatesFolder());
    dm.openSettings(bench::freshSettingsDatabase("event"));
    dm.T_Dokunmatik->open();
    dm.connectMain(bench::freshDemoDatabase("event"));
    setAyar(dm, "KULLANICI_ADI", "bench");
    setAyar(dm, "GARSON_OPSIYON", "False");
    setAyar(dm, "YAZICI_1", "KASA");
    setAyar(dm, "YAZICI_2", "MUTFAK");
    setAyar(dm, "NAKIT_FIS_FT", "True");
    data::WorkQueries work(dm);
    dm.Q_Kullanici->open();
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    const int tea = dm.IBTransaction1.selectValue("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt();
    settlement::openRegisterList(work);
    const int kasa = settlement::registerByName(work, QStringLiteral("MERKEZ KASA"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const reports::EndOfDayChoice evening{QStringLiteral("Tarih"), QStringLiteral("Kapanış"), today, today, {}};
    int i = 0;
    for (auto _ : state) {
        dm.Q_Masa->locate("MASA_ID", i % 20 + 1);                   // 1. the table
        tables::AddProductLine(dm, work, tea);                        // 2. a tea
        if (tables::printKitchenTicket(dm) != 1)                      // 3. the kitchen ticket
            state.SkipWithError("kitchen ticket");
        const auto closed = settlement::closeCheckInCash(dm, work, kasa);  // 5. paid in cash
        if (closed.outcome != settlement::CashCloseResult::Outcome::Closed || !closed.problems.isEmpty())
            state.SkipWithError("cash close");
        reports::prepareEndOfDayPrint(dm, work, evening, reports::Bounds::Days);  // 6. the evening's summary
        work[7].fetchAll();
        ++i;
    }
    report::setDefaultPrintSink(nullptr);
    state.counters["printed"] = double(printers.jobs.size());
}
BENCHMARK(BM_TypicalEvent)->Unit(benchmark::kMillisecond);

// The cash window on a register holding that many movements: the register list it shows and
// the close of a check with two lines (line sums read, check closed, movement booked,
// committed, table re-read). The register's history is read by neither.
void BM_CashClose(benchmark::State& state)
{
    const int movements = int(state.range(0));
    const QString path = bench::databaseOnce(QStringLiteral("cashclose%1").arg(movements), [movements](fb::Transaction& tr) {
        tr.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, ISLEM_TIPI, TARIH) VALUES (1, 25, 1, 'ADISYON', "
            "DATEADD(:I MINUTE TO TIMESTAMP '2026-01-01 09:00')); I = I + 1; END END").arg(movements));
    });
    data::Tdm dm(bench::credentials());
    dm.openSettings(bench::freshSettingsDatabase("cashclose"));
    dm.T_Dokunmatik->open();
    dm.connectMain(path);
    setAyar(dm, "KULLANICI_ADI", "bench");
    setAyar(dm, "GARSON_OPSIYON", "False");
    setAyar(dm, "NAKIT_FIS_FT", "False");
    data::WorkQueries work(dm);
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the waiter's part: a table with two lines
        dm.Q_Masa->locate("MASA_ID", i % 20 + 1);
        tables::AddProductLine(dm, work, i % 40 + 1);
        tables::AddProductLine(dm, work, (i + 7) % 40 + 1);
        state.ResumeTiming();
        settlement::openRegisterList(work);
        const int kasa = settlement::registerByName(work, QStringLiteral("MERKEZ KASA"));
        if (settlement::closeCheckInCash(dm, work, kasa).outcome != settlement::CashCloseResult::Outcome::Closed)
            state.SkipWithError("cash close");
        ++i;
    }
}
BENCHMARK(BM_CashClose)->Arg(3000)->Arg(300000)->Unit(benchmark::kMillisecond);

// The end-of-day summary of one day, by closing time (the settings' default).
void BM_EndOfDay(benchmark::State& state)
{
    const QString path = bench::yearOfClosedChecks(int(state.range(0)));
    data::Tdm dm(bench::credentials());
    dm.openSettings(bench::freshSettingsDatabase("endofday"));
    dm.connectMain(path);
    data::WorkQueries work(dm);
    const QDateTime day(QDate(2026, 6, 1), QTime(0, 0));
    const reports::EndOfDayChoice choice{QStringLiteral("Tarih"), QStringLiteral("Kapanış"), day, day, {}};
    int tables = 0;
    for (auto _ : state) {
        reports::prepareEndOfDayPrint(dm, work, choice, reports::Bounds::Days);
        work[7].fetchAll();
        tables = work[7].recordCount();
    }
    if (tables != 20)
        state.SkipWithError("expected a row per table");
}
BENCHMARK(BM_EndOfDay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
