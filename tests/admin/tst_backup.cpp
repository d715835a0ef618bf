// The backup window and the backup itself: numbered destinations, database files as their
// online backups that restore and open, failures that keep the counter, and a backup taken
// while another workstation works through the server.
#include "admin/u_F_Yedek.h"
#include "data/backup.h"
#include "data/databases.h"
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/orderentry.h"
#include "windowtest.h"
#include "workstation.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtTest>

using namespace sv;
using test::committed;
using test::execCommitted;
using test::type;
using test::Workstation;

namespace {

// Restores a database backup into `dir` and reads one value from it.
QVariant restoredValue(const QString& backup, const QString& dir, const QString& sql)
{
    const QString db = dir + "/geri-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    test::restoreBackup(backup, db);
    return committed(db, sql);
}

// Replaces whatever the line edit holds. Focusing it and selecting all first makes the typed text
// overwrite the old contents instead of adding to them, so a counter box holding "7" and typed "3"
// reads "3".
void retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    type(edit, text);
}

}  // namespace

// init() gives each test a fresh Workstation and cleanup() drops it. `out` lives as long as the
// test object, so it is one folder shared by every test. Tests keep their backups apart there by
// prefix: B, S, R, or the failure case's name.
class TestBackup : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    QTemporaryDir out;
    data::Tdm& dm() { return w->dm(); }
    QString settingsDb() const { return w->folder() + "/DB_AYAR.GDB"; }
    // Reads YEDEK_SAYAC from the committed settings file, which is what a new run would read. This
    // differs from dm().T_Ayar's in-memory field, which the failure test checks separately.
    int storedCounter() { return committed(settingsDb(), "SELECT YEDEK_SAYAC FROM T_AYAR").toInt(); }

private slots:
    // Set once for the whole run, before any Workstation is created in init().
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init() { w = std::make_unique<Workstation>(); }
    void cleanup() { w.reset(); }

    // "M" twice: N and N+1, each holding the folder with its databases as online backups taken
    // while this workstation has them open; each restores to a database that opens and holds
    // what was committed when it was taken.
    void backupsInARowLandInNAndNPlusOneAndRestore()
    {
        // An unrelated path, to show that the window puts the program's folder back when it opens.
        w->setAyar("YEDEK_1", "/baska/bir/yer/");
        // A null YEDEK_OPSIYON is the "empty option" case checked below: it counts as wanting a
        // backup at exit.
        w->setAyar("YEDEK_OPSIYON", QVariant());
        dm().flags.GirisDurum = 1;
        // An ordinary file in a subfolder of the program folder. The loop below expects it copied
        // byte for byte into each backup, beside the database backups.
        QFile note(w->folder() + "/rapor/not.txt");
        QVERIFY(QDir().mkpath(w->folder() + "/rapor") && note.open(QIODevice::WriteOnly));
        note.write("adisyon şablonu");
        note.close();
        // No prompt is scripted. p.ok() after the two backups then checks that neither of them
        // brought anything up.
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TF_Yedek window(dm());
        window.show();
        QCOMPARE(window.YEDEK_1->text(), w->folder() + "/");  // reset to the program's folder
        // an empty option backs up at the end, and the box says so; unticking writes "False"
        QVERIFY(window.YEDEK_OPSIYON->isChecked());
        QVERIFY(data::exitBackupWanted(dm()));
        // Each click writes the setting at once; there is no separate save step between the click
        // and the check.
        window.YEDEK_OPSIYON->click();
        QCOMPARE(dm().ayar("YEDEK_OPSIYON"), QString("False"));
        QVERIFY(!data::exitBackupWanted(dm()));
        window.YEDEK_OPSIYON->click();
        QCOMPARE(dm().ayar("YEDEK_OPSIYON"), QString("True"));
        // Prefix B with counter 3. The first "M" writes B3 and leaves 4 in the box. The second
        // writes B4 and leaves 5. So B5 must not exist afterwards.
        retype(window.YEDEK_2, out.path() + "/B");
        retype(window.YEDEK_SAYAC, "3");

        QTest::mouseClick(window.btn_M, Qt::LeftButton);
        QCOMPARE(window.YEDEK_SAYAC->text(), QString("4"));
        // Committed between the two backups: B3 must not hold this row and B4 must hold it once.
        // That is the `arada` count in the loop below.
        execCommitted(w->mainDb(), "INSERT INTO T_MASA (MASA_ADI) VALUES ('ARADA')");
        QTest::mouseClick(window.btn_M, Qt::LeftButton);
        QCOMPARE(window.YEDEK_SAYAC->text(), QString("5"));
        // The counter is committed to the settings file too, not only shown in the box.
        QCOMPARE(storedCounter(), 5);
        QVERIFY2(p.ok(), qPrintable(p.report()));

        // Folder number paired with how many 'ARADA' rows its restored main database must hold.
        for (const auto& [n, arada] : {std::pair{3, 0}, std::pair{4, 1}}) {
            const QString b = out.path() + "/B" + QString::number(n);
            QVERIFY2(QFile::exists(b + "/main.fdb.fbk"), qPrintable(b));
            QVERIFY(!QFile::exists(b + "/main.fdb"));  // never the file itself
            QVERIFY(QFile::exists(b + "/DB_AYAR.GDB.fbk"));
            QFile copied(b + "/rapor/not.txt");
            QVERIFY(copied.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(copied.readAll()), QString("adisyon şablonu"));
            // Restoring proves the backup file is usable. The count shows which commits the
            // snapshot caught.
            QCOMPARE(restoredValue(b + "/main.fdb.fbk", out.path(),
                                   "SELECT COUNT(*) FROM T_MASA WHERE MASA_ADI = 'ARADA'").toInt(), arada);
            // The settings database restores with its one T_AYAR row.
            QCOMPARE(restoredValue(b + "/DB_AYAR.GDB.fbk", out.path(), "SELECT COUNT(*) FROM T_AYAR").toInt(), 1);
        }
        QVERIFY(!QFileInfo::exists(out.path() + "/B5"));
    }

    // Each row makes takeBackup fail in its own way. All five must leave the counter at 7 both in
    // memory and on disk.
    void failedBackupKeepsTheCounter_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("target inside the root") << "inside";
        QTest::newRow("target already there") << "exists";
        QTest::newRow("root missing") << "missing";
        QTest::newRow("cancelled half way") << "cancel";
        QTest::newRow("a database that cannot be read") << "baddb";
    }
    void failedBackupKeepsTheCounter()
    {
        QFETCH(QString, case_);
        // By default the root is the workstation folder and the prefix is a per-case folder under
        // `out`. The target is then out/<case>-7, e.g. out/exists-7.
        QString root = w->folder();
        QString prefix = out.path() + "/" + case_ + "-";
        // A target inside the folder being backed up.
        if (case_ == "inside")
            prefix = w->folder() + "/yedek/";
        // A root folder that does not exist.
        if (case_ == "missing")
            root = out.path() + "/yok";
        // A target that already exists and holds an earlier file. The failure must leave that file
        // as it was.
        if (case_ == "exists") {
            QVERIFY(QDir().mkpath(prefix + "7"));
            QFile keep(prefix + "7/eski.txt");
            QVERIFY(keep.open(QIODevice::WriteOnly));
            keep.write("eski yedek");
        }
        if (case_ == "baddb") {
            // a database file the embedded engine cannot open: a header and nothing after it
            QFile main(w->mainDb());
            QVERIFY(main.open(QIODevice::ReadOnly));
            // 1024 bytes from a working database give the new file a genuine beginning. Because it
            // sits in the backed-up folder, it is one of the databases the backup has to read.
            const QByteArray head = main.read(1024);
            QFile broken(w->folder() + "/bozuk.fdb");
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(head);
        }
        w->setAyar("YEDEK_1", root);
        w->setAyar("YEDEK_2", prefix);
        // Counter 7, so every case's target is prefix + "7".
        w->setAyar("YEDEK_SAYAC", 7);
        int calls = 0;
        // The progress callback's return value decides whether to go on. Outside "cancel" it
        // always returns true. In "cancel" it returns true until a step reports one file done,
        // then false, so something was already written when the backup stops.
        const data::BackupResult r = data::takeBackup(dm(), [&](const data::BackupStep& s) {
            ++calls;
            return case_ != "cancel" || s.filesDone < 1;
        });
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // The target is reported even when the backup fails.
        QCOMPARE(r.target, prefix + "7");
        QCOMPARE(dm().T_Ayar->field("YEDEK_SAYAC").asInteger(), 7);
        QCOMPARE(storedCounter(), 7);
        if (case_ == "exists") {
            QFile keep(prefix + "7/eski.txt");
            QVERIFY(keep.open(QIODevice::ReadOnly));
            QCOMPARE(keep.readAll(), QByteArray("eski yedek"));  // an earlier backup is never touched
        } else {
            // Except for "exists", the target must be gone. Where files were copied before
            // stopping ("cancel"), this shows they were removed.
            QVERIFY2(!QFileInfo::exists(prefix + "7"), "nothing half-written stays");
        }
        // More than one call shows the cancel came on a later step, after the first file, not on
        // the first report.
        if (case_ == "cancel")
            QVERIFY(calls > 1);
    }

    // The window's "M" tells a failure with the backup's message and the reason under it.
    void failureIsTold()
    {
        TF_Yedek window(dm());
        // A target inside the program folder: the "inside" failure, reached through the window.
        retype(window.YEDEK_2, w->folder() + "/icinde");
        retype(window.YEDEK_SAYAC, "2");
        ui::ScriptedPrompter p;
        p.expectMessage();
        ui::ScopedPrompter scope(p);
        QTest::mouseClick(window.btn_M, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // The text is the fixed failure heading, two carriage returns, then the reason. The size
        // check requires that reason to be at least one character.
        QVERIFY(p.shown().last().text.startsWith(data::kBackupFailed + "\r\r"));
        QVERIFY(p.shown().last().text.size() > data::kBackupFailed.size() + 2);
        // A failed backup leaves the box at the counter it started with.
        QCOMPARE(window.YEDEK_SAYAC->text(), QString("2"));
    }

    // The main database on the server, in the backed-up folder, while a second workstation sells
    // through the server: the backup is the server's consistent snapshot, holding every line
    // committed before it began, a table total that matches its lines, and nothing uncommitted.
    void backupWhileAnotherWorkstationWritesThroughTheServer()
    {
        const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
        // Runs only against a real server. Without the variable the test is skipped rather than
        // failed.
        if (server.isEmpty())
            QSKIP("SERVINOLA_TEST_SERVER is not set (start one with scripts/test-services.sh)");
        const fb::Credentials owner{qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"),
                                    qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        // A fresh folder per run under a directory the server can reach, so runs never share
        // databases.
        const QString folder = qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + "/yedek-" +
                               QUuid::createUuid().toString(QUuid::Id128);
        QVERIFY(QDir().mkpath(folder));
        // The destructor removes the folder when the test returns. A failing QVERIFY returns from
        // the function, so the folder is removed on failure too.
        struct Remove {
            QString dir;
            ~Remove() { QDir(dir).removeRecursively(); }
        } removeAfterwards{folder};
        // Every read, write and execute bit is set, so the server process, whatever user it runs
        // as, can create and open the databases in this folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        // The "server:path" form makes every connection to the main database go through the server
        // rather than open the file directly.
        const QString db = server + ":" + folder + "/main.fdb";
        data::createMainDatabase(db, owner, {true, QStringLiteral("yonetici")});
        test::freshSettingsDatabase(folder);

        // Both workstations open the same way: program folder, settings, the touch table, then the
        // main database on the server.
        auto workstation = [&](data::Tdm& dm, const QString& settings) {
            dm.setProgramFolder(folder);
            dm.openSettings(settings);
            dm.T_Dokunmatik->open();
            dm.connectMain(db);
        };
        // Workstation a takes the backup. Its settings file lies in the backed-up folder itself.
        data::Tdm a(owner);
        workstation(a, folder + "/DB_AYAR.GDB");
        a.T_Ayar->edit();
        a.T_Ayar->field("YEDEK_1").setValue(folder + "/");
        a.T_Ayar->field("YEDEK_2").setValue(out.path() + "/S");
        // Counter 1, so the backup lands in out/S1 and the counter reads 2 after success.
        a.T_Ayar->field("YEDEK_SAYAC").setValue(1);
        a.T_Ayar->post();

        QTemporaryDir bFolder;
        data::Tdm b(owner);
        // b has its own settings in its own temporary folder. It shares only the main database
        // with a.
        workstation(b, test::freshSettingsDatabase(bFolder.path()));
        data::WorkQueries work(b);
        data::Tdegiskenler(b, work).SatisTablolariAc();
        // Each call adds one line on table 3 through b's connection. The bounds checked below
        // count each call as quantity one.
        auto sell = [&] {
            QVERIFY(b.Q_Masa->locate("MASA_ID", 3));
            tables::AddProductLine(b, work, 2);
        };
        for (int i = 0; i < 5; ++i)
            sell();
        // a database in the folder the server holds for someone else: reached through the server too
        const QString second = server + ":" + folder + "/ikinci.fdb";
        // Created and filled through the server by a different connection. The backup must still
        // pick it up from the folder.
        fb::Connection::createDatabase(second, owner);
        fb::Connection secondUser;
        secondUser.open(second, owner);
        secondUser.executeScript("CREATE TABLE T (X INTEGER); INSERT INTO T VALUES (42);");
        // another connection in the middle of its own work
        fb::Connection holder;
        holder.open(db, owner);
        // Left uncommitted until after the backup, so the 'YARIM' name must not appear in the
        // snapshot.
        fb::Transaction pending(holder);
        pending.execute("UPDATE T_MASA SET MASA_ADI = 'YARIM' WHERE MASA_ID = 5");

        bool soldDuring = false;
        const data::BackupResult r = data::takeBackup(a, [&](const data::BackupStep& s) {
            // On the main database's first step, two more sales are made through b while the
            // backup runs. Whether they fall in the snapshot depends on timing, hence the range
            // below.
            if (!soldDuring && s.file.endsWith("main.fdb")) {
                soldDuring = true;
                sell();
                sell();
            }
            return true;
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(soldDuring);
        // Rolled back only after the backup, so the update was pending the whole time.
        pending.rollback();

        const QString backup = out.path() + "/S1/main.fdb.fbk";
        QVERIFY(!QFile::exists(out.path() + "/S1/main.fdb"));
        QVERIFY(QFile::exists(out.path() + "/S1/DB_AYAR.GDB.fbk"));
        const QString restored = out.path() + "/sunucu-geri.fdb";
        test::restoreBackup(backup, restored);
        const int lines = committed(restored, "SELECT SUM(H.MIKTAR) FROM T_STOK_HAREKET H JOIN T_ADISYON A ON A.ADISYON_ID = H.ADISYON_ID "
                                              "WHERE A.MASA_ID = 3 AND A.ACIK_KAPALI = 2").toInt();
        // 5 lines committed before the backup began, plus 0, 1 or 2 of the sales made during it.
        QVERIFY2(lines >= 5 && lines <= 7, qPrintable(QString::number(lines)));
        // The table's total minus the sum of its counted lines must be zero. The snapshot holds no
        // line without the total that includes it, and no total without its lines.
        QCOMPARE(committed(restored, "SELECT M.TUTAR - (SELECT SUM(H.ARA_TUTAR) FROM T_STOK_HAREKET H JOIN T_ADISYON A "
                                     "ON A.ADISYON_ID = H.ADISYON_ID WHERE A.MASA_ID = 3 AND A.ACIK_KAPALI = 2 AND H.IPTAL_ID = 1) "
                                     "FROM T_MASA M WHERE M.MASA_ID = 3").toDouble(), 0.0);
        QCOMPARE(committed(restored, "SELECT COUNT(*) FROM T_MASA WHERE MASA_ADI = 'YARIM'").toInt(), 0);
        // The counter moved from 1 to 2 because the backup succeeded.
        QCOMPARE(a.T_Ayar->field("YEDEK_SAYAC").asInteger(), 2);
        // The database created for another user, reached through the server, is also in the backup
        // and restores with its value.
        QCOMPARE(restoredValue(out.path() + "/S1/ikinci.fdb.fbk", out.path(), "SELECT X FROM T").toInt(), 42);
    }

    // A workstation whose main database lives on the restaurant's server: its backup holds the
    // sales too, streamed from the server's own backup service, and restores with every
    // committed line.
    void serverMainDatabaseIsInTheBackup()
    {
        const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
        if (server.isEmpty())
            QSKIP("SERVINOLA_TEST_SERVER is not set (start one with scripts/test-services.sh)");
        const fb::Credentials owner{qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"),
                                    qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        const QString folder = qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + "/satis-" +
                               QUuid::createUuid().toString(QUuid::Id128);
        QVERIFY(QDir().mkpath(folder));
        struct Remove {
            QString dir;
            ~Remove() { QDir(dir).removeRecursively(); }
        } removeAfterwards{folder};
        // Owner and other bits only, so the server process can create the database in this folder.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString name = "satis.fdb";
        const QString db = "127.0.0.1:" + folder + "/" + name;  // reached as another computer would
        data::createMainDatabase(db, owner, {true, QStringLiteral("yonetici")});

        QTemporaryDir root;  // the workstation's folder: settings, templates; no main database
        const QString settings = test::freshSettingsDatabase(root.path());
        data::Tdm dm(owner);
        dm.setProgramFolder(root.path());
        dm.openSettings(settings);
        dm.T_Dokunmatik->open();
        // The main database is on the server while settings stay in the local folder. The backup
        // must therefore fetch the main database from the server.
        dm.connectMain(db);
        dm.T_Ayar->edit();
        dm.T_Ayar->field("YEDEK_1").setValue(root.path() + "/");
        dm.T_Ayar->field("YEDEK_2").setValue(out.path() + "/R");
        dm.T_Ayar->field("YEDEK_SAYAC").setValue(1);
        dm.T_Ayar->post();
        data::WorkQueries work(dm);
        data::Tdegiskenler(dm, work).SatisTablolariAc();
        QVERIFY(dm.Q_Masa->locate("MASA_ID", 4));
        // Three lines on table 4, so the restored sum of quantities on checks is 3.
        for (int i = 0; i < 3; ++i)
            tables::AddProductLine(dm, work, 2);

        // Without a callback the backup runs to the end with no way to cancel.
        const data::BackupResult r = data::takeBackup(dm);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(QFile::exists(out.path() + "/R1/DB_AYAR.GDB.fbk"));
        const QString backup = out.path() + "/R1/" + name + ".fbk";
        // On failure, the message lists what the folder does hold.
        QVERIFY2(QFile::exists(backup), qPrintable(QDir(out.path() + "/R1").entryList().join(' ')));
        QCOMPARE(restoredValue(backup, out.path(), "SELECT SUM(MIKTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID IS NOT NULL").toInt(), 3);
    }

    void screenshot()
    {
        // Saves a picture only when asked for. Otherwise the test is skipped.
        if (qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
            QSKIP("set SV_SCREENSHOTS to save the windows as pictures");
        // A destination and counter given only so the window has something to show.
        w->setAyar("YEDEK_2", "/mnt/yedek/");
        w->setAyar("YEDEK_SAYAC", 12);
        TF_Yedek window(dm());
        window.show();
        QVERIFY(window.grab().save("/tmp/sv-yedek.png"));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
