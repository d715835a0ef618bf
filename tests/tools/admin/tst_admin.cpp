// servinola-admin as a user runs it: what it makes, and what it refuses.
#include "data/passwords.h"
#include "platform/fb/fb.h"
#include "testdb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int code;
    QString err;
};

Run admin(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(ADMIN_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())};
}

QVariant scalar(const QString& db, const QString& sql)
{
    sv::fb::Connection c;
    c.open(db, sv::fb::Credentials::defaults());
    sv::fb::Transaction t(c);
    t.start();
    return t.selectValue(sql);
}

}  // namespace

class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    void initWorkspaceLaysOutARunnableFolder()
    {
        QTemporaryDir tmp;
        const QString ws = tmp.path() + "/ws";
        const Run r = admin({"init-workspace", ws, "--demo", "--admin-password", "s3cret"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        for (const char* f : {"database.txt", "DB_AYAR.GDB", "servinola.conf", "image.jpg"})
            QVERIFY2(QFile::exists(ws + '/' + QLatin1String(f)), f);
        QVERIFY(QFileInfo(ws + "/rapor").isDir());
        QVERIFY(QFileInfo(ws + "/ini").isDir());
        QFile pic(ws + "/image.jpg");
        QVERIFY(pic.open(QIODevice::ReadOnly));
        QVERIFY(pic.read(3) == QByteArray("\xFF\xD8\xFF", 3) && pic.size() > 10000);  // a real JPEG

        QFile list(ws + "/database.txt");
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QString mainDb = QString::fromUtf8(list.readLine()).trimmed();
        QVERIFY(QFile::exists(mainDb));
        const QString hash = scalar(mainDb, "SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ADI = 'admin'").toString();
        QVERIFY(sv::data::verifyPassword("s3cret", hash));
        QCOMPARE(scalar(mainDb, "SELECT COUNT(*) FROM T_MASA").toInt(), 20);
        QCOMPARE(scalar(mainDb, "SELECT COUNT(*) FROM T_STOK WHERE GRUBU_ID IS NOT NULL").toInt(), 40);
        QVERIFY(scalar(mainDb, "SELECT COUNT(*) FROM T_STOK WHERE EK_MENU = 'True'").toInt() > 0);
        QCOMPARE(scalar(ws + "/DB_AYAR.GDB", "SELECT COUNT(*) FROM T_AYAR").toInt(), 1);
        // the database password is a setting readable by the owner only
        QCOMPARE(QFileInfo(ws + "/servinola.conf").permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void badInputIsRefusedAndLeavesNothingBehind()
    {
        QTemporaryDir tmp;
        const QString existing = tmp.path() + "/x.fdb";
        QVERIFY(admin({"create-db", existing}).code == 0);
        const QByteArray before = [&] { QFile f(existing); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        struct Case { QStringList args; int code; QString message; };
        const QList<Case> cases = {
            {{"create-db", existing}, 1, "already exists"},
            {{"create-settings", existing}, 1, "already exists"},
            {{"init-workspace", tmp.path(), "--admin-password", "p"}, 1, "not empty"},
            {{"init-workspace", existing + "/inside", "--admin-password", "p"}, 1, "Cannot create"},
            {{"create-db", tmp.path() + "/missing/dir/y.fdb"}, 1, "y.fdb"},
            {{"create-db"}, 2, "missing arguments"},
            {{"frobnicate", "x"}, 2, "unknown command"},
            {{"init-workspace", tmp.path() + "/w2", "--admin-password"}, 2, "needs a value"},
        };
        for (const Case& c : cases) {
            const Run r = admin(c.args);
            QVERIFY2(r.code == c.code, qPrintable(c.args.join(' ') + " -> " + QString::number(r.code) + " " + r.err));
            QVERIFY2(r.err.contains(c.message), qPrintable(r.err));
        }
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!QFileInfo::exists(tmp.path() + "/w2"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/missing"));
    }

    // The first release's databases brought to this version, a backup beside each; a second
    // run has nothing to do; what is not a database of ours is refused.
    void upgradeBringsOldDatabasesToThisVersion()
    {
        QTemporaryDir tmp;
        const QString main = tmp.path() + "/restoran.fdb", settings = tmp.path() + "/DB_AYAR.GDB";
        sv::test::createOldMainDatabase(sv::test::SchemaOrigin::FirstRelease, main, true);
        sv::test::createOldSettingsDatabase(sv::test::SchemaOrigin::FirstRelease, settings);
        for (const QString& db : {main, settings}) {
            const Run r = admin({"upgrade", db});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            QVERIFY2(r.err.contains("sürümünde, yedek: " + QFileInfo(db).absolutePath() + "/" +
                                    QFileInfo(db).completeBaseName() + "-before-upgrade.fbk"),
                     qPrintable(r.err));
            QVERIFY(scalar(db, "SELECT MAX(SURUM) FROM T_SURUM").toInt() > 1);
            const Run again = admin({"upgrade", db});
            QVERIFY2(again.code == 0 && again.err.contains("zaten"), qPrintable(again.err));
        }
        QCOMPARE(scalar(settings, "SELECT GARSON_RAPOR_OP FROM T_AYAR").toString(), QString("Tarih"));

        const QString plain = tmp.path() + "/bos.fdb";
        sv::fb::Connection::createDatabase(plain, sv::fb::Credentials::defaults());
        const Run r = admin({"upgrade", plain});
        QVERIFY2(r.code == 1 && r.err.contains("Servinola veritabanı değil"), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/bos-before-upgrade.fbk"));
        QCOMPARE(admin({"upgrade", main, "--keep"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
