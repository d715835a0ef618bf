// The first start without a workspace: joining a restaurant's server (tested before anything is
// saved) or creating a restaurant on this computer, through the operations and the window.
#include "app/firstrun.h"
#include "app/session.h"
#include "app/u_F_Kurulum.h"
#include "data/databases.h"
#include "data/workspace.h"
#include "platform/ui/scriptedprompter.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace sv;

namespace {

// Lists every entry, hidden ones included, but not "." and "..", so a refused attempt that left
// even a hidden file behind makes the folder count as not empty.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString readAll(const QString& path)
{
    QFile f(path);
    // Gives an empty string when the file cannot be opened, so a missing file never equals an
    // expected non-empty content.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The workspace as the program opens it: servinola.conf's user and password, the settings
// database, the first line of database.txt, and the administrator's login on it.
app::LoginResult::Outcome logInOn(const QString& ws, const QString& password)
{
    const auto credentials = fb::Credentials::fromSettings(ws + "/servinola.conf");
    data::Tdm dm(credentials);
    dm.setProgramFolder(ws);
    dm.openSettings(ws + "/DB_AYAR.GDB");
    // Takes the first line of database.txt, or an empty string if the list is empty, and tries
    // only the "admin" user.
    return app::login(dm, app::readDatabaseList(ws).value(0), "admin", password).outcome;
}

// Where the test server keeps its database files, and the owner account used to create them there.
struct Server {
    QString host, dir;
    fb::Credentials owner;
};

std::optional<Server> testServer()
{
    // Any value other than exactly "localhost", or no value at all, gives no server and the server
    // test is skipped; the other variables are read as they are, empty when unset.
    if (qEnvironmentVariable("SERVINOLA_TEST_SERVER") != "localhost")
        return std::nullopt;
    return Server{"localhost", qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR"),
                  {qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"), qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")}};
}

// Deletes the listed files when it goes out of scope, so the databases created on the server are
// removed even when a failed check returns early.
struct RemoveFiles {
    QStringList files;
    ~RemoveFiles()
    {
        for (const QString& f : files)
            QFile::remove(f);
    }
};

}  // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // what the workspace's servinola.conf says must be what is read back, not the environment
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
    }

    // Every refusal saves nothing: the folder stays as it was. A good connection is saved as
    // database.txt "host:path" and servinola.conf (owner-only), and the program logs in on it.
    void serverConnectionIsTestedBeforeSaving()
    {
        const auto server = testServer();
        if (!server)
            QSKIP("SERVINOLA_TEST_SERVER=localhost is not set (start it with scripts/test-services.sh)");
        // A fresh id per run keeps these database names apart from any left on the server by
        // earlier or parallel runs.
        const QString id = QUuid::createUuid().toString(QUuid::Id128);
        const QString mainDb = server->dir + "/tst_firstrun_" + id + ".fdb";
        const QString foreignDb = server->dir + "/tst_firstrun_foreign_" + id + ".fdb";
        RemoveFiles removeAfterwards{{mainDb, foreignDb}};
        // The final login on the saved workspace uses "yonetici1", so this database must be a main
        // database with that administrator password.
        data::createMainDatabase(server->host + ':' + mainDb, server->owner, {false, "yonetici1"});
        // Created straight through the connection layer, so it opens but lacks the main schema and
        // triggers the "not a main database" refusal.
        fb::Connection::createDatabase(server->host + ':' + foreignDb, server->owner);

        QTemporaryDir tmp;
        // The folder does not exist yet; each refusal below must leave it missing or empty.
        const QString ws = tmp.path() + "/ws";
        const QString user = server->owner.user, password = server->owner.password;
        struct Case {
            const char* name;
            app::ServerChoice choice;
            QString message;
        };
        // Each case pairs an otherwise valid choice with one bad part and a fragment the refusal
        // message must contain; the last case puts a newline and an extra key into the user name.
        const QList<Case> refusals = {
            {"wrong password", {"localhost", mainDb, user, password + "x"}, "kabul etmedi"},
            {"no such database", {"localhost", server->dir + "/yok.fdb", user, password}, "Sunucuya bağlanılamadı"},
            {"not a database of ours", {"localhost", foreignDb, user, password}, "Servinola ana veritabanı değil"},
            {"empty password", {"localhost", mainDb, user, ""}, "girilmelidir"},
            {"line break in the user", {"localhost", mainDb, user + "\nrole=X", password}, "satır sonu"},
        };
        for (const Case& c : refusals) {
            const auto r = app::connectToServer(ws, c.choice);
            QVERIFY2(!r.ok, c.name);
            QVERIFY2(r.message.contains(c.message), qPrintable(QString::fromUtf8(c.name) + ": " + r.message));
            // Either the folder was never created or nothing was put in it.
            QVERIFY2(!QFileInfo::exists(ws) || entries(ws).isEmpty(), c.name);
        }
        // a folder that holds something is never written into
        QDir().mkpath(ws);
        QFile other(ws + "/notlar.txt");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // The choice itself is valid, so the existing file is the only reason for this refusal.
        QVERIFY(app::connectToServer(ws, {"localhost", mainDb, user, password}).message.contains("boş değil"));
        QCOMPARE(entries(ws), QStringList{"notlar.txt"});
        QVERIFY(other.remove());

        // The host is padded with blanks; database.txt below reads "localhost:" without them, so
        // surrounding blanks are trimmed before saving.
        const auto r = app::connectToServer(ws, {" localhost ", mainDb, user, password});
        QVERIFY2(r.ok, qPrintable(r.message + " " + r.detail));
        // One line, "host:path", ending in CR LF.
        QCOMPARE(readAll(ws + "/database.txt"), "localhost:" + mainDb + "\r\n");
        QVERIFY(!QFileInfo::exists(ws + "/data"));  // no main database of its own
        const auto stored = fb::Credentials::fromSettings(ws + "/servinola.conf");
        QCOMPARE(stored.user, user);
        QCOMPARE(stored.password, password);
        // Masks the group and other read and write bits; the result must be the empty set, so only
        // the owner may read or write the file.
        QCOMPARE(QFileInfo(ws + "/servinola.conf").permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(data::holdsWorkspace(ws));
        QCOMPARE(logInOn(ws, "yonetici1"), app::LoginResult::Outcome::LoggedIn);
    }

    void localRestaurantIsLaidOutAndOpens_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("tables");
        // The demo restaurant comes with 20 tables in T_MASA, the empty one with none.
        QTest::newRow("demo restaurant") << true << 20;
        QTest::newRow("empty restaurant") << false << 0;
    }
    void localRestaurantIsLaidOutAndOpens()
    {
        QFETCH(bool, demo);
        QFETCH(int, tables);
        QTemporaryDir tmp;
        const QString ws = tmp.path() + "/servinola";
        // An empty administrator password is refused before the folder is even created.
        const auto none = app::createLocalRestaurant(ws, demo, "");
        QVERIFY(!none.ok);
        QVERIFY(!QFileInfo::exists(ws));

        const auto r = app::createLocalRestaurant(ws, demo, "s3cret");
        QVERIFY2(r.ok, qPrintable(r.message + " " + r.detail));
        for (const char* f : {"database.txt", "DB_AYAR.GDB", "servinola.conf", "image.jpg", "rapor", "ini"})
            QVERIFY2(QFileInfo::exists(ws + '/' + QLatin1String(f)), f);
        QVERIFY(!entries(ws + "/rapor").isEmpty());
        QCOMPARE(logInOn(ws, "s3cret"), app::LoginResult::Outcome::LoggedIn);
        // A wrong password must give WrongPassword, not some other failure, which shows the stored
        // administrator password is really checked.
        QCOMPARE(logInOn(ws, "yanlis"), app::LoginResult::Outcome::WrongPassword);
        const QString mainDb = app::readDatabaseList(ws).value(0);
        fb::Connection c;
        // Opened with the credentials saved in servinola.conf, as the program itself would open
        // it.
        c.open(mainDb, fb::Credentials::fromSettings(ws + "/servinola.conf"));
        fb::Transaction t(c);
        QCOMPARE(t.selectValue("SELECT COUNT(*) FROM T_MASA").toInt(), tables);
    }

    // The window: its slots hand the controls to the operations; two differing passwords and a
    // refused connection keep it open, a restaurant created closes it accepted.
    void windowCreatesTheRestaurantTyped()
    {
        QTemporaryDir tmp;
        const QString ws = tmp.path() + "/servinola";
        ui::ScriptedPrompter p;
        // While scope lives, the window's messages go to p and are checked against its script.
        ui::ScopedPrompter scope(p);
        TF_Kurulum w(ws);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.tab_Secim->count(), 2);
        // Screenshots only; the values typed here are overwritten before the checks below.
        if (qEnvironmentVariableIsSet("SV_SCREENSHOTS")) {
            w.edt_Sunucu->setText("kasa-pc");
            w.edt_Yol->setText("/var/lib/servinola/restoran.fdb");
            w.edt_Kullanici->setText("KASA1");
            w.edt_Sifre->setText("gizli");
            w.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/F_Kurulum-sunucu.png");
            w.tab_Secim->setCurrentIndex(1);
            w.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/F_Kurulum-yeni.png");
        }

        // a server nobody answers on: told, nothing saved, the window stays
        w.tab_Secim->setCurrentIndex(0);
        w.edt_Sunucu->setText("127.0.0.1/1");
        w.edt_Yol->setText("/yok/restoran.fdb");
        w.edt_Kullanici->setText("KASA1");
        w.edt_Sifre->setText("gizli");
        // With no text, any single message is accepted; its text is checked afterwards through
        // shownTexts.
        p.expectMessage();
        QTest::mouseClick(w.btn_Baglan, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QVERIFY(p.shownTexts().value(0).startsWith("Sunucuya bağlanılamadı"));
        QVERIFY(w.isVisible());
        QVERIFY(!QFileInfo::exists(ws));

        w.tab_Secim->setCurrentIndex(1);
        w.rb_Bos->setChecked(true);
        w.edt_YoneticiSifre->setText("s3cret");
        // The second password differs by one character, so the window must refuse before creating
        // anything.
        w.edt_YoneticiSifre2->setText("s3cre");
        p.expectMessage("İki şifre aynı değil.");
        QTest::mouseClick(w.btn_Olustur, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QVERIFY(!QFileInfo::exists(ws));

        w.edt_YoneticiSifre2->setText("s3cret");
        // Creating the restaurant shows one message of any text, and the window then closes
        // accepted.
        p.expectMessage();
        QTest::mouseClick(w.btn_Olustur, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(data::holdsWorkspace(ws));
        QCOMPARE(logInOn(ws, "s3cret"), app::LoginResult::Outcome::LoggedIn);
    }
};

QTEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
