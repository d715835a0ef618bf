// Terminal synchronisation: the periodic change check, and how soon another terminal repaints.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "tables/orderentry.h"

#include <benchmark/benchmark.h>


using namespace sv;

namespace {

struct Terminal {
    data::Tdm dm{bench::credentials()};
    data::WorkQueries work{dm};
    data::Tdegiskenler vars{dm, work};
    int painted = 0;

    Terminal(const QString& db, const QString& name)
    {
        dm.openSettings(bench::freshSettingsDatabase(name));
        dm.T_Dokunmatik->open();
        dm.connectMain(db);
        dm.hooks.paintTableButton = [this](int, int, const QString&) { ++painted; };
        vars.SatisTablolariAc();
    }
};

// A database holding that many check lines, built once per size. The lines are loaded with
// their stamps set directly and the counter's partial sum written once: loading a million
// lines through the per-row rules would take minutes and measure nothing of interest.
QString linesDatabase(int lines)
{
    return bench::databaseOnce(QStringLiteral("lines%1").arg(lines), [lines](fb::Transaction& tr) {
        tr.execute("ALTER TRIGGER T_STOK_HAREKET_BIU INACTIVE");
        tr.execute("ALTER TRIGGER T_STOK_HAREKET_AIUD INACTIVE");
        tr.commit();
        tr.start();
        tr.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO T_STOK_HAREKET (SN, ADISYON_ID, STOK_ID, MIKTAR, SATIS_FIYATI, TUTAR, ARA_TUTAR, ACIK_KAPALI, "
            "IPTAL_ID, SILME_ID, KAYIT_ID, HABERLESME_ID, TARIH) VALUES (:I, :I / 4 + 1000, MOD(:I, 40) + 1, 1, 15, 15, "
            "15, 1, 1, 1, 2, :I, DATEADD(:I SECOND TO TIMESTAMP '2026-01-01 09:00')); I = I + 1; END END").arg(lines));
        tr.execute(QStringLiteral("INSERT INTO T_HABERLESME_SAYAC (ATT_ID, TT) VALUES (0, %1)")
                       .arg(qint64(lines) * (lines + 1) / 2));
        tr.execute(QStringLiteral("ALTER SEQUENCE T_STOK_HAREKET_SN_GEN RESTART WITH %1").arg(lines + 1));
        tr.execute(QStringLiteral("ALTER SEQUENCE G_HABERLESME RESTART WITH %1").arg(lines + 1));
        tr.commit();
        tr.start();
        tr.execute("ALTER TRIGGER T_STOK_HAREKET_BIU ACTIVE");
        tr.execute("ALTER TRIGGER T_STOK_HAREKET_AIUD ACTIVE");
    });
}

void BM_ChangeCheck(benchmark::State& state)
{
    Terminal t(linesDatabase(int(state.range(0))), "check");
    for (auto _ : state) {
        if (t.vars.HareketKontrol())
            state.SkipWithError("a change was seen where there was none");
    }
}
BENCHMARK(BM_ChangeCheck)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// What a terminal spends after another terminal's commit: its change check sees the change,
// re-reads the sales datasets for the table it stands on, and repaints the tables (add the
// polling period for what a waiter sees).
void BM_ForeignChangeReread(benchmark::State& state)
{
    const QString db = bench::freshDemoDatabase("reread");
    Terminal a(db, "rereadA");
    Terminal b(db, "rereadB");
    b.dm.Q_Masa->locate("MASA_ID", 20);  // b stands on a table with a few lines
    for (int stok = 1; stok <= 4; ++stok)
        tables::AddProductLine(b.dm, b.work, stok);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.dm.Q_Masa->locate("MASA_ID", i % 19 + 1);
        tables::AddProductLine(a.dm, a.work, i % 40 + 1);  // stored and committed
        b.painted = 0;
        state.ResumeTiming();
        if (!b.vars.HareketKontrol() || b.painted == 0)
            state.SkipWithError("the other terminal did not see the line");
        ++i;
    }
}
BENCHMARK(BM_ForeignChangeReread)->Unit(benchmark::kMillisecond);

}  // namespace
