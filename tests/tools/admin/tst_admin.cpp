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

// Runs the admin tool (its path is fixed at build time as ADMIN_TOOL) with the given arguments and
// environment, waiting up to 120000 ms, two minutes. The code is -1 when the process did not exit
// normally, so a crash never passes as a real exit code. Standard error comes first in err, then
// standard output, so checks find a message whichever stream carried it.
Run admin(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ADMIN_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput())};
}

// Opens the database with the default credentials and reads one value in a new transaction. The
// connection and transaction are locals, so both are destroyed when the value is returned.
QVariant scalar(const QString& db, const QString& sql)
{
    sv::fb::Connection c;
    c.open(db, sv::fb::Credentials::defaults());
    sv::fb::Transaction t(c);
    t.start();
    return t.selectValue(sql);
}

// An empty dir means no server is available; available() reports exactly that and the server test
// skips on it.
struct TestServer {
    QString dir;
    sv::fb::Credentials owner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bool available() const { return !dir.isEmpty(); }
};

// Fills the server fields only when SERVINOLA_TEST_SERVER is exactly "localhost"; any other value,
// or none, returns an empty dir. The owner's credentials also go into ISC_USER and ISC_PASSWORD of
// a copy of the system environment, so the spawned tool gets them from there and not from its
// arguments.
TestServer testServer()
{
    TestServer s;
    if (qEnvironmentVariable("SERVINOLA_TEST_SERVER") != "localhost")
        return s;  // setup-server talks to the server on its own machine
    s.dir = qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR");
    s.owner = {qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"), qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
    s.env.insert("ISC_USER", s.owner.user);
    s.env.insert("ISC_PASSWORD", s.owner.password);
    return s;
}

// Returns an empty string when the file cannot be opened, so a missing file fails the content
// checks instead of stopping the test.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    // Runs init-workspace with --demo on a folder that does not exist yet, then checks the files,
    // the folders, the demo data and the configuration file's permissions.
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
        // The first three bytes must be the JPEG start marker, and the size bound rules out a tiny
        // stub.
        QVERIFY(pic.read(3) == QByteArray("\xFF\xD8\xFF", 3) && pic.size() > 10000);  // a real JPEG

        QFile list(ws + "/database.txt");
        QVERIFY(list.open(QIODevice::ReadOnly));
        // The first line of database.txt names the main database; trimmed() drops its line break
        // before the path is used.
        const QString mainDb = QString::fromUtf8(list.readLine()).trimmed();
        QVERIFY(QFile::exists(mainDb));
        // The column holds a hash and not the password, so it is checked through verifyPassword
        // rather than compared.
        const QString hash = scalar(mainDb, "SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ADI = 'admin'").toString();
        QVERIFY(sv::data::verifyPassword("s3cret", hash));
        // Counts the demo data must give: 20 rows in T_MASA, 40 stock rows with a group, and at
        // least one with EK_MENU = 'True'.
        QCOMPARE(scalar(mainDb, "SELECT COUNT(*) FROM T_MASA").toInt(), 20);
        QCOMPARE(scalar(mainDb, "SELECT COUNT(*) FROM T_STOK WHERE GRUBU_ID IS NOT NULL").toInt(), 40);
        QVERIFY(scalar(mainDb, "SELECT COUNT(*) FROM T_STOK WHERE EK_MENU = 'True'").toInt() > 0);
        QCOMPARE(scalar(ws + "/DB_AYAR.GDB", "SELECT COUNT(*) FROM T_AYAR").toInt(), 1);
        // the database password is a setting readable by the owner only
        QCOMPARE(QFileInfo(ws + "/servinola.conf").permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // Each refused command must exit with its expected code, 1 for a refused target and 2 for a
    // usage error, and print its message. The checks after the loop show that none of them wrote
    // anything.
    void badInputIsRefusedAndLeavesNothingBehind()
    {
        QTemporaryDir tmp;
        const QString existing = tmp.path() + "/x.fdb";
        // A real database is made first, so the refusal cases have an existing file to collide
        // with.
        QVERIFY(admin({"create-db", existing}).code == 0);
        // The file's bytes are captured here and compared after all cases, to show that no case
        // touched it.
        const QByteArray before = [&] { QFile f(existing); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        struct Case { QStringList args; int code; QString message; };
        // "existing/inside" uses a file as a parent folder, so the workspace folder cannot be
        // made. In the missing-folder case the message is expected to name the target file y.fdb.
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
            // On failure, prints the command, the code it got and its output.
            QVERIFY2(r.code == c.code, qPrintable(c.args.join(' ') + " -> " + QString::number(r.code) + " " + r.err));
            QVERIFY2(r.err.contains(c.message), qPrintable(r.err));
        }
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // w2 is named only in the case with a missing option value, so its absence shows the usage
        // error is found before anything is created. The absence of "missing" shows create-db made
        // no parent folders.
        QVERIFY(!QFileInfo::exists(tmp.path() + "/w2"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/missing"));
    }

    // The server set up in one command on a copy of the server's configuration: the database is
    // the server's, the event port is set only when asked, the workstation line and ports are
    // told, and no password is.
    void setupServerCreatesTheSharedDatabase()
    {
        const TestServer server = testServer();
        if (!server.available())
            QSKIP("SERVINOLA_TEST_SERVER=localhost is not set (start it with scripts/test-services.sh)");
        QTemporaryDir tmp;
        const QString conf = tmp.path() + "/firebird.conf";
        {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The copy comments out both port settings and sets a bind address, which drives the
            // port and bind-address messages checked below.
            f.write("# RemoteServicePort = 3050\n#RemoteAuxPort = 0\nRemoteBindAddress = localhost\n");
        }
        // The process id keeps concurrent runs from sharing a file. The database is removed first,
        // and again by the scope guard on every exit, including a failed QVERIFY.
        const QString db = server.dir + "/setup-" + QString::number(QCoreApplication::applicationPid()) + ".fdb";
        QFile::remove(db);
        const auto cleanup = qScopeGuard([&] { QFile::remove(db); });

        const QStringList setup = {"setup-server", "--db", db, "--demo", "--admin-password", "Adm1n-pw",
                                   "--host", "kasa1", "--firebird-conf", conf};
        Run r = admin(setup, server.env);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The workstation connection line is printed indented on its own line as host:path, with
        // the host from --host.
        QVERIFY2(r.err.contains("  kasa1:" + db + "\n"), qPrintable(r.err));
        QVERIFY2(r.err.contains("RemoteAuxPort is not set") && r.err.contains("--set-aux-port"), qPrintable(r.err));
        // Without --set-aux-port only 3050 is told as the port to open.
        QVERIFY2(r.err.contains("3050/tcp") && !r.err.contains("3051/tcp"), qPrintable(r.err));
        QVERIFY2(r.err.contains("RemoteBindAddress = localhost"), qPrintable(r.err));
        // Neither the new admin password nor the server owner's password may appear anywhere in
        // the output.
        QVERIFY(!r.err.contains("Adm1n-pw") && !r.err.contains(server.owner.password));
        QVERIFY(!readAll(conf).contains("RemoteAuxPort = 3051"));  // not asked: unchanged
        // The file must belong to the firebird account.
        QCOMPARE(QFileInfo(db).owner(), QString("firebird"));
        sv::fb::Connection c;
        // Connects through the server, by the localhost prefix, with the owner's credentials.
        c.open("localhost:" + db, server.owner);
        {
            sv::fb::Transaction t(c);
            t.start();
            QCOMPARE(t.selectValue("SELECT COUNT(*) FROM T_MASA").toInt(), 20);
            QVERIFY(sv::data::verifyPassword(
                "Adm1n-pw", t.selectValue("SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ADI = 'admin'").toString()));
        }
        c.close();

        // A second run refuses the existing database; with --set-aux-port on another file the
        // port is written after its commented default and told as the one to open.
        r = admin(setup, server.env);
        // The same arguments now fail with code 1 because the database exists. The file is then
        // removed so that the next run can create it again.
        QVERIFY2(r.code == 1 && r.err.contains("already exists"), qPrintable(r.err));
        QFile::remove(db);
        r = admin({"setup-server", "--db", db, "--admin-password", "x", "--firebird-conf", conf, "--set-aux-port"}, server.env);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The new setting must sit right after the commented default line and before
        // RemoteBindAddress.
        QVERIFY2(readAll(conf).contains("#RemoteAuxPort = 0\nRemoteAuxPort = 3051\nRemoteBindAddress"), qPrintable(readAll(conf)));
        // After the edit, the output lists the event port 3051 as well, beside 3050.
        QVERIFY2(r.err.contains("3050/tcp (database), 3051/tcp"), qPrintable(r.err));
        QFile::remove(db);
        // A third run without --set-aux-port reads the now edited file and must not warn about the
        // port again.
        r = admin({"setup-server", "--db", db, "--admin-password", "x", "--firebird-conf", conf}, server.env);
        QVERIFY2(r.code == 0 && !r.err.contains("RemoteAuxPort is not set"), qPrintable(r.err));

        // A workstation's own user works through the role; what is not a user name is refused.
        const QString user = "KASA_" + QString::number(QCoreApplication::applicationPid());
        // Drops the user on every exit; an Error is swallowed because a failed earlier step may
        // mean the user was never made.
        const auto dropUser = qScopeGuard([&] {
            try {
                sv::fb::Connection d;
                d.open("localhost:" + db, server.owner);
                sv::fb::Transaction t(d);
                t.execute("DROP USER " + user + " USING PLUGIN Srp");
                t.commit();
            } catch (const sv::fb::Error&) {
            }  // never created
        });
        // A single and a double quote in the password check that the tool passes it through
        // intact. The output is then checked not to contain it.
        const QString pw = "it's \"k1\"";
        r = admin({"add-workstation-user", "localhost:" + db, user, "--password", pw}, server.env);
        QVERIFY2(r.code == 0 && r.err.contains("user=" + user), qPrintable(r.err));
        QVERIFY(!r.err.contains(pw) && !r.err.contains(server.owner.password));
        sv::fb::Connection w;
        w.open("localhost:" + db, {user, pw});
        {
            sv::fb::Transaction t(w);
            t.start();
            // The last setup-server run had no --demo, so there are 0 rows; the query running at
            // all shows that the new user can read the table.
            QCOMPARE(t.selectValue("SELECT COUNT(*) FROM T_MASA").toInt(), 0);
        }
        w.close();
        r = admin({"add-workstation-user", "localhost:" + db, user, "--password", pw}, server.env);
        // A second add of the same user fails with code 1, and the password is still not echoed.
        QVERIFY2(r.code == 1 && r.err.contains("Cannot create the user") && !r.err.contains(pw), qPrintable(r.err));
        // An SQL fragment and an existing administrator name must both be refused as user names.
        for (const QString& bad : {QString("x; DROP DATABASE"), QString("SYSDBA")}) {
            r = admin({"add-workstation-user", "localhost:" + db, bad, "--password", "p"}, server.env);
            QVERIFY2(r.code == 1, qPrintable(r.err));
        }
    }

    // The first release's databases brought to this version, a backup beside each; a second
    // run has nothing to do; what is not a database of ours is refused.
    void upgradeBringsOldDatabasesToThisVersion()
    {
        QTemporaryDir tmp;
        const QString main = tmp.path() + "/restoran.fdb", settings = tmp.path() + "/DB_AYAR.GDB";
        // Both databases are made with the first-release schema before the upgrade is run on each.
        sv::test::createOldMainDatabase(sv::test::SchemaOrigin::FirstRelease, main, true);
        sv::test::createOldSettingsDatabase(sv::test::SchemaOrigin::FirstRelease, settings);
        for (const QString& db : {main, settings}) {
            const Run r = admin({"upgrade", db});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // The success message must name the backup: the database's folder, its base name and
            // -before-upgrade.fbk.
            QVERIFY2(r.err.contains("sürümünde, yedek: " + QFileInfo(db).absolutePath() + "/" +
                                    QFileInfo(db).completeBaseName() + "-before-upgrade.fbk"),
                     qPrintable(r.err));
            // A SURUM above 1 shows that the version table moved past the first release.
            QVERIFY(scalar(db, "SELECT MAX(SURUM) FROM T_SURUM").toInt() > 1);
            const Run again = admin({"upgrade", db});
            // A second upgrade of the same file still exits 0 and prints the message containing
            // "zaten".
            QVERIFY2(again.code == 0 && again.err.contains("zaten"), qPrintable(again.err));
        }
        // A settings value that must hold this after the settings database is upgraded.
        QCOMPARE(scalar(settings, "SELECT GARSON_RAPOR_OP FROM T_AYAR").toString(), QString("Tarih"));

        const QString plain = tmp.path() + "/bos.fdb";
        // A database made without any of the tables must be refused with code 1, and no backup may
        // be left beside it.
        sv::fb::Connection::createDatabase(plain, sv::fb::Credentials::defaults());
        const Run r = admin({"upgrade", plain});
        QVERIFY2(r.code == 1 && r.err.contains("Servinola veritabanı değil"), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/bos-before-upgrade.fbk"));
        // --keep is not an accepted option for upgrade, so the tool gives the usage code 2.
        QCOMPARE(admin({"upgrade", main, "--keep"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"
