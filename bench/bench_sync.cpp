// Terminal synchronisation: the periodic change check, and how soon another terminal repaints.
#include "benchdb.h"

#include "data/datamodule.h"
#include "data/u_Degiskenler.h"
#include "tables/orderentry.h"

#include "data/databases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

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

// From another workstation's commit to this workstation's repaint of that table, the wait for
// the wake-up included: Arg 1 woken by the database's change notice, Arg 0 by the timed check
// alone (every TCP_ID_SURE = 5 seconds). Through the Firebird server of SERVINOLA_TEST_SERVER*
// when it is set (scripts/test-services.sh), embedded otherwise; the label says which.
void BM_SyncLatency(benchmark::State& state)
{
    const bool notices = state.range(0) == 1;
    const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
    fb::Credentials creds = bench::credentials();
    QString db;
    if (server.isEmpty()) {
        db = bench::freshDemoDatabase(QStringLiteral("latency"));
    } else {
        creds = {qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"), qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        db = server + QStringLiteral(":") + qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + QStringLiteral("/latency-%1.fdb")
                                                                                                    .arg(QCoreApplication::applicationPid());
        data::createMainDatabase(db, creds, {true, QStringLiteral("bench")});
    }
    {
        auto open = [&](const QString& name) {
            auto dm = std::make_unique<data::Tdm>(creds);
            dm->openSettings(bench::freshSettingsDatabase(name));
            dm->T_Dokunmatik->open();
            dm->connectMain(db);
            return dm;
        };
        auto aDm = open(QStringLiteral("latencyA"));
        auto bDm = open(QStringLiteral("latencyB"));
        data::WorkQueries aWork(*aDm), bWork(*bDm);
        data::Tdegiskenler aVars(*aDm, aWork), bVars(*bDm, bWork);
        aVars.SatisTablolariAc();
        bVars.SatisTablolariAc();
        bDm->T_Ayar->edit();
        bDm->T_Ayar->field("TCP_ID").setValue(QStringLiteral("True"));
        bDm->T_Ayar->field("TCP_ID_SURE").setValue(5);
        bDm->T_Ayar->post();
        bDm->commitSettings();
        // what the table panel does with the tick and the notice
        QHash<int, QString> captions;  // as this terminal last painted them
        bDm->hooks.paintTableButton = [&](int masaId, int, const QString& caption) { captions[masaId] = caption; };
        QObject::connect(bDm.get(), &data::Tdm::tick, [&] { bVars.timerTick(); });
        QObject::connect(bDm.get(), &data::Tdm::salesChanged, [&] { bVars.HareketKontrol(); });
        bDm->Timer1.start();
        bDm->listenForSalesChanges(notices);
        int i = 0;
        for (auto _ : state) {
            const int masa = i % 19 + 1;
            state.PauseTiming();
            const QString before = captions.value(masa);
            aDm->Q_Masa->locate("MASA_ID", masa);
            state.ResumeTiming();
            tables::AddProductLine(*aDm, aWork, i % 40 + 1);  // stored and committed
            QElapsedTimer waited;
            waited.start();
            while (captions.value(masa) == before && waited.elapsed() < 15000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (captions.value(masa) == before)
                state.SkipWithError("the other terminal did not repaint the table");
            ++i;
        }
        bDm->Timer1.stop();
        bDm->listenForSalesChanges(false);
        aDm->disconnectMain();
        bDm->disconnectMain();
    }
    state.SetLabel(server.isEmpty() ? "embedded" : "server");
    if (!server.isEmpty())
        QFile::remove(qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") +
                      QStringLiteral("/latency-%1.fdb").arg(QCoreApplication::applicationPid()));
}
BENCHMARK(BM_SyncLatency)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncLatency)->Arg(0)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
