// Storing a check line and opening the list of closed checks.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"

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

}  // namespace
