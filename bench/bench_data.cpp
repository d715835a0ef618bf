// Storing a check line and opening the list of closed checks.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "settlement/savedchecks.h"

#include <benchmark/benchmark.h>


using namespace sv;

namespace {

constexpr int kTables = 20;

// Opens a check on every demo table, so the loops can spread lines over realistic checks.
void openChecks(fb::Transaction& tr)
{
    tr.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
               "INSERT INTO T_ADISYON (MASA_ID, TURU_ID, TARIH) VALUES (:I, 1, LOCALTIMESTAMP); I = I + 1; END END");
    tr.commitRetaining();
}

// The floor this machine sets: one row into a table without rules, committed.
void BM_BareInsertCommit(benchmark::State& state)
{
    const QString path = bench::freshDemoDatabase("bare");
    fb::Connection db;
    db.open(path, bench::credentials());
    fb::Transaction tr(db);
    tr.execute("CREATE TABLE T_BARE (ID INTEGER, ADISYON_ID INTEGER, STOK_ID INTEGER, E_KULLANICI VARCHAR(20))");
    tr.commitRetaining();
    fb::Statement insert(tr, "INSERT INTO T_BARE (ID, ADISYON_ID, STOK_ID, E_KULLANICI) VALUES (:ID, :A, :S, 'bench')");
    int i = 0;
    for (auto _ : state) {
        insert.setParameter("ID", i);
        insert.setParameter("A", i % kTables + 1);
        insert.setParameter("S", i % 40 + 1);
        insert.execute();
        tr.commitRetaining();
        ++i;
    }
}
BENCHMARK(BM_BareInsertCommit)->Unit(benchmark::kMillisecond);

void BM_RawLineInsertCommit(benchmark::State& state)
{
    const QString path = bench::freshDemoDatabase("raw");
    fb::Connection db;
    db.open(path, bench::credentials());
    fb::Transaction tr(db);
    tr.start();
    openChecks(tr);
    fb::Statement insert(tr, "INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID, E_KULLANICI) "
                             "VALUES (:ADISYON_ID, :STOK_ID, 2, 'bench')");
    int i = 0;
    for (auto _ : state) {
        insert.setParameter("ADISYON_ID", i % kTables + 1);
        insert.setParameter("STOK_ID", i % 40 + 1);
        insert.execute();
        tr.commitRetaining();
        ++i;
    }
}
BENCHMARK(BM_RawLineInsertCommit)->Unit(benchmark::kMillisecond);

void BM_DataModuleAddLine(benchmark::State& state)
{
    const QString path = bench::freshDemoDatabase("dm");
    data::Tdm dm(bench::credentials());
    dm.openSettings(bench::freshSettingsDatabase("dm"));
    dm.T_Dokunmatik->open();
    dm.connectMain(path);
    openChecks(dm.IBTransaction1);
    data::WorkQueries work(dm);
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the waiter touches a table first; that is not the line
        dm.Q_Masa->locate("MASA_ID", i % kTables + 1);
        state.ResumeTiming();
        dm.Q_Stok_Hareket->append();
        dm.Q_Stok_Hareket->field("STOK_ID").setValue(i % 40 + 1);
        dm.Q_Stok_Hareket->post();
        ++i;
    }
}
BENCHMARK(BM_DataModuleAddLine)->Unit(benchmark::kMillisecond);

// A register holding that many movements, built once per size.
QString registerDatabase(int movements)
{
    return bench::databaseOnce(QStringLiteral("register%1").arg(movements), [movements](fb::Transaction& tr) {
        tr.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TURU_ID, ISLEM_TIPI, TARIH) VALUES (1, 25, 1, 'ADISYON', "
            "DATEADD(:I MINUTE TO TIMESTAMP '2026-01-01 09:00')); I = I + 1; END END").arg(movements));
    });
}

// A cash income entered in the register window: a new movement on the open register's list,
// stored and committed. The register's history is not read for it.
void BM_NewCashMovement(benchmark::State& state)
{
    const QString path = registerDatabase(int(state.range(0)));
    data::Tdm dm(bench::credentials());
    dm.openSettings(bench::freshSettingsDatabase("cash"));
    dm.connectMain(path);
    dm.Q_Kasa->open();  // opens the register's movements
    int i = 0;
    for (auto _ : state) {
        dm.Q_Kasa_Hareket->append();
        dm.Q_Kasa_Hareket->field("GIREN").setValue(10.0 + i % 7);
        dm.Q_Kasa_Hareket->field("TURU_ID").setValue(1);
        dm.Q_Kasa_Hareket->field("ISLEM_TIPI").setValue(QStringLiteral("GELİR"));
        dm.Q_Kasa_Hareket->field("TARIH").setValue(QDateTime::currentDateTime());
        dm.Q_Kasa_Hareket->post();
        ++i;
    }
}
BENCHMARK(BM_NewCashMovement)->Arg(3000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_OpenClosedChecks(benchmark::State& state)
{
    const QString path = bench::yearOfClosedChecks(int(state.range(0)));
    data::Tdm dm(bench::credentials());
    dm.openSettings(bench::freshSettingsDatabase("closed"));
    dm.connectMain(path);
    for (auto _ : state) {
        dm.qry_Adisyon->close();
        dm.qry_Adisyon->open();
        // what the list shows: the first 50 rows, as a grid reads them
        const int column = dm.qry_Adisyon->fieldIndex("ARA_TUTAR");
        if (dm.qry_Adisyon->recordCount() < 50)
            dm.qry_Adisyon->fetchMore(50);
        if (dm.qry_Adisyon->recordCount() < 50)
            state.SkipWithError("fewer than 50 closed checks");
        for (int row = 0; row < 50; ++row)
            benchmark::DoNotOptimize(dm.qry_Adisyon->displayText(row, column));
    }
}
BENCHMARK(BM_OpenClosedChecks)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Opening the saved-checks window: its list as the window opens it, a screenful of rows drawn,
// and the newest check's lines.
void BM_SavedChecks(benchmark::State& state)
{
    const QString path = bench::yearOfClosedChecks(int(state.range(0)));
    data::Tdm dm(bench::credentials());
    dm.openSettings(bench::freshSettingsDatabase("saved"));
    dm.connectMain(path);
    for (auto _ : state) {
        settlement::openSavedChecks(dm);
        const int column = dm.qry_Adisyon->fieldIndex("ARA_TUTAR");
        if (dm.qry_Adisyon->recordCount() < 50)
            dm.qry_Adisyon->fetchMore(50);
        if (dm.qry_Adisyon->recordCount() < 50)
            state.SkipWithError("fewer than 50 closed checks");
        for (int row = 0; row < 50; ++row)
            benchmark::DoNotOptimize(dm.qry_Adisyon->displayText(row, column));
        benchmark::DoNotOptimize(dm.qry_StokHareket->recordCount());
        dm.qry_Adisyon->close();
    }
}
BENCHMARK(BM_SavedChecks)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
