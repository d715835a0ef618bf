// Adding a product through order entry, and building the table panel.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "tables/orderentry.h"
#include "tables/u_L_Adisyon.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>


using namespace sv;

namespace {

void openWorkstation(data::Tdm& dm, const QString& mainDb, const QString& name)
{
    dm.openSettings(bench::freshSettingsDatabase(name));
    dm.T_Dokunmatik->open();
    dm.connectMain(mainDb);
}

void BM_AddProductLine(benchmark::State& state)
{
    data::Tdm dm(bench::credentials());
    openWorkstation(dm, bench::freshDemoDatabase("add"), "add");
    dm.T_Ayar->edit();
    dm.T_Ayar->field("STOK_GRUPLAMA").setValue("False");  // a new line each time, as the data-module figure
    dm.T_Ayar->post();
    data::WorkQueries work(dm);
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    for (int t = 1; t <= 20; ++t) {  // every table has its check
        dm.Q_Masa->locate("MASA_ID", t);
        tables::AddProductLine(dm, work, 1);
    }
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the waiter touches a table first; that is not the product
        dm.Q_Masa->locate("MASA_ID", i % 20 + 1);
        state.ResumeTiming();
        tables::AddProductLine(dm, work, i % 40 + 1);
        ++i;
    }
}
BENCHMARK(BM_AddProductLine)->Unit(benchmark::kMillisecond);

// A restaurant of that many tables and products (100 products a group), built once per size.
QString restaurant(int tables, int products)
{
    return bench::databaseOnce(QStringLiteral("panel%1_%2").arg(tables).arg(products), [=](fb::Transaction& tr) {
        // numbers made here, not input: block variables would be taken for parameters
        tr.execute("DELETE FROM T_MASA");
        tr.execute("DELETE FROM T_STOK");
        tr.execute("DELETE FROM T_GRUBU");
        tr.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                  "INSERT INTO T_MASA (MASA_ID, MASA_ADI) VALUES (:I, 'MASA ' || :I); I = I + 1; END END")
                       .arg(tables));
        tr.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                  "INSERT INTO T_GRUBU (GRUBU_ID, GRUBU, SIRA_NO) VALUES (:I, 'GRUP ' || :I, :I); "
                                  "I = I + 1; END END")
                       .arg((products + 99) / 100));
        tr.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                  "INSERT INTO T_STOK (STOK_ID, STOK_ADI, SATIS_FIYATI, GRUBU) "
                                  "VALUES (:I, 'ÜRÜN ' || :I, 10 + MOD(:I, 90), 'GRUP ' || ((:I - 1) / 100 + 1)); "
                                  "I = I + 1; END END")
                       .arg(products));
    });
}

void BM_PanelBuild(benchmark::State& state)
{
    const QString db = restaurant(int(state.range(0)), int(state.range(1)));
    data::Tdm dm(bench::credentials());
    openWorkstation(dm, db, "panel");
    data::WorkQueries work(dm);
    for (auto _ : state) {
        auto* panel = new TL_Adisyon(dm, work, QString());
        if (!panel->built())
            state.SkipWithError("the panel was not built");
        benchmark::DoNotOptimize(panel->TableButtons.data());
        state.PauseTiming();
        // what the event loop would do between building and closing, then tear down
        QCoreApplication::sendPostedEvents();
        delete panel;
        QCoreApplication::sendPostedEvents();
        dm.Q_Masa->close();  // every build reads its tables afresh
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelBuild)->Args({100, 1000})->Args({1000, 10000})->Unit(benchmark::kMillisecond);

}  // namespace
