/*
 * Builds template Firebird databases once per schema state and gives each test a private copy. A
 * template's file name carries its kind, the schema origin and a short hash of every schema,
 * upgrade and rights input, so changing any of them leads to a new template instead of a stale
 * one. For an old origin the template is made from that release's scripts and then upgraded; for
 * the current one it is created directly. The other helpers read or write on connections of their
 * own and restore gbak backups through the external tool.
 */
#include "testdb.h"

#include "data/databases.h"
#include "data/passwords.h"
#include "data/upgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <functional>

#ifndef SV_OLD_SCHEMAS
#error "SV_OLD_SCHEMAS must name the folder of the old releases' schemas"
#endif
#ifndef SV_TEST_CACHE_DIR
#error "SV_TEST_CACHE_DIR must name a folder for template databases"
#endif

namespace sv::test {

namespace {

QString oldScript(SchemaOrigin origin, const char* file)
{
    // The path is SV_OLD_SCHEMAS/origin name/file, and a missing or unreadable script throws
    // fb::Error.
    QFile f(QStringLiteral(SV_OLD_SCHEMAS) + '/' + originName(origin) + '/' + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error("cannot read " + f.fileName());
    return QString::fromUtf8(f.readAll());
}

QString schemaHash()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Every input that shapes a template feeds the hash: the three create scripts, each upgrade
    // step's version, name and resource text, and the rights list.
    for (auto s : {data::Script::Main, data::Script::Settings, data::Script::Demo})
        h.addData(data::schemaScript(s).toUtf8());
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Settings})
        for (const data::UpgradeStep& step : data::upgradeSteps(kind))
            h.addData((QString::number(step.version) + step.script + data::schemaResource(step.script)).toUtf8());
    h.addData(data::rightColumns().join(',').toUtf8());  // the administrator's rights in the templates
    const SchemaOrigin origin = schemaOrigin();
    // Old release scripts join the hash only for old origins, the only ones whose templates read
    // them.
    if (origin != SchemaOrigin::Current)
        h.addData((oldScript(origin, "main.sql") + oldScript(origin, "settings.sql")).toUtf8());
    // Keeps the first 12 hex digits (48 bits of the SHA-1) for the file name.
    return QString::fromLatin1(h.result().toHex().left(12));
}

void upgradeQuietly(const QString& path)
{
    data::UpgradeOptions o;
    // No backup is made before upgrading, because the file is still the side file that is renamed
    // only after building.
    o.backup = false;
    data::upgradeDatabase(path, credentials(), o);
}

// Builds the template once; the lock keeps parallel test processes from building it twice.
QString templatePath(const QString& kind, const std::function<void(const QString&)>& build)
{
    const QString dir = QStringLiteral(SV_TEST_CACHE_DIR);
    QDir().mkpath(dir);
    // For example, cache folder/main-demo-current-12 hex digits.fdb.
    const QString path = dir + '/' + kind + '-' + originName(schemaOrigin()) + '-' + schemaHash() + ".fdb";
    QLockFile lock(path + ".lock");
    // A stale time of 0 turns off stale-lock detection, so another process never takes over during
    // a long build; lock() waits until the lock is free and is released when the function returns.
    lock.setStaleLockTime(0);
    lock.lock();
    // The check comes after taking the lock, so a process that waited finds the template another
    // process built and skips building.
    if (!QFile::exists(path)) {
        // Building under a side name and renaming it means a build cut short never leaves a
        // half-made template under the final name; a leftover side file from such a run is removed
        // first.
        const QString tmp = path + ".building";
        QFile::remove(tmp);
        build(tmp);
        if (!QFile::rename(tmp, path))
            throw fb::Error("cannot store template database " + path);
    }
    return path;
}

QString copyTo(const QString& from, const QString& dir, const QString& name)
{
    const QString to = QDir(dir).absoluteFilePath(name);
    // Any earlier copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw fb::Error("cannot copy " + from + " to " + to);
    // The copy is set to owner read and write, so it is writable whatever mode the template file
    // has.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return to;
}

}  // namespace

QString adminPassword() { return QStringLiteral("test-admin-pw"); }

SchemaOrigin schemaOrigin()
{
    // An unset value or "current" gives Current; any other unknown value stops the run with
    // qFatal.
    const QByteArray v = qgetenv("SV_TEST_SCHEMA_ORIGIN");
    if (v == "first-release")
        return SchemaOrigin::FirstRelease;
    if (v == "before-versions")
        return SchemaOrigin::BeforeVersions;
    if (!v.isEmpty() && v != "current")
        qFatal("SV_TEST_SCHEMA_ORIGIN: unknown origin %s", v.constData());
    return SchemaOrigin::Current;
}

QString originName(SchemaOrigin origin)
{
    switch (origin) {
    case SchemaOrigin::FirstRelease:
        return QStringLiteral("first-release");
    case SchemaOrigin::BeforeVersions:
        return QStringLiteral("before-versions");
    case SchemaOrigin::Current:
        break;
    }
    return QStringLiteral("current");
}

QStringList administratorRights(SchemaOrigin origin)
{
    // A current database gets every right column; an old one gets only the columns found by a
    // plain substring search of that release's main.sql.
    if (origin == SchemaOrigin::Current)
        return data::rightColumns();
    QStringList rights;  // the rights that release had
    const QString script = oldScript(origin, "main.sql");
    for (const QString& right : data::rightColumns())
        if (script.contains(right))
            rights << right;
    return rights;
}

void createOldMainDatabase(SchemaOrigin origin, const QString& connectionString, bool demo,
                           const fb::Credentials& credentials)
{
    fb::Connection::createDatabase(connectionString, credentials);
    fb::Connection db;
    db.open(connectionString, credentials);
    db.executeScript(oldScript(origin, "main.sql"));
    if (demo)
        db.executeScript(data::schemaScript(data::Script::Demo));
    // the administrator as those releases made it
    fb::Transaction tr(db);
    tr.start();
    fb::Statement user(tr, "INSERT INTO T_KULLANICI (KULLANICI_ID, KULLANICI_ADI, SIFRE) VALUES (1, 'admin', :SIFRE)");
    user.setParameter("SIFRE", data::hashPassword(adminPassword()));
    user.execute();
    const QStringList rights = administratorRights(origin);
    // One 'True' literal per right, so the column and value lists line up: two rights give VALUES
    // (1, 'True', 'True').
    const QStringList params(rights.size(), QStringLiteral("'True'"));
    tr.execute(QStringLiteral("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, %1) VALUES (1, %2)")
                   .arg(rights.join(", "), params.join(", ")));
    tr.execute("ALTER SEQUENCE T_KULLANICI_KULLANICI_ID_GEN RESTART WITH 1");
    tr.commit();
    db.close();
}

void createOldSettingsDatabase(SchemaOrigin origin, const QString& connectionString)
{
    fb::Connection::createDatabase(connectionString, credentials());
    fb::Connection db;
    db.open(connectionString, credentials());
    db.executeScript(oldScript(origin, "settings.sql"));
    db.close();
}

fb::Credentials credentials() { return fb::Credentials::defaults(); }

// Only reads on its own connection and issues no commit.
QVariant committed(const QString& db, const QString& sql)
{
    fb::Connection c;
    c.open(db, credentials());
    fb::Transaction t(c);
    t.start();
    return t.selectValue(sql);
}

void execCommitted(const QString& db, const QString& sql)
{
    fb::Connection c;
    c.open(db, credentials());
    fb::Transaction t(c);
    t.start();
    t.execute(sql);
    t.commit();
}

QString freshMainDatabase(const QString& dir, Fixture fixture, const QString& name)
{
    const bool demo = fixture == Fixture::Demo;
    const SchemaOrigin origin = schemaOrigin();
    // Demo and empty main templates are separate files, each built at most once per origin and
    // hash; the lambda runs only when the template is missing.
    const QString tpl = templatePath(QLatin1String(demo ? "main-demo" : "main"), [&](const QString& path) {
        if (origin == SchemaOrigin::Current) {
            data::createMainDatabase(path, credentials(), {demo, adminPassword()});
        } else {
            createOldMainDatabase(origin, path, demo);
            upgradeQuietly(path);
        }
    });
    return copyTo(tpl, dir, name);
}

QString freshSettingsDatabase(const QString& dir, const QString& name)
{
    const SchemaOrigin origin = schemaOrigin();
    const QString tpl = templatePath("settings", [&](const QString& path) {
        if (origin == SchemaOrigin::Current) {
            data::createSettingsDatabase(path, credentials());
        } else {
            createOldSettingsDatabase(origin, path);
            upgradeQuietly(path);
        }
    });
    return copyTo(tpl, dir, name);
}

void restoreBackup(const QString& backupFile, const QString& databaseFile)
{
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only ISC_USER is set and any inherited ISC_PASSWORD is dropped, so gbak connects by user
    // name alone.
    env.insert(QStringLiteral("ISC_USER"), credentials().user);  // embedded: the name is enough
    env.remove(QStringLiteral("ISC_PASSWORD"));
    gbak.setProcessEnvironment(env);
    // Merged channels let the error message carry both stdout and stderr.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), backupFile, databaseFile});
    // A run longer than two minutes, a crash or a non-zero exit all count as failure.
    if (!gbak.waitForFinished(120000) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw fb::Error("gbak -c " + backupFile + " failed: " + QString::fromLocal8Bit(gbak.readAll()));
}

}  // namespace sv::test
