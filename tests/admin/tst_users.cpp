// The user list and card: users with hashed passwords, their rights, the administrator's place.
#include "admin/registration.h"
#include "admin/u_F_Kullanici.h"
#include "admin/u_L_Kullanici.h"
#include "admin/users.h"
#include "data/passwords.h"
#include "data/rights.h"
#include "platform/ui/scriptedprompter.h"
#include "windowkit/commands.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QtTest>

using namespace sv;
using test::committed;
using test::execCommitted;
using test::type;
using test::whenModal;
using test::Workstation;

// Qt Test cases for the user list and user card. Each case gets its own Workstation, built in init
// and destroyed in cleanup.
class TestUsers : public QObject {
    Q_OBJECT
    std::unique_ptr<Workstation> w;
    // Shortcut to the workstation's data module. It is valid only between init and cleanup,
    // because w is null outside them.
    data::Tdm& dm() { return w->dm(); }
    // Runs sql on the main database through test::committed and returns the single value the
    // checks compare.
    QVariant db(const QString& sql) { return committed(w->mainDb(), sql); }

    // As after the administrator's login: Q_Kullanici on user 1.
    void logInAsAdministrator()
    {
        dm().Q_Kullanici->open();
        // QVERIFY in a helper returns only from the helper, so a failed locate is recorded but the
        // calling test goes on from the wrong row.
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", 1));
        dm().flags.GirisDurum = 1;
    }
    // Inserts a user whose stored password is the hash of "pw-" plus the name, then reads the new
    // id back by name. The name is pasted into the SQL text, so it must hold no single quote and
    // must not be used by any other user. Example: addUser("garson", "MODUL_KASA") stores the hash
    // of "pw-garson" and a T_KULLANICI_HAREKET row with MODUL_KASA = 'True'.
    int addUser(const QString& name, const QString& rights = QString())
    {
        execCommitted(w->mainDb(), "INSERT INTO T_KULLANICI (KULLANICI_ADI, SIFRE) VALUES ('" + name + "', '" +
                                       data::hashPassword("pw-" + name) + "')");
        const int id = db("SELECT KULLANICI_ID FROM T_KULLANICI WHERE KULLANICI_ADI = '" + name + "'").toInt();
        // With no rights given, the user has no rights row at all, which the tests use to check
        // how the list treats a missing row.
        if (!rights.isEmpty())
            execCommitted(w->mainDb(), QStringLiteral("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, %1) VALUES (%2, 'True')")
                                           .arg(rights)
                                           .arg(id));
        return id;
    }

private slots:
    // Runs before each test function, so every case starts logged in with Q_Kullanici on user 1.
    void init()
    {
        w = std::make_unique<Workstation>();
        logInAsAdministrator();
    }
    void cleanup() { w.reset(); }

    // A new user gets a number never used before and a salted hash; without a ticked right it has
    // no rights row until the list closes on it, and then one granting nothing.
    void newUserIsStoredWithHashAndFreshNumber()
    {
        // The deleted user's id is the baseline for the new user's number. For example, if "eski"
        // got 2, Gülşen must get 3 or more, even though 2 is free again.
        const int gone = addUser("eski");
        execCommitted(w->mainDb(), QStringLiteral("DELETE FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(gone));
        // Nothing is scripted, so the p.ok() check at the end stands for "no message or question
        // was shown".
        ui::ScriptedPrompter p;
        ui::ScopedPrompter scope(p);
        {
            // The list lives in this inner block, so it is closed and destroyed before the
            // rights-row count after the block.
            TL_Kullanici list(dm(), w->folder());
            list.show();
            // The handler must be set up before the btn_Yeni click below, because that click does
            // not return while the modal card is open.
            whenModal<TF_Kullanici>([](TF_Kullanici* card) {
                QCOMPARE(card->windowTitle(), QString("Yeni-Kullanıcı"));
                QCOMPARE(card->edt_Sifre->echoMode(), QLineEdit::Password);
                type(card->edt_KullaniciAdi, "Gülşen");
                type(card->edt_Sifre, "Çok-gizli1");
                QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
                // A successful save empties the password field, so the typed text does not stay on
                // the card.
                QCOMPARE(card->edt_Sifre->text(), QString());
                QTest::mouseClick(card->btn_Cikis, Qt::LeftButton);  // saved: closes without asking
                QVERIFY(!card->isVisible());
            });
            QTest::mouseClick(list.btn_Yeni, Qt::LeftButton);
            const QVariant id = db("SELECT KULLANICI_ID FROM T_KULLANICI WHERE KULLANICI_ADI = 'Gülşen'");
            QVERIFY(id.toInt() > gone);
            QVERIFY(data::verifyPassword("Çok-gizli1", db("SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ID = " + id.toString()).toString()));
            // Right after the save, no rights row exists yet, because nothing was ticked.
            QCOMPARE(db("SELECT COUNT(*) FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = " + id.toString()).toInt(), 0);
            QCOMPARE(dm().Q_Kullanici->field("KULLANICI_ID").value(), id);  // the list stands on the new user
            QTest::mouseClick(list.btn_Cikis, Qt::LeftButton);
        }
        // COALESCE turns NULL into '' so an unset column counts as not granted; without it, NOT IN
        // with a NULL would be unknown and the row would not be counted.
        QCOMPARE(db("SELECT COUNT(*) FROM T_KULLANICI_HAREKET H JOIN T_KULLANICI K ON K.KULLANICI_ID = H.KULLANICI_ID "
                    "WHERE K.KULLANICI_ADI = 'Gülşen' AND 'True' NOT IN (COALESCE(MODUL_KASA, ''), COALESCE(MODUL_RAPOR, ''), "
                    "COALESCE(PANEL_NAKIT, ''))").toInt(), 1);
        QCOMPARE(dm().Q_Kullanici->field("KULLANICI_ID").asInteger(), 1);  // the administrator again
        QVERIFY(data::isAdministrator(dm()));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // Each row drives one cardRefusals run, and message is the exact warning text expected. Only
    // the row that renames kasiyer to KASA with an empty password is meant to save.
    void cardRefusals_data()
    {
        QTest::addColumn<bool>("existing");  // editing the user "kasiyer" rather than a new one
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::newRow("no name") << false << "" << "x" << "Kullanıcı tanımlayınız!";
        QTest::newRow("new without password") << false << "yeni" << "" << "Şifre tanımlayınız!";
        QTest::newRow("a name in use") << false << "admin" << "x" << "Bu kullanıcı adı başka bir kullanıcıya ait!";
        // An empty password on an existing user keeps the stored hash, which cardRefusals compares
        // with oldHash.
        QTest::newRow("renamed, password kept") << true << "KASA" << "" << "";
        QTest::newRow("renamed onto another") << true << "admin" << "" << "Bu kullanıcı adı başka bir kullanıcıya ait!";
    }
    void cardRefusals()
    {
        QFETCH(bool, existing);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // Besides the administrator, kasiyer is the only user here, which is why a refused save
        // must leave the user count at 2.
        const int kasiyer = addUser("kasiyer");
        const QString oldHash = db(QStringLiteral("SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(kasiyer)).toString();
        ui::ScriptedPrompter p;
        // Only rows with a message script one, so in the saving row any prompt at all makes p.ok()
        // fail.
        if (!message.isEmpty())
            p.expectMessage(message);
        ui::ScopedPrompter scope(p);
        TL_Kullanici list(dm(), w->folder());
        // The card edits the current Q_Kullanici row. Locate puts it on kasiyer for the existing
        // case, and append opens a blank record for the new one.
        if (existing)
            QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", kasiyer));
        else
            dm().Q_Kullanici->append();
        TF_Kullanici card(dm());
        card.show();
        QCOMPARE(card.edt_Sifre->text(), QString());  // a password is never shown
        // selectAll makes the typing replace kasiyer's name instead of adding to it.
        card.edt_KullaniciAdi->selectAll();
        type(card.edt_KullaniciAdi, name);
        type(card.edt_Sifre, password);
        QTest::mouseClick(card.btn_Kaydet, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        if (message.isEmpty()) {
            QCOMPARE(db(QStringLiteral("SELECT KULLANICI_ADI FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(kasiyer)).toString(), name);
            QCOMPARE(db(QStringLiteral("SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(kasiyer)).toString(), oldHash);
            // A successful save leaves flags.KayitModu at 0.
            QCOMPARE(dm().flags.KayitModu, 0);
        } else {
            QVERIFY(dm().Q_Kullanici->isEditing());  // what was typed stays on the card
            QCOMPARE(db("SELECT COUNT(*) FROM T_KULLANICI").toInt(), 2);
            QCOMPARE(db(QStringLiteral("SELECT KULLANICI_ADI FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(kasiyer)).toString(), QString("kasiyer"));
            // A refused card still holds unsaved typing, so the close below asks the discard
            // question. It is answered Yes here so the card really closes.
            p.answerQuestion(true, "Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
        }
        card.close();
        QVERIFY(!card.isVisible());
    }

    // Closing with typed but unsaved changes asks; No keeps the card as typed, Yes drops them.
    void closingUnsavedCardAsks()
    {
        const int kasiyer = addUser("kasiyer");
        ui::ScriptedPrompter p;
        // The answers are used in order: No for the btn_Vazgec click, which keeps the card open,
        // and Yes for the btn_Cikis click.
        p.answerQuestion(false, "Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?")
            .answerQuestion(true, "Kart kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
        ui::ScopedPrompter scope(p);
        TL_Kullanici list(dm(), w->folder());
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", kasiyer));
        TF_Kullanici card(dm());
        card.setWindowTitle("Düzelt-Kullanıcı");
        card.show();
        type(card.edt_Sifre, "yeni");  // a new password alone is a change too
        QTest::mouseClick(card.btn_Vazgec, Qt::LeftButton);
        QVERIFY(card.isVisible());
        QCOMPARE(card.edt_Sifre->text(), QString("yeni"));
        QTest::mouseClick(card.btn_Cikis, Qt::LeftButton);
        QVERIFY(!card.isVisible());
        // Yes dropped the typed password, so the stored hash still matches the one addUser made.
        QVERIFY(data::verifyPassword("pw-kasiyer", db(QStringLiteral("SELECT SIFRE FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(kasiyer)).toString()));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The administrator stays; another user goes with the rights row, after the question.
    void deletingUsers()
    {
        // garson starts with a rights row, so the delete must be seen removing it.
        const int garson = addUser("garson", "MODUL_KASA");
        ui::ScriptedPrompter p;
        // The script follows the three delete clicks in order: the refusal for user 1, then No,
        // then Yes for garson.
        p.expectMessage("Admin silinemez!")
            .answerQuestion(false, "Kullanıcı silinecek! Onaylıyor musunuz?")
            .answerQuestion(true, "Kullanıcı silinecek! Onaylıyor musunuz?");
        ui::ScopedPrompter scope(p);
        TL_Kullanici list(dm(), w->folder());
        list.show();
        // Deleting user 1 gives only a message titled Uyarı with the Information icon, and no
        // question is asked.
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", 1));
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);
        QCOMPARE(p.shown().last().title, QString("Uyarı"));
        QCOMPARE(p.shown().last().icon, ui::MessageIcon::Information);
        QCOMPARE(db("SELECT COUNT(*) FROM T_KULLANICI WHERE KULLANICI_ID = 1").toInt(), 1);

        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", garson));
        list.right("PANEL_NAKIT")->click();  // ticked, then the user goes
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);                  // No
        QCOMPARE(db(QStringLiteral("SELECT COUNT(*) FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(garson)).toInt(), 1);
        QTest::mouseClick(list.btn_Sil, Qt::LeftButton);                  // Yes
        QCOMPARE(db(QStringLiteral("SELECT COUNT(*) FROM T_KULLANICI WHERE KULLANICI_ID = %1").arg(garson)).toInt(), 0);
        QCOMPARE(db(QStringLiteral("SELECT COUNT(*) FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = %1").arg(garson)).toInt(), 0);
        list.close();
        // Closing the list after the delete must not store the PANEL_NAKIT tick on a rights row
        // that has no user.
        QCOMPARE(db("SELECT COUNT(*) FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID IS NULL").toInt(), 0);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // Ticking rights and moving to another user stores them under the first user at once; a user
    // without a rights row gets one with the ticked right.
    void rightsAreStoredUnderTheUserTheyWereTickedFor()
    {
        // a starts with a rights row and b has none.
        const int a = addUser("ahmet", "MODUL_RAPOR");
        const int b = addUser("burcu");
        // Reads one rights column for a user. The result is null when the row is missing or the
        // column is unset.
        auto right = [this](int user, const char* column) {
            return db(QStringLiteral("SELECT %1 FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = %2").arg(QLatin1String(column)).arg(user));
        };
        TL_Kullanici list(dm(), w->folder());
        list.show();
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", a));
        QVERIFY(list.right("MODUL_RAPOR")->isChecked());
        list.right("MODUL_KASA")->click();
        QVERIFY(list.right("MODUL_KASA")->isChecked());
        // The tick reaches Q_KullaniciHareket at once, before any move to another user.
        QCOMPARE(dm().Q_KullaniciHareket->field("MODUL_KASA").asString(), QString("True"));
        // Moving to b is what stores a's ticks, and the database checks that follow confirm it.
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", b));
        QCOMPARE(right(a, "MODUL_KASA").toString(), QString("True"));
        QCOMPARE(right(a, "MODUL_RAPOR").toString(), QString("True"));
        QVERIFY(!list.right("MODUL_KASA")->isChecked());  // b's own (missing) row
        list.right("PANEL_ISKONTO")->click();
        list.right("MUTFAK_EKRANI")->click();  // the kitchen display's right, like any other
        list.cxGrid1DBTableView1->setFocus();
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", a));
        QCOMPARE(right(b, "PANEL_ISKONTO").toString(), QString("True"));
        QCOMPARE(right(b, "MUTFAK_EKRANI").toString(), QString("True"));
        // b's new row holds only what was ticked for b. a's MODUL_KASA does not carry over, and
        // b's ticks do not reach a.
        QVERIFY(right(b, "MODUL_KASA").isNull());
        QCOMPARE(db(QStringLiteral("SELECT COUNT(*) FROM T_KULLANICI_HAREKET WHERE KULLANICI_ID = %1").arg(b)).toInt(), 1);
        QVERIFY(right(a, "PANEL_ISKONTO").isNull());
        // unticking and closing the list stores it too
        list.right("MODUL_RAPOR")->click();
        list.close();
        // Unticking stores 'False' rather than clearing the column.
        QCOMPARE(right(a, "MODUL_RAPOR").toString(), QString("False"));
        QVERIFY(data::isAdministrator(dm()));
    }

    // The user definitions open for the administrator only, on every path to them; the
    // settings windows need the "Parametreler" right.
    void onlyTheAdministratorOpensTheUserList()
    {
        windowkit::CommandRegistry commands;
        admin::registerCommands(commands);
        const int other = addUser("mudur", "MODUL_PARAMETRELER");
        // The administrator gets MODUL_PARAMETRELER too, so mudur being refused TL_Kullanici
        // cannot come from lacking that right. The reopen makes the query see the change.
        execCommitted(w->mainDb(), "UPDATE T_KULLANICI_HAREKET SET MODUL_PARAMETRELER = 'True' WHERE KULLANICI_ID = 1");
        dm().Q_Kullanici->reopen();
        data::WorkQueries work(dm());
        // Makes user the current Q_Kullanici row, runs the window's MainWindow command and returns
        // the objectName of the modal window it opened, or an empty string if none opened. The 50
        // ms timer closes that window so the command returns, and qWait(80) lets the timer fire in
        // either case.
        auto opens = [&](const char* window, int user) {
            dm().Q_Kullanici->locate("KULLANICI_ID", user);
            QString seen;
            QTimer::singleShot(50, [&] {
                if (QWidget* m = QApplication::activeModalWidget()) {
                    seen = m->objectName();
                    m->close();
                }
            });
            windowkit::CommandContext c{dm(), work, w->folder(), nullptr, nullptr, &commands};
            (*commands.find(windowkit::Surface::MainWindow, QLatin1String(window)))(c);
            QTest::qWait(80);
            return seen;
        };
        QCOMPARE(opens("TL_Kullanici", 1), QString("L_Kullanici"));
        QCOMPARE(opens("TL_Kullanici", other), QString());
        QCOMPARE(opens("TF_Numarator", other), QString("F_Numarator"));
        execCommitted(w->mainDb(), QStringLiteral("UPDATE T_KULLANICI_HAREKET SET MODUL_PARAMETRELER = 'False' WHERE KULLANICI_ID = %1").arg(other));
        dm().Q_Kullanici->reopen();
        // After the right is taken away, none of the settings windows opens for mudur, and the
        // user list still does not.
        for (const char* window : {"TL_Ayarlar", "TF_Numarator", "TF_Yedek", "TL_Kullanici"})
            QCOMPARE(opens(window, other), QString());
    }

    void screenshot()
    {
        // The test is skipped unless SV_SCREENSHOTS is set, so normal runs write no files.
        if (qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
            QSKIP("set SV_SCREENSHOTS to save the windows as pictures");
        addUser("kasiyer", "MODUL_KASA");
        TL_Kullanici list(dm(), w->folder());
        list.show();
        dm().Q_Kullanici->locate("KULLANICI_ADI", "kasiyer");
        QVERIFY(list.grab().save("/tmp/sv-kullanici-listesi.png"));
        TF_Kullanici card(dm());
        card.setWindowTitle("Düzelt-Kullanıcı");
        card.show();
        QVERIFY(card.grab().save("/tmp/sv-kullanici-karti.png"));
    }
};

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
