// The kitchen ticket of a check whose lines go to three stations: the claim, a ticket kept per
// station and each station's share printed (to a capture sink).
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "platform/report/printing.h"
#include "tables/kitchen.h"
#include "tables/orderentry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace sv;

namespace {

// Returns the program's folder when rapor/mutfakfisi.xml lies beside it, else the SV_SOURCE_DIR
// value fixed at build time.
QString templatesFolder()
{
    const QString beside = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(beside + QStringLiteral("/rapor/mutfakfisi.xml")))
        return beside;
    return QStringLiteral(SV_SOURCE_DIR);
}

void BM_KitchenClaimStations(benchmark::State& state)
{
    // These printer names match the YAZICI values given to the stations below. Installing the sink
    // as default makes printed tickets land in printers.jobs. It is reset at the end because
    // printers is local.
    report::CapturePrintSink printers(QStringList{"MUTFAK", "BAR", "IZGARA"});
    report::setDefaultPrintSink(&printers);
    data::Tdm dm(bench::credentials());
    dm.setProgramFolder(templatesFolder());
    dm.openSettings(bench::freshSettingsDatabase("stations"));
    dm.T_Dokunmatik->open();
    dm.connectMain(bench::freshDemoDatabase("stations"));
    dm.T_Ayar->edit();
    dm.T_Ayar->field("KULLANICI_ADI").setValue(QStringLiteral("bench"));
    dm.T_Ayar->field("GARSON_OPSIYON").setValue(QStringLiteral("False"));
    dm.T_Ayar->field("YAZICI_2").setValue(QStringLiteral("MUTFAK"));
    dm.T_Ayar->post();
    dm.commitSettings();
    fb::Transaction& tr = dm.IBTransaction1;
    // Stations 2 and 3 are added, the drink groups move to BAR and the grills to IZGARA. Other
    // groups keep whatever station they already had.
    tr.execute("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, YAZICI, EKRAN) VALUES (2, 'BAR', 'BAR', 'True')");
    tr.execute("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, YAZICI, EKRAN) VALUES (3, 'IZGARA', 'IZGARA', 'False')");
    tr.execute("UPDATE T_GRUBU SET ISTASYON_ID = 2 WHERE GRUBU IN ('SICAK İÇECEKLER', 'SOĞUK İÇECEKLER')");
    tr.execute("UPDATE T_GRUBU SET ISTASYON_ID = 3 WHERE GRUBU = 'IZGARALAR'");
    tr.commitRetaining();
    // ten lines over the three stations
    QList<tables::LineToAdd> lines;
    // FIRST 2 ordered by STOK_ID picks the same two lowest products of each of the five groups.
    // That gives ten lines of quantity 1 when every group has at least two.
    for (const char* group : {"ÇORBALAR", "IZGARALAR", "SICAK İÇECEKLER", "TATLILAR", "SOĞUK İÇECEKLER"}) {
        fb::Statement q(tr, QStringLiteral("SELECT FIRST 2 STOK_ID FROM T_STOK WHERE GRUBU = :G ORDER BY STOK_ID"));
        q.setParameter(QStringLiteral("G"), QString::fromUtf8(group));
        q.open();
        while (q.fetch())
            lines.append({q.value(0).toInt(), 1});
    }
    data::WorkQueries work(dm);
    data::Tdegiskenler(dm, work).SatisTablolariAc();
    dm.flags.HareketModu = 1;
    int i = 0;
    // Only printKitchenTicket is timed. The table cycles 1 to 20, and its lines are added while
    // the clock is paused.
    for (auto _ : state) {
        state.PauseTiming();  // the waiter's order, taken before the ticket
        dm.Q_Masa->locate("MASA_ID", i % 20 + 1);
        tables::AddLines(dm, work, lines);
        state.ResumeTiming();
        // Every added line must be claimed, so the count returned has to equal lines.size(), ten
        // here.
        if (tables::printKitchenTicket(dm) != int(lines.size()))
            state.SkipWithError("not every line was sent");
        ++i;
    }
    report::setDefaultPrintSink(nullptr);
    state.counters["lines"] = double(lines.size());
    // Gives jobs per iteration: 300 jobs over 100 iterations gives 3. max(i, 1) keeps a run with
    // no iterations from dividing by zero.
    state.counters["printed"] = double(printers.jobs.size()) / double(std::max(i, 1));
}
BENCHMARK(BM_KitchenClaimStations)->Unit(benchmark::kMillisecond);

}  // namespace
