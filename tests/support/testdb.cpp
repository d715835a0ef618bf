#include "testdb.h"

#include "data/databases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <functional>

#ifndef SV_TEST_CACHE_DIR
#error "SV_TEST_CACHE_DIR must name a folder for template databases"
#endif

namespace sv::test {

namespace {

QString schemaHash()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (auto s : {data::Script::Main, data::Script::Settings, data::Script::Demo})
        h.addData(data::schemaScript(s).toUtf8());
    return QString::fromLatin1(h.result().toHex().left(12));
}

// Builds the template once; the lock keeps parallel test processes from building it twice.
QString templatePath(const QString& kind, const std::function<void(const QString&)>& build)
{
    const QString dir = QStringLiteral(SV_TEST_CACHE_DIR);
    QDir().mkpath(dir);
    const QString path = dir + '/' + kind + '-' + schemaHash() + ".fdb";
    QLockFile lock(path + ".lock");
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFile::exists(path)) {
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
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw fb::Error("cannot copy " + from + " to " + to);
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return to;
}

}  // namespace

QString adminPassword() { return QStringLiteral("test-admin-pw"); }

fb::Credentials credentials() { return fb::Credentials::defaults(); }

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
    const QString tpl = templatePath(QLatin1String(demo ? "main-demo" : "main"), [&](const QString& path) {
        data::createMainDatabase(path, credentials(), {demo, adminPassword()});
    });
    return copyTo(tpl, dir, name);
}

QString freshSettingsDatabase(const QString& dir, const QString& name)
{
    const QString tpl = templatePath("settings", [](const QString& path) {
        data::createSettingsDatabase(path, credentials());
    });
    return copyTo(tpl, dir, name);
}

void restoreBackup(const QString& backupFile, const QString& databaseFile)
{
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), credentials().user);  // embedded: the name is enough
    env.remove(QStringLiteral("ISC_PASSWORD"));
    gbak.setProcessEnvironment(env);
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), backupFile, databaseFile});
    if (!gbak.waitForFinished(120000) || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        throw fb::Error("gbak -c " + backupFile + " failed: " + QString::fromLocal8Bit(gbak.readAll()));
}

}  // namespace sv::test
