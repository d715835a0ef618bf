// Upgrading a restaurant's database: the first release's database with that many check lines (a
// year of closed checks of ten lines each, stored as that release's order entry stored them),
// brought to the current version as "servinola-admin upgrade" does it, online backup included.
#include "benchdb.h"

#include "data/databases.h"
#include "data/upgrade.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#ifndef SV_OLD_SCHEMAS
#error "SV_OLD_SCHEMAS must name the folder of the old releases' schemas"
#endif

namespace {

using namespace sv;

QString readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error("cannot read " + path);
    return QString::fromUtf8(f.readAll());
}

// The old database, built once per size for the whole run.
QString firstReleaseDatabase(int lines)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/servinola-bench-upgrade-XXXXXX"));
    static std::map<int, QString> built;
    QString& path = built[lines];
    if (!path.isEmpty())
        return path;
    const QString file = dir.filePath(QStringLiteral("old%1.fdb").arg(lines));
    fb::Connection::createDatabase(file, bench::credentials());
    fb::Connection db;
    db.open(file, bench::credentials());
    db.executeScript(readScript(QStringLiteral(SV_OLD_SCHEMAS "/first-release/main.sql")));
    db.executeScript(data::schemaScript(data::Script::Demo));
    fb::Transaction tr(db);
    tr.start();
    // numbers made here, not input: the block's own variables would be taken for parameters
    tr.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE N INTEGER = %1; DECLARE I INTEGER = 0; DECLARE A INTEGER; DECLARE T TIMESTAMP; "
        "BEGIN WHILE (I < N) DO BEGIN "
        "IF (MOD(I, 10) = 0) THEN BEGIN "
        "T = DATEADD(CAST(I * 525600.0 / N AS INTEGER) MINUTE TO TIMESTAMP '2025-12-01 09:00'); "
        "INSERT INTO T_ADISYON (MASA_ID, TURU_ID, ACIK_KAPALI, IPTAL_ID, TARIH, TARIH_2, TUTAR, ARA_TUTAR, TAHSILAT_ID) "
        "VALUES (MOD(:I / 10, 20) + 1, 1, 1, 1, :T, DATEADD(40 MINUTE TO :T), 0, 0, 1) RETURNING ADISYON_ID INTO :A; "
        "END "
        "INSERT INTO T_STOK_HAREKET (ADISYON_ID, MASA_ID, STOK_ID, KAYIT_ID, ACIK_KAPALI) "
        "VALUES (:A, MOD(:I / 10, 20) + 1, MOD(:I, 5) + 1, 2, 1); "
        "I = I + 1; END END")
                   .arg(lines));
    tr.commit();
    db.close();
    path = file;
    return path;
}

void BM_UpgradeDatabase(benchmark::State& state)
{
    const QString source = firstReleaseDatabase(int(state.range(0)));
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/servinola-bench-upgrading-XXXXXX"));
    const QString db = work.filePath(QStringLiteral("restoran.fdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(db);
        for (const QString& f : QDir(work.path()).entryList({QStringLiteral("*.fbk")}))
            QFile::remove(work.filePath(f));
        if (!QFile::copy(source, db))
            state.SkipWithError("cannot copy the old database");
        QFile::setPermissions(db, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        state.ResumeTiming();
        const auto r = data::upgradeDatabase(db, bench::credentials());
        benchmark::DoNotOptimize(r.to);
    }
    state.counters["lines"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_UpgradeDatabase)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
