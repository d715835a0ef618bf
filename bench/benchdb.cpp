/*
 * Builds the benchmarks' databases inside one temporary folder that is made on first use and kept
 * for the whole run. A fresh database first removes any file left under the same name, so each
 * call starts from a new file. databaseOnce caches filled databases by name, so each size is
 * filled only once per run however many benchmarks ask for it. yearOfClosedChecks fills one such
 * database through it.
 */
#include "benchdb.h"

#include "data/databases.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>

namespace sv::bench {

namespace {
QString folder()
{
    // Static, so the folder is made on the first call and shared afterwards; QTemporaryDir deletes
    // it and everything in it when the program exits.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/servinola-bench-XXXXXX"));
    return dir.path();
}
}  // namespace

fb::Credentials credentials() { return fb::Credentials::defaults(); }

QString freshDemoDatabase(const QString& name)
{
    const QString path = folder() + '/' + name + QStringLiteral(".fdb");
    QFile::remove(path);
    data::createMainDatabase(path, credentials(), {true, QStringLiteral("bench")});
    return path;
}

QString freshSettingsDatabase(const QString& name)
{
    const QString path = folder() + '/' + name + QStringLiteral(".gdb");
    QFile::remove(path);
    data::createSettingsDatabase(path, credentials());
    return path;
}

QString databaseOnce(const QString& name, const std::function<void(fb::Transaction&)>& fill)
{
    static std::map<QString, QString> built;
    // operator[] inserts an empty path for a name not yet seen, and an empty path means not built.
    // The path is set only after the commit, so a fill that throws leaves it empty and the next
    // call rebuilds from scratch.
    QString& path = built[name];
    if (!path.isEmpty())
        return path;
    const QString fresh = freshDemoDatabase(name);
    fb::Connection db;
    db.open(fresh, credentials());
    fb::Transaction tr(db);
    tr.start();
    fill(tr);
    tr.commit();
    db.close();
    path = fresh;
    return path;
}

QString yearOfClosedChecks(int checks)
{
    return databaseOnce(QStringLiteral("year%1").arg(checks), [checks](fb::Transaction& tr) {
        // numbers made here, not input: the block's own variables would be taken for parameters
        tr.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N INTEGER = %1; DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; BEGIN "
            "WHILE (I < N) DO BEGIN "
            "T = DATEADD(CAST(I * 525600.0 / N AS INTEGER) MINUTE TO TIMESTAMP '2025-12-01 09:00'); "
            "IF (CAST(T AS DATE) = DATE '2026-06-01') THEN T = DATEADD(1 DAY TO T); "
            "INSERT INTO T_ADISYON (MASA_ID, TURU_ID, ACIK_KAPALI, IPTAL_ID, TARIH, TARIH_2, TUTAR, ARA_TUTAR, "
            "K_TUTAR, B_TUTAR, TAHSILAT_ID) VALUES (MOD(:I, 20) + 1, 1, 1, IIF(MOD(:I, 50) = 0, 2, 1), :T, "
            "DATEADD(40 MINUTE TO :T), 150, 150, IIF(MOD(:I, 20) = 0, 0, 150), IIF(MOD(:I, 20) = 0, 150, 0), "
            "IIF(MOD(:I, 20) = 0, 2, 1)); "
            "I = I + 1; END END").arg(checks));
        // The busy day: 300 checks two minutes apart, all paid in cash and none cancelled,
        // whatever the size asked for.
        tr.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; BEGIN "
            "WHILE (I < 300) DO BEGIN "
            "T = DATEADD(I * 2 MINUTE TO TIMESTAMP '2026-06-01 10:00'); "
            "INSERT INTO T_ADISYON (MASA_ID, TURU_ID, ACIK_KAPALI, IPTAL_ID, TARIH, TARIH_2, TUTAR, ARA_TUTAR, "
            "K_TUTAR, B_TUTAR, TAHSILAT_ID) VALUES (MOD(:I, 20) + 1, 1, 1, 1, :T, DATEADD(40 MINUTE TO :T), "
            "150, 150, 150, 0, 1); I = I + 1; END END"));
    });
}

}  // namespace sv::bench
