// The program's end asked from outside: SIGTERM, SIGINT and SIGHUP end it as closing it does,
// within seconds, with exit code 0 — in this process with a logged-in user (what the run holds
// committed, the exit backup taken) and as the real program on its login window.
#include "app/ending.h"
#include "app/u_F_Giris.h"
#include "app/u_L_AnaMenu.h"
#include "platform/ui/scriptedprompter.h"
#include "program.h"
#include "testdb.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace sv;

namespace {

QVariant sql(const QString& db, const QString& statement, bool write = false)
{
    fb::Connection c;
    c.open(db, test::credentials());
    fb::Transaction t(c);
    t.start();
    if (write) {
        t.execute(statement);
        t.commit();
        return {};
    }
    return t.selectValue(statement);
}

// Runs `step` once `ready` holds, checking every 50 ms for at most 20 s.
void when(std::function<bool()> ready, std::function<void()> step, int tries = 400)
{
    QTimer::singleShot(50, [=] {
        if (ready())
            step();
        else if (tries > 0)
            when(ready, step, tries - 1);
        else
            qWarning("the awaited moment never came");
    });
}

// A workspace: the demo restaurant, a settings file whose exit backup goes to `backupPrefix`
// (none when empty: the files are then only copied, never opened here).
void layOut(const QString& ws, const QString& backupPrefix)
{
    QDir().mkpath(ws);
    const QString db = test::freshMainDatabase(ws, test::Fixture::Demo, "ana.fdb");
    test::freshSettingsDatabase(ws);
    QFile list(ws + "/database.txt");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write((db + "\r\n").toUtf8());
    list.close();
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QVERIFY(img.save(ws + "/image.jpg"));
    if (!backupPrefix.isEmpty())
        sql(ws + "/DB_AYAR.GDB", "UPDATE T_AYAR SET YEDEK_OPSIYON = '', YEDEK_1 = '" + ws + "', YEDEK_2 = '" +
                                 backupPrefix + "', YEDEK_SAYAC = 1", true);
}

}  // namespace

class TestEnding : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    void endAskedFromOutside_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("windowOpen");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM over an open window") << int(SIGTERM) << true;
    }
    void endAskedOnTheLoginWindow()
    {
        const QString ws = tmp.filePath("login");
        layOut(ws, tmp.filePath("L"));
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        windowkit::CommandRegistry commands;
        app::EndRequests ending;
        int code = -1;
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            when([] { return qobject_cast<TF_Giris*>(QApplication::activeModalWidget()) != nullptr; },
                 [] { ::kill(::getpid(), SIGTERM); });
            code = program::run(main, ending);
        }
        QCOMPARE(code, 0);
    }

    void endAskedFromOutside()
    {
        QFETCH(int, signal);
        QFETCH(bool, windowOpen);
        const QString ws = tmp.filePath(QString("ws%1%2").arg(signal).arg(windowOpen));
        const QString backup = tmp.filePath(QString("B%1%2-").arg(signal).arg(windowOpen));
        layOut(ws, backup);
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        windowkit::CommandRegistry commands;
        app::EndRequests ending;
        QElapsedTimer clock;
        int code = -1;
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            when([] { return qobject_cast<TF_Giris*>(QApplication::activeModalWidget()) != nullptr; }, [] {
                auto* login = qobject_cast<TF_Giris*>(QApplication::activeModalWidget());
                login->edt_kullanici->setText("admin");
                login->edt_sifre->setText(test::adminPassword());
                QTest::mouseClick(login->btn_Giris, Qt::LeftButton);
            });
            // logged in: leave something posted but not committed, then the signal
            when([&] { return main.dm() && main.dm()->flags.GirisDurum == 1 && !QApplication::activeModalWidget(); }, [&] {
                main.dm()->IBTransaction1.execute("UPDATE T_MASA SET TUTAR = 77 WHERE MASA_ID = 1");
                if (windowOpen) {
                    QTimer::singleShot(100, [&] { clock.start(); ::kill(::getpid(), signal); });
                    QDialog dialog(&main);
                    dialog.exec();
                } else {
                    clock.start();
                    ::kill(::getpid(), signal);
                }
            });
            code = program::run(main, ending);
            QVERIFY(clock.isValid());
            QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        }
        QCOMPARE(code, 0);
        QCOMPARE(sql(ws + "/ana.fdb", "SELECT TUTAR FROM T_MASA WHERE MASA_ID = 1").toDouble(), 77.0);
        QVERIFY(QFile::exists(backup + "1/ana.fdb.fbk"));
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT YEDEK_SAYAC FROM T_AYAR").toInt(), 2);
        QVERIFY2(p.failures().isEmpty(), qPrintable(p.report()));
    }

    // The real program, waiting on its login window with both databases attached through the
    // embedded engine, ends with 0 and leaves its databases.
    void programEndsOnSignals_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void programEndsOnSignals()
    {
        QFETCH(int, signal);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString ws = here.path();
        layOut(ws, {});

        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QStringLiteral(SV_PROGRAM), {"--workspace", ws});
        QVERIFY(run.waitForStarted());
        // attached: the program holds its settings file open (looked at from outside, so as not
        // to stand in its way)
        auto holds = [&](const QString& file) {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(run.processId()));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
                if (fd.symLinkTarget() == file)
                    return true;
            return false;
        };
        QElapsedTimer wait;
        wait.start();
        while (!holds(QFileInfo(ws + "/DB_AYAR.GDB").canonicalFilePath()) && wait.elapsed() < 20000 &&
               run.state() == QProcess::Running)
            QTest::qWait(100);
        QVERIFY2(holds(QFileInfo(ws + "/DB_AYAR.GDB").canonicalFilePath()), qPrintable(QString::fromLocal8Bit(run.readAll())));
        QTest::qWait(300);
        ::kill(run.processId(), signal);
        QVERIFY2(run.waitForFinished(10000), "the program did not end within 10 s");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(QString::fromLocal8Bit(run.readAll())));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT COUNT(*) FROM T_AYAR").toInt(), 1);  // left
    }
};

QTEST_MAIN(TestEnding)
#include "tst_ending.moc"
