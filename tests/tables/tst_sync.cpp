// Workstations seeing each other's changes: the change check, the re-read and the repaint.
#include "data/databases.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/orderentry.h"
#include "tables/u_L_Adisyon.h"
#include "panelterminal.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace sv;

namespace {

// A workstation with its table panel, as a waiter has it open.
struct Terminal : test::PanelTerminal {
    data::Tdegiskenler vars{w.dm(), work};

    explicit Terminal(const QString& db = QString()) : test::PanelTerminal(db, {{}, "admin", false, false})
    {
        panel = std::make_unique<TL_Adisyon>(dm(), work, w.folder());
    }
    QString caption(int masa) { return panel->TableButtons[size_t(masa - 1)]->caption(); }
};

// Adds one line to a table on the given database, from a separate process.
int addLineFromOtherProcess(const QString& db, int masa, int stok)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {"--add-line", db, QString::number(masa), QString::number(stok)});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

class TestSync : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ScriptedPrompter> p;
    std::unique_ptr<ui::ScopedPrompter> scope;

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
    }
    void cleanup()
    {
        QVERIFY2(p->ok(), qPrintable(p->report()));
        scope.reset();
        p.reset();
    }

    void lineAddedElsewhereShowsAtTheNextCheck()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        b.add(5, 2);                       // b works on table 5
        const QVariant bLine = b.dm().Q_Stok_Hareket->field("SN").value();
        QVERIFY(!b.vars.HareketKontrol()); // nothing changed elsewhere yet
        a.add(2, 29);
        QCOMPARE(b.caption(2), QString("MASA 2"));
        QVERIFY(b.vars.HareketKontrol());
        QVERIFY2(b.caption(2).startsWith("MASA 2 |"), qPrintable(b.caption(2)));
        QCOMPARE(b.caption(2), a.caption(2));
        QCOMPARE(b.dm().Q_Masa->field("MASA_ID").asInteger(), 5);         // selection kept
        QCOMPARE(b.dm().Q_Stok_Hareket->field("SN").value(), bLine);      // line kept
        QVERIFY(!b.vars.HareketKontrol());                                // and once only
    }

    // A change committed elsewhere just before our own post is still noticed.
    void foreignChangeBeforeOwnPostIsNotSwallowed()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        b.add(5, 2);
        b.vars.HareketKontrol();
        a.add(2, 29);
        b.add(5, 3);  // b's own post re-reads the counter
        QVERIFY(b.vars.HareketKontrol());
        QVERIFY(b.caption(2).startsWith("MASA 2 |"));
    }

    void closedCheckTurnsTheTableFreeButNotByTheMinutes()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        a.add(4, 29);
        b.vars.HareketKontrol();
        QVERIFY(b.caption(4).startsWith("MASA 4 |"));
        a.dm().Q_Masa->locate("MASA_ID", 4);
        a.dm().Q_Adisyon->edit();
        a.dm().Q_Adisyon->field("ACIK_KAPALI").setValue(1);
        a.dm().Q_Adisyon->post();
        // the minutes refresh touches occupied tables only
        QSet<int> painted;
        auto paint = b.dm().hooks.paintTableButton;
        b.dm().hooks.paintTableButton = [&](int masa, int colour, const QString& caption) {
            painted << masa;
            paint(masa, colour, caption);
        };
        b.vars.MasaSureYenile();
        QVERIFY(painted.isEmpty());
        QVERIFY(b.caption(4).startsWith("MASA 4 |"));
        QVERIFY(b.vars.HareketKontrol());
        QCOMPARE(b.caption(4), QString("MASA 4"));
        QCOMPARE(painted.size(), 20);
        // with a table occupied, the minutes refresh paints that one only
        painted.clear();
        b.add(7, 1);
        painted.clear();
        b.vars.MasaSureYenile();
        QCOMPARE(painted, QSet<int>{7});
    }

    void ticksFollowThePeriodAndWaitForTheUser()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        b.w.setAyar("TCP_ID", "True");
        b.w.setAyar("TCP_ID_SURE", 3);
        b.dm().TimerSayac = 0;
        a.add(2, 29);
        b.panel->onTick();
        b.panel->onTick();
        QCOMPARE(b.caption(2), QString("MASA 2"));  // not yet: every third tick
        b.panel->onTick();
        QVERIFY(b.caption(2).startsWith("MASA 2 |"));

        // a period below 1 means off; "True" only in exactly that form
        for (const auto& [tcp, period] : {std::pair{"True", 0}, std::pair{"True", -2}, std::pair{"true", 1}}) {
            b.w.setAyar("TCP_ID", tcp);
            b.w.setAyar("TCP_ID_SURE", period);
            a.add(3, 29);
            for (int i = 0; i < 4; ++i)
                b.panel->onTick();
            QCOMPARE(b.caption(3), QString("MASA 3"));
            a.dm().Q_Masa->locate("MASA_ID", 3);
            a.dm().Q_Adisyon->edit();
            a.dm().Q_Adisyon->field("ACIK_KAPALI").setValue(1);
            a.dm().Q_Adisyon->post();
        }

        // no tick while another window is open over the panel (the waiter choice) or a line is edited
        b.w.setAyar("TCP_ID", "True");
        b.w.setAyar("TCP_ID_SURE", 1);
        b.vars.HareketKontrol();
        a.add(6, 29);
        b.dm().Q_Stok_Hareket->edit();
        b.panel->onTick();
        QCOMPARE(b.caption(6), QString("MASA 6"));
        b.dm().Q_Stok_Hareket->cancel();
        QDialog picker;
        QTimer::singleShot(0, &picker, [&] {
            b.panel->onTick();
            picker.accept();
        });
        picker.exec();
        QCOMPARE(b.caption(6), QString("MASA 6"));
        b.panel->onTick();
        QVERIFY(b.caption(6).startsWith("MASA 6 |"));
    }

    void counterKeepsWorkingPastTwoBillionChanges()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        a.dm().IBTransaction1.execute("ALTER SEQUENCE G_HABERLESME RESTART WITH 2147483640");
        for (int i = 0; i < 12; ++i)
            a.add(2, 20 + i);  // twelve lines, their stamps around and past the wrap
        const qint64 total = a.dm().IBTransaction1.selectValue("SELECT TT FROM STOK_HAREKET_COUNT").toLongLong();
        QVERIFY(total > Q_INT64_C(2147483647));
        QCOMPARE(total, a.dm().IBTransaction1.selectValue("SELECT SUM(HABERLESME_ID) FROM T_STOK_HAREKET").toLongLong());
        QVERIFY(b.vars.HareketKontrol());
        QVERIFY(!b.vars.HareketKontrol());
    }

    // The database's change notice wakes the panel's check at once, without waiting for the
    // timed one; without notices the timed check alone still converges.
    void noticeWakesTheCheckWithoutATick()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        b.w.setAyar("TCP_ID", "True");
        b.w.setAyar("TCP_ID_SURE", 3600);  // no timed check during the test
        b.panel->FormShow();
        QVERIFY(b.dm().listensForSalesChanges());
        a.add(3, 29);
        QTRY_VERIFY_WITH_TIMEOUT(b.caption(3).startsWith("MASA 3 |"), 3000);
        QCOMPARE(b.caption(3), a.caption(3));
        // a burst of commits elsewhere gives one re-read, not one per commit
        int rereads = 0;
        QObject counter;
        connect(&b.dm(), &data::Tdm::salesChanged, &counter, [&rereads] { ++rereads; });
        for (int i = 0; i < 5; ++i)
            a.add(4, 29);
        QTRY_VERIFY_WITH_TIMEOUT(b.caption(4) == a.caption(4), 3000);
        QTest::qWait(200);
        QVERIFY2(rereads >= 1 && rereads < 5, qPrintable(QString::number(rereads)));
        // notices off: the timed check alone
        b.dm().listenForSalesChanges(false);
        b.w.setAyar("TCP_ID_SURE", 1);
        a.add(6, 29);
        QTRY_VERIFY_WITH_TIMEOUT(b.caption(6).startsWith("MASA 6 |"), 4000);
        b.dm().Timer1.stop();
    }

    // Two processes on a real Firebird server: one adds a line, the other notices.
    void twoProcessesThroughTheServer()
    {
        const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
        if (server.isEmpty())
            QSKIP("no Firebird server (./test.sh starts one)");
        const QString db = server + ":" + qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + "/sync-" +
                           QString::number(QCoreApplication::applicationPid()) + ".fdb";
        const fb::Credentials creds{qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"),
                                    qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        data::createMainDatabase(db, creds, {true, "pw"});
        {
            test::Workstation here(QString(), test::Fixture::Empty);
            data::Tdm dm(creds);
            dm.setProgramFolder(here.folder());
            dm.openSettings(test::freshSettingsDatabase(here.folder(), "SERVER_AYAR.GDB"));
            dm.T_Dokunmatik->open();
            dm.connectMain(db);
            data::WorkQueries work(dm);
            TL_Adisyon panel(dm, work, here.folder());
            data::Tdegiskenler vars(dm, work);
            QVERIFY(!vars.HareketKontrol());
            QCOMPARE(addLineFromOtherProcess(db, 9, 29), 0);
            QVERIFY(vars.HareketKontrol());
            QVERIFY2(panel.TableButtons[8]->caption().startsWith("MASA 9 |"), qPrintable(panel.TableButtons[8]->caption()));
            // the server's notice wakes the check at once
            dm.IBTransaction2.execute("UPDATE T_AYAR SET TCP_ID = 'True', TCP_ID_SURE = 3600");
            dm.commitSettings();
            dm.T_Ayar->reopen();
            panel.FormShow();
            QVERIFY(dm.listensForSalesChanges());
            QCOMPARE(addLineFromOtherProcess(db, 10, 29), 0);
            QTRY_VERIFY_WITH_TIMEOUT(panel.TableButtons[9]->caption().startsWith("MASA 10 |"), 3000);
            // and again: each notice is waited for anew
            QCOMPARE(addLineFromOtherProcess(db, 11, 29), 0);
            QTRY_VERIFY_WITH_TIMEOUT(panel.TableButtons[10]->caption().startsWith("MASA 11 |"), 3000);
            dm.Timer1.stop();
            dm.listenForSalesChanges(false);
            dm.disconnectMain();
        }
        QFile::remove(qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + "/sync-" +
                      QString::number(QCoreApplication::applicationPid()) + ".fdb");
    }
};

// "--add-line DB MASA STOK": the other process of the server test.
int main(int argc, char** argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--add-line") {
        QCoreApplication app(argc, argv);
        try {
            const fb::Credentials creds{qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"),
                                        qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
            fb::Connection c;
            c.open(QString::fromLocal8Bit(argv[2]), creds);
            fb::Transaction t(c);
            t.start();
            fb::Statement open(t, "INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (:M, 1) RETURNING ADISYON_ID");
            open.setParameter("M", QString::fromLocal8Bit(argv[3]).toInt());
            open.execute();
            fb::Statement line(t, "INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) VALUES (:A, :S, 2)");
            line.setParameter("A", open.value(0));
            line.setParameter("S", QString::fromLocal8Bit(argv[4]).toInt());
            line.execute();
            t.execute(QStringLiteral("UPDATE T_MASA SET TUTAR = 15 WHERE MASA_ID = %1").arg(QString::fromLocal8Bit(argv[3]).toInt()));
            t.commit();
            return 0;
        } catch (const std::exception& e) {
            fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    QApplication app(argc, argv);
    TestSync t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sync.moc"
