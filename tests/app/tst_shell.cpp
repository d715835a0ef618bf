// Start-up, login, rights and the exit backup, driven through the windows' controls.
#include "app/session.h"
#include "app/u_F_Giris.h"
#include "app/u_L_AnaMenu.h"
#include "program.h"
#include "windowkit/commands.h"
#include "data/passwords.h"
#include "data/upgrade.h"
#include "platform/ui/scriptedprompter.h"
#include "testdb.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace sv;

namespace {

QVariant sql(const QString& db, const QString& statement, bool write = false)
{
    fb::Connection c;
    // Opens a separate connection for each call, so a read sees only what has already been
    // committed.
    c.open(db, test::credentials());
    fb::Transaction t(c);
    t.start();
    // A write executes and commits and gives an empty QVariant; a read returns the statement's
    // first value and is never committed.
    if (write) {
        t.execute(statement);
        t.commit();
        return {};
    }
    return t.selectValue(statement);
}

// Answers the next modal window: the login, filled in and confirmed (or closed).
void answerLogin(const QString& user, const QString& password, bool confirm = true)
{
    // The zero-delay timer runs the lambda once the event loop turns, inside the modal login that
    // FormShow opens, so this must be called before FormShow.
    QTimer::singleShot(0, [=] {
        auto* login = qobject_cast<TF_Giris*>(QApplication::activeModalWidget());
        // A failed check here returns from the lambda only, not from the test.
        QVERIFY(login);
        if (!confirm) {
            login->close();
            return;
        }
        login->edt_kullanici->setText(user);
        login->edt_sifre->setText(password);
        QTest::mouseClick(login->btn_Giris, Qt::LeftButton);
        // A refused login keeps the window on screen; closing it ends the modal loop so the test
        // cannot hang.
        if (login->isVisible())
            login->close();  // a refused login: give up, as the user would
    });
}

}  // namespace

class TestShell : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // ws is new for each test; db1 holds the demo restaurant and db3 an empty one.
    QString ws, db1, db3;

    windowkit::CommandRegistry commands;  // every control of the program; what each test wires

private slots:
    void init()
    {
        // Reset before each test because tests add fake windows to the registry.
        commands = program::declaredCommands();
        // tmp lives as long as the test object, so a random suffix gives each test its own folder
        // inside it.
        ws = tmp.path() + "/ws" + QString::number(QRandomGenerator::global()->generate());
        QDir().mkpath(ws);
        db1 = test::freshMainDatabase(ws, test::Fixture::Demo, "bir.fdb");
        db3 = test::freshMainDatabase(ws, test::Fixture::Empty, "uc.fdb");
        test::freshSettingsDatabase(ws);
        // "ucuncu" exists only in db3, so logging in with it proves that the chosen line was used.
        sql(db3, "INSERT INTO T_KULLANICI (KULLANICI_ADI, SIFRE) VALUES ('ucuncu', '" +
                     data::hashPassword("u3") + "')", true);
        QFile list(ws + "/database.txt");
        QVERIFY(list.open(QIODevice::WriteOnly));
        // Three lines: db1, a file that does not exist, and db3, which become combo indexes 0, 1
        // and 2.
        list.write((db1 + "\r\n" + ws + "/yok.fdb\r\n" + db3 + "\r\n").toUtf8());
        list.close();
        // The main window's picture is loaded from image.jpg, which
        // administratorStartsWithEverythingWired checks.
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        QVERIFY(img.save(ws + "/image.jpg"));
    }

    void databaseListOffersEveryLineAndUsesTheChosenOne()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TF_Giris login(ws, test::credentials());
        QCOMPARE(login.c_DB->count(), 3);
        QCOMPARE(login.c_DB->currentIndex(), 0);
        // Opening the window already connects to the first line.
        QCOMPARE(login.dm()->IBDatabase1.connectionString(), db1);  // connected on opening
        login.c_DB->setCurrentIndex(2);
        login.edt_kullanici->setText("ucuncu");
        login.edt_sifre->setText("u3");
        // Called directly instead of through a click, since this window is never shown.
        login.btn_GirisClick();
        QVERIFY2(login.loggedIn(), qPrintable(p.report()));
        QCOMPARE(login.dm()->IBDatabase1.connectionString(), db3);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void refusedLogins_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        const QString pw = test::adminPassword();
        QTest::newRow("name differs in case") << 0 << "Admin" << pw << QStringList{"Kullanıcı hatalı"};
        QTest::newRow("trailing blank") << 0 << "admin " << pw << QStringList{"Kullanıcı hatalı"};
        QTest::newRow("empty name") << 0 << "" << pw << QStringList{"Kullanıcı hatalı"};
        QTest::newRow("wrong password") << 0 << "admin" << "yanlis" << QStringList{"Şifre Hatalı"};
        QTest::newRow("password case") << 0 << "admin" << pw.toUpper() << QStringList{"Şifre Hatalı"};
        QTest::newRow("user of another database") << 0 << "ucuncu" << "u3" << QStringList{"Kullanıcı hatalı"};
        QTest::newRow("unreachable database") << 1 << "admin" << pw
                                              << QStringList{"Database hatası; text dosyasını kontrol ediniz!", "*"};
    }
    void refusedLogins()
    {
        QFETCH(int, line);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TF_Giris login(ws, test::credentials());
        login.c_DB->setCurrentIndex(line);
        for (const QString& m : messages)
            m == "*" ? p.expectError() : p.expectMessage(m);
        login.edt_kullanici->setText(user);
        login.edt_sifre->setText(password);
        login.btn_GirisClick();
        QVERIFY(!login.loggedIn());
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // the window stays for another try
        login.c_DB->setCurrentIndex(0);
        login.edt_kullanici->setText("admin");
        login.edt_sifre->setText(test::adminPassword());
        login.btn_GirisClick();
        QVERIFY2(login.loggedIn(), qPrintable(p.report()));
    }

    void enterInThePasswordBoxLogsIn()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TF_Giris login(ws, test::credentials());
        login.show();
        login.edt_kullanici->setText("admin");
        login.edt_sifre->setText(test::adminPassword());
        // Return in the password box logs in and accepts the dialog without a click on the button.
        QTest::keyClick(login.edt_sifre, Qt::Key_Return);
        QVERIFY(login.loggedIn());
        QCOMPARE(login.result(), int(QDialog::Accepted));
    }

    // "Beni hatırla" remembers the name only; the password never stays on the workstation.
    void rememberedLogin()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        for (bool remember : {true, false}) {
            {
                TF_Giris login(ws, test::credentials());
                login.ch_BeniHatirla->setChecked(remember);
                login.edt_kullanici->setText("admin");
                login.edt_sifre->setText(test::adminPassword());
                login.btn_GirisClick();
                QVERIFY(login.loggedIn());
            }
            // No password is ever stored in T_AYAR, whether or not the box is ticked.
            QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT SIFRE FROM T_AYAR").toString(), QString());
            // The row still holds "admin" in both rounds; the checkbox alone decides whether the
            // next window fills the name in.
            QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT KULLANICI_ADI FROM T_AYAR").toString(), QString("admin"));
            TF_Giris next(ws, test::credentials());
            QCOMPARE(next.ch_BeniHatirla->isChecked(), remember);
            QCOMPARE(next.edt_kullanici->text(), remember ? QString("admin") : QString());
            QCOMPARE(next.edt_sifre->text(), QString());
        }
    }

    void legacyPlainPasswordIsReplacedByItsHash()
    {
        // Puts a plain text password in place of admin's stored one.
        sql(db1, "UPDATE T_KULLANICI SET SIFRE = 'eski' WHERE KULLANICI_ID = 1", true);
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        // The first round accepts the plain password and stores its hash in its place; the second
        // round shows the same password is still accepted against that hash.
        for (int attempt = 0; attempt < 2; ++attempt) {
            TF_Giris login(ws, test::credentials());
            login.edt_kullanici->setText("admin");
            login.edt_sifre->setText("eski");
            login.btn_GirisClick();
            QVERIFY(login.loggedIn());
            const QString stored = sql(db1, "SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ID = 1").toString();
            QVERIFY(data::isPasswordHash(stored));
        }
    }

    void missingSettingsDatabaseIsReportedAndBlocksTheLogin()
    {
        QFile::remove(ws + "/DB_AYAR.GDB");
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        // The error is expected while the window is being built, before any login.
        p.expectError();
        TF_Giris login(ws, test::credentials());
        QVERIFY(!login.btn_Giris->isEnabled());
        QCOMPARE(login.c_DB->count(), 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void closingWithoutLoginEndsWithoutBackup()
    {
        // YEDEK_OPSIYON is empty, not "False", so the backup is on, and a backup on exit would
        // create tmp/yedek1 from the prefix and counter 1.
        sql(ws + "/DB_AYAR.GDB", "UPDATE T_AYAR SET YEDEK_OPSIYON = '', YEDEK_1 = '" + ws + "', YEDEK_2 = '" +
                                     tmp.path() + "/yedek', YEDEK_SAYAC = 1", true);
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        TL_AnaMenu main(ws, test::credentials(), commands);
        // Closes the login without confirming, so FormShow reports failure.
        answerLogin({}, {}, false);
        QVERIFY(!main.FormShow());
        main.close();
        QVERIFY(!QFileInfo::exists(tmp.path() + "/yedek1"));
    }

    void rightsEnableTheirButtons_data()
    {
        QTest::addColumn<QString>("rights");   // the user's rights row, or "-" for none
        QTest::addColumn<QStringList>("enabled");
        // Only the exact text "True" grants a right: the second row gives lower-case "true" to the
        // cash register, and its button stays disabled.
        QTest::newRow("one right") << "MODUL_KASA = 'True'" << QStringList{"too_Kasa"};
        QTest::newRow("lower case true") << "MODUL_KASA = 'true', MODUL_RAPOR = 'True'" << QStringList{"too_Rapor"};
        QTest::newRow("no rights row") << "-" << QStringList{};
        QTest::newRow("parameters") << "MODUL_PARAMETRELER = 'True'" << QStringList{"too_Parametreler"};
    }
    void rightsEnableTheirButtons()
    {
        QFETCH(QString, rights);
        QFETCH(QStringList, enabled);
        // The rights rows assume the new user is ID 2, coming after admin's ID 1.
        sql(db1, "INSERT INTO T_KULLANICI (KULLANICI_ADI, SIFRE) VALUES ('kasiyer', '" + data::hashPassword("k") + "')", true);
        if (rights != "-") {
            // The row is inserted first and then updated, so rights not named in the row keep
            // their column defaults.
            sql(db1, "INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID) VALUES (2)", true);
            sql(db1, "UPDATE T_KULLANICI_HAREKET SET " + rights + " WHERE KULLANICI_ID = 2", true);
        }
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        int opened = 0;
        // Registering fake commands wires these windows; each only counts how often it is opened.
        for (const char* w : {"TL_Adisyon", "TL_KayitliAdisyonlar", "TL_Kasa", "TL_Banka", "TL_Cari", "TL_Kullanici", "TF_Yardim"})
            commands.add(windowkit::Surface::MainWindow, QLatin1String(w), [&opened](const windowkit::CommandContext&) { ++opened; });
        TL_AnaMenu main(ws, test::credentials(), commands);
        answerLogin("kasiyer", "k");
        QVERIFY(main.FormShow());
        QCOMPARE(main.statusUser->text(), QString("Kullanıcı : kasiyer"));
        const QStringList rightButtons = {"too_Kayitli", "too_Kasa", "too_Banka", "too_Cari",
                                          "too_Stok", "too_Rapor", "too_Parametreler"};
        for (const QString& name : rightButtons) {
            auto* b = main.findChild<QToolButton*>(name);
            QVERIFY(b);
            QVERIFY2(b->isEnabled() == enabled.contains(name), qPrintable(name));
        }
        // These buttons are enabled whatever the user's rights.
        for (const char* always : {"toAdisyon", "ToolButton3", "ToolButton2", "ToolButton9"})
            QVERIFY2(main.findChild<QToolButton*>(QLatin1String(always))->isEnabled(), always);
        // only the administrator reaches the user definitions
        p.expectMessage("Yetki hatası! bu bölüm modül sadece admin kullanıcısı içindir");
        // For a user other than admin, the user definitions item shows the refusal and opens
        // nothing.
        main.findChild<QAction*>("mnu_TL_Kullanici")->trigger();
        QCOMPARE(opened, 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void administratorStartsWithEverythingWired()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        int opened = 0;
        // Only the user definitions window is wired in this test.
        commands.add(windowkit::Surface::MainWindow, "TL_Kullanici", [&opened](const windowkit::CommandContext&) { ++opened; });
        TL_AnaMenu main(ws, test::credentials(), commands);
        answerLogin("admin", test::adminPassword());
        QVERIFY(main.FormShow());
        QCOMPARE(main.windowTitle(), QString("ServinolaV6.0"));
        QVERIFY(main.too_Parametreler->isEnabled());
        QVERIFY(main.findChild<QAction*>("mnu_TL_Kullanici")->isEnabled());
        QVERIFY(!main.findChild<QAction*>("mnu_TL_Kasa"));  // a button, not a menu item
        QVERIFY(!main.findChild<QAction*>("mnu_Tr_GunSonu")->isEnabled());  // not wired: stays disabled
        QVERIFY(!main.too_Kasa->isEnabled());                               // right granted, window not wired
        main.findChild<QAction*>("mnu_TL_Kullanici")->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(main.work() && main.degiskenler());
        // The picture comes from the image.jpg written in init.
        QVERIFY(!main.cxImage1->pixmap().isNull());
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // Screenshots only, when SV_SCREENSHOTS is set and not empty.
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            main.resize(1024, 768);
            main.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/main.png");
            TF_Giris login(ws, test::credentials());
            login.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/login.png");
        }
    }

    void newStockDocumentIsCreatedBeforeItsWindow()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        QStringList seen;
        for (const char* w : {"TF_StokGiris", "TF_StokCikis"})
            commands.add(windowkit::Surface::MainWindow, QLatin1String(w), [&seen](const windowkit::CommandContext& c) {
                // The command reads the invoice's current row when it runs, proving the record
                // exists before its window opens.
                seen << c.dm.Q_Fatura->field("TURU").asString() + "/" + c.dm.Q_Fatura->field("KAYIT_ID").asString();
            });
        TL_AnaMenu main(ws, test::credentials(), commands);
        answerLogin("admin", test::adminPassword());
        QVERIFY(main.FormShow());
        main.findChild<QAction*>("mnu_TF_StokGiris")->trigger();
        main.findChild<QAction*>("mnu_TF_StokCikis")->trigger();
        // Stock in is "ALIŞ" with record 1 and stock out is "Stok_Çıkış" with record 2, in the
        // order they were triggered.
        QCOMPARE(seen, QStringList({"ALIŞ/1", "Stok_Çıkış/2"}));
        // posted on the documents' transaction; the document window commits it with its lines
        auto& tr = main.dm()->IBTransaction3;
        // Read through IBTransaction3 because the fake windows commit nothing, so the rows are
        // visible only inside that transaction.
        QCOMPARE(tr.selectValue("SELECT COUNT(*) FROM T_FATURA WHERE E_KULLANICI = 'admin' AND E_TARIH IS NOT NULL").toInt(), 2);
        // Type ids 3 and 4, in the order the invoices were created.
        QCOMPARE(tr.selectValue("SELECT LIST(TURU_ID) FROM (SELECT TURU_ID FROM T_FATURA ORDER BY FATURA_ID)").toString(), QString("3,4"));
    }

    // The exit backup of the program's folder, its databases open: N, then N+1, each database
    // written as its online backup that restores and opens.
    void exitBackupCopiesTheRootAndRaisesTheCounter()
    {
        // A nested file shows that the whole folder tree is copied, not only its top level.
        QDir().mkpath(ws + "/alt");
        QFile f(ws + "/alt/veri.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // Source is ws, target prefix tmp/B, counter 3, so the first exit writes B3 and the second
        // B4.
        sql(ws + "/DB_AYAR.GDB", "UPDATE T_AYAR SET YEDEK_OPSIYON = '', YEDEK_1 = '" + ws + "', YEDEK_2 = '" +
                                     tmp.path() + "/B', YEDEK_SAYAC = 3", true);
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        for (int expected : {3, 4}) {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("admin", test::adminPassword());
            QVERIFY(main.FormShow());
            main.close();
            const QString b = tmp.path() + "/B" + QString::number(expected);
            QVERIFY2(QFile::exists(b + "/alt/veri.txt"), qPrintable(p.report()));
            // Database files are not copied as they are; each is written as an .fbk backup next to
            // where it would be.
            QVERIFY(!QFile::exists(b + "/bir.fdb"));
            const QString restored = tmp.path() + "/geri" + QString::number(expected) + ".fdb";
            // Restoring the backup and reading admin from it proves the backup is usable.
            test::restoreBackup(b + "/bir.fdb.fbk", restored);
            QCOMPARE(sql(restored, "SELECT KULLANICI_ADI FROM T_KULLANICI WHERE KULLANICI_ID = 1").toString(), QString("admin"));
            test::restoreBackup(b + "/DB_AYAR.GDB.fbk", restored + ".ayar");
            // The backed-up settings hold the counter as it was during the backup, before it was
            // raised.
            QCOMPARE(sql(restored + ".ayar", "SELECT YEDEK_SAYAC FROM T_AYAR").toInt(), expected);
        }
        // Two exits raised the counter from 3 to 5.
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT YEDEK_SAYAC FROM T_AYAR").toInt(), 5);
        // "False" turns it off; a failed copy says so and keeps the counter
        sql(ws + "/DB_AYAR.GDB", "UPDATE T_AYAR SET YEDEK_1 = '" + tmp.path() + "/yok'", true);
        p.expectMessage();
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("admin", test::adminPassword());
            QVERIFY(main.FormShow());
            main.close();
        }
        QVERIFY(p.shown().last().text.startsWith(
            "yedek alırken bir sorun meydana geldi. lütfen kök dizini ve yedek dizinlerinizi kontrol ediniz!"));
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT YEDEK_SAYAC FROM T_AYAR").toInt(), 5);
        // "False" turns the backup off, so no B5 appears although the counter is 5.
        sql(ws + "/DB_AYAR.GDB", "UPDATE T_AYAR SET YEDEK_OPSIYON = 'False', YEDEK_1 = '" + ws + "'", true);
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("admin", test::adminPassword());
            QVERIFY(main.FormShow());
            main.close();
        }
        QVERIFY(!QFileInfo::exists(tmp.path() + "/B5"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void workspaceIsFoundInItsOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("exeHoldsOne");
        QTest::addColumn<QString>("expected");
        // The command line wins over the environment, the environment over the program's folder,
        // and that folder is used only when it holds database.txt; otherwise the user's data
        // folder is used.
        QTest::newRow("--workspace DIR") << QStringList{"servinola", "--workspace", "/w/a"} << "/w/env" << true << "/w/a";
        QTest::newRow("--workspace=DIR") << QStringList{"servinola", "--workspace=/w/b"} << "" << true << "/w/b";
        QTest::newRow("environment") << QStringList{"servinola"} << "/w/env" << true << "/w/env";
        QTest::newRow("the program's folder") << QStringList{"servinola"} << "" << true << "<exe>";
        QTest::newRow("the user's data folder") << QStringList{"servinola"} << "" << false << "/home/u/.local/share/servinola";
    }
    void workspaceIsFoundInItsOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(bool, exeHoldsOne);
        QFETCH(QString, expected);
        QTemporaryDir exe;
        if (exeHoldsOne) {
            // An empty database.txt is enough; the file closes when f leaves the scope.
            QFile f(exe.filePath("database.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The row expecting the program's folder is compared with the temporary folder's path,
        // which is known only here.
        if (expected == "<exe>")
            expected = exe.path();
        QCOMPARE(app::findWorkspace(arguments, environment, exe.path(), "/home/u/.local/share/servinola"), expected);
    }

    // A database older than the program: the administrator is offered the upgrade with its backup;
    // anyone else is told the administrator must upgrade first, and nothing is written meanwhile.
    void olderDatabaseIsUpgradedByTheAdministratorOnly()
    {
        QVERIFY(QFile::remove(db1));
        QVERIFY(QFile::remove(ws + "/DB_AYAR.GDB"));
        test::createOldMainDatabase(test::SchemaOrigin::FirstRelease, db1, true);
        test::createOldSettingsDatabase(test::SchemaOrigin::FirstRelease, ws + "/DB_AYAR.GDB");
        // A clear password for kasiyer, so it would be hashed if the refused login wrote anything.
        sql(db1, "INSERT INTO T_KULLANICI (KULLANICI_ADI, SIFRE) VALUES ('kasiyer', 'k1')", true);  // a legacy clear password
        const QString ayarBefore = sql(ws + "/DB_AYAR.GDB", "SELECT KULLANICI_ADI FROM T_AYAR").toString();
        // Reads the schema version through its own connection, so it sees only what has been
        // committed.
        auto version = [](const QString& db) {
            fb::Connection c;
            c.open(db, test::credentials());
            fb::Transaction t(c);
            return data::readSchemaVersion(t);
        };
        const int program = data::currentVersion(data::DatabaseKind::Main);
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);

        // kasiyer is told the administrator must upgrade first; the checks below show the clear
        // password was not hashed and the settings were not touched.
        p.expectMessage();
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("kasiyer", "k1");
            QVERIFY(!main.FormShow());
        }
        const QString told = p.shown().last().text;
        QVERIFY2(told.contains("eski bir sürümde (1, sürüm kaydı yok)") && told.contains(QString::number(program)) &&
                     told.contains("yönetici önce veritabanını yükseltmelidir"),
                 qPrintable(told));
        QCOMPARE(sql(db1, "SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ADI = 'kasiyer'").toString(), QString("k1"));
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT KULLANICI_ADI FROM T_AYAR").toString(), ayarBefore);
        QVERIFY(!version(db1).recorded);

        // the administrator says no: nothing changes, no login
        p.answerQuestion(false);
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("admin", test::adminPassword());
            QVERIFY(!main.FormShow());
        }
        QVERIFY(!version(db1).recorded);
        QVERIFY(!QFile::exists(ws + "/bir-before-upgrade.fbk"));

        // yes: both databases backed up and upgraded, and the login goes on
        p.answerQuestion(true).expectMessage();
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("admin", test::adminPassword());
            QVERIFY2(main.FormShow(), qPrintable(p.report()));
            QCOMPARE(main.dm()->mainSchema().version, program);
            QVERIFY(data::isCurrent(main.dm()->settingsSchema()));
            main.close();
        }
        QVERIFY2(p.shown().last().text.contains(ws + "/bir-before-upgrade.fbk"), qPrintable(p.shown().last().text));
        QVERIFY(QFile::exists(ws + "/bir-before-upgrade.fbk"));
        QVERIFY(QFile::exists(ws + "/DB_AYAR-before-upgrade.fbk"));
        QVERIFY(data::isCurrent(version(db1)));
        QVERIFY(data::isCurrent(version(ws + "/DB_AYAR.GDB")));
        // The settings now hold "admin", recorded by the login that went on after the upgrade.
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT KULLANICI_ADI FROM T_AYAR").toString(), QString("admin"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // A database newer than the program is refused, naming both versions, for everyone.
    void newerDatabaseIsRefused()
    {
        // Records version 99, newer than the program's, in the main database.
        sql(db1, "INSERT INTO T_SURUM (SURUM, ACIKLAMA) VALUES (99, 'gelecek')", true);
        const QString ayarBefore = sql(ws + "/DB_AYAR.GDB", "SELECT KULLANICI_ADI FROM T_AYAR").toString();
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        p.expectMessage();
        {
            TL_AnaMenu main(ws, test::credentials(), commands);
            answerLogin("admin", test::adminPassword());
            QVERIFY(!main.FormShow());
        }
        const QString told = p.shown().last().text;
        QVERIFY2(told.contains("99") && told.contains(QString::number(data::currentVersion(data::DatabaseKind::Main))) &&
                     told.contains("yeni sürümünü kurunuz"),
                 qPrintable(told));
        // The refused login leaves the settings database unchanged.
        QCOMPARE(sql(ws + "/DB_AYAR.GDB", "SELECT KULLANICI_ADI FROM T_AYAR").toString(), ayarBefore);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
