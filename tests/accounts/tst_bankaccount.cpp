// Bank accounts: the account card, the movement cards, deleting, the extract and the main
// window's "Banka", on the demo restaurant's "POS TERMİNALİ".
#include "accounts/customers.h"
#include "accounts/extract.h"
#include "accounts/ledger.h"
#include "accounts/movementcard.h"
#include "accounts/registration.h"
#include "accounts/u_F_Banka.h"
#include "accounts/u_L_Banka.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/orderentry.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QToolButton>
#include <QtTest>

using namespace sv;
namespace acc = sv::accounts;

// Each test gets a fresh workstation, work queries and scripted prompter from init(); cleanup()
// fails the test when the prompter's script was not met.
class TestBankAccount : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<data::WorkQueries> work;
    std::unique_ptr<ui::ScriptedPrompter> p;
    // Reset last in cleanup(), after the workstation and work queries, so the scripted prompter is
    // still installed while they are torn down.
    std::unique_ptr<ui::ScopedPrompter> scope;

    data::Tdm& dm() { return w->dm(); }
    QVariant committed(const QString& sql) { return test::committed(w->mainDb(), sql); }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        test::type(edit, text);
    }

private slots:
    // Sets the Turkish workstation locale once for every test in the class.
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
        w = std::make_unique<test::Workstation>();
        w->setAyar("KULLANICI_ADI", "admin");
        work = std::make_unique<data::WorkQueries>(dm());
    }
    void cleanup()
    {
        // Checked before teardown, so an expected message that never came fails the test with the
        // prompter's report.
        QVERIFY2(p->ok(), qPrintable(p->report()));
        work.reset();
        w.reset();
        scope.reset();
        p.reset();
    }

    // The card needs a name and a type; the type decides the account's number.
    void accountCardNeedsANameAndAType()
    {
        TL_Banka list(dm(), *work, w->folder());
        QCOMPARE(list.windowTitle(), QString("Banka Listesi"));
        // whenModal runs the lambda when the card opens modally from list.yeniHesap() below, so
        // the steps are registered before the call that opens the card.
        test::whenModal<TF_Banka>([this](TF_Banka* card) {
            QCOMPARE(card->windowTitle(), QString("Yeni-Banka"));
            // Each save attempt is preceded by the message it must raise: first the missing name,
            // then the missing type; the card stays open after both.
            p->expectMessage("Banka Adı zorunlu alandır");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            type(card->cxDBTextEdit1, "YAPI KREDİ");
            p->expectMessage("Hesap Tipi zorunlu alandır");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            QVERIFY(card->isVisible());
            // Setting the text alone does not tell the card; emitting activated(2) stands for the
            // user's pick, which the committed row below shows as KART with HESAP_TIP_ID 3.
            card->cxDBComboBox1->setCurrentText("KART");
            emit card->cxDBComboBox1->activated(2);
            type(card->cxDBTextEdit2, "KADIKÖY");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
            QVERIFY(!card->isVisible());
        });
        list.yeniHesap();
        // KayitModu back at 0: the closed card leaves no row pending.
        QCOMPARE(dm().flags.KayitModu, 0);
        QCOMPARE(committed("SELECT HESAP_TIPI || ':' || HESAP_TIP_ID || ':' || SUBE FROM T_BANKA WHERE BANKA_ADI = 'YAPI KREDİ'")
                     .toString(),
                 QString("KART:3:KADIKÖY"));
        // a change left unsaved asks first; Yes drops it
        QVERIFY(dm().Q_Banka->locate("BANKA_ADI", "YAPI KREDİ"));
        test::whenModal<TF_Banka>([this](TF_Banka* card) {
            QCOMPARE(card->windowTitle(), QString("Düzelt-Banka"));
            type(card->cxDBTextEdit4, "X");
            // Each answer is scripted for the next question with that wording: No on Çıkış keeps
            // the card open, and Yes on Vazgeç drops the typed X.
            p->answerQuestion(false, TF_Banka::notSavedQuestion());
            QTest::mouseClick(card->btn_Cikis, Qt::LeftButton);
            QVERIFY(card->isVisible());
            p->answerQuestion(true, TF_Banka::notSavedQuestion());
            QTest::mouseClick(card->btn_Vazgec, Qt::LeftButton);
            QVERIFY(!card->isVisible());
        });
        list.duzelt();
        QCOMPARE(dm().flags.KayitModu, 0);
        // The dropped edit never reached the database, so the description is still null.
        QVERIFY(committed("SELECT ACIKLAMA FROM T_BANKA WHERE BANKA_ADI = 'YAPI KREDİ'").isNull());
        // Only with SV_SCREENSHOTS set does the test save a picture of a fresh card; the picture
        // is not checked.
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            TF_Banka shot(dm());
            shot.show();
            QApplication::processEvents();
            shot.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/banka.png");
        }
    }

    // Each form books its amount on its side of the account, and the list shows the fresh totals.
    void formsMoveTheBalance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("giren");
        QTest::addColumn<double>("cikan");
        // kind becomes TURU_ID in the query below; money in and income book 250 as GIREN, money
        // out and expense book it as CIKAN.
        QTest::newRow("money in") << int(acc::CashIn) << "Banka Fişi[+]" << 250.0 << 0.0;
        QTest::newRow("money out") << int(acc::CashOut) << "Banka Fişi[-]" << 0.0 << 250.0;
        QTest::newRow("income") << int(acc::Income) << "Banka Gelir[+]" << 250.0 << 0.0;
        QTest::newRow("expense") << int(acc::Expense) << "Banka Gider[-]" << 0.0 << 250.0;
    }
    void formsMoveTheBalance()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(double, giren);
        QFETCH(double, cikan);
        TL_Banka list(dm(), *work, w->folder());
        QString title, account;
        test::whenModal<MovementCard>([&](MovementCard* card) {
            title = card->windowTitle();
            account = card->lbl_Hesap->text();
            // The type box shows only for income and expense.
            QCOMPARE(card->typeBox->isVisibleTo(card), kind == acc::Income || kind == acc::Expense);
            type(card->cxDBTextEdit2, "250");
            QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
        });
        list.yeniHareket(kind);
        QCOMPARE(title, caption);
        QCOMPARE(account, QString("POS TERMİNALİ"));
        // COALESCE counts an empty side as 0, so the expense row, for example, must match GIREN 0
        // and CIKAN 250 on bank 1.
        QCOMPARE(committed(QStringLiteral("SELECT COUNT(*) FROM T_BANKA_HAREKET WHERE BANKA_ID = 1 AND TURU_ID = %1 AND "
                                          "COALESCE(GIREN, 0) = %2 AND COALESCE(CIKAN, 0) = %3")
                               .arg(kind).arg(giren).arg(cikan)).toInt(), 1);
        // With the single movement counted on the next line, the re-read BAKIYE is giren - cikan:
        // 250 for money in, -250 for money out.
        QCOMPARE(dm().Q_Banka->field("BAKIYE").asFloat(), giren - cikan);
        QCOMPARE(dm().Q_Banka_Hareket->recordCount(), 1);
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS") && kind == acc::Income) {
            list.resize(1100, 650);
            list.show();
            QApplication::processEvents();
            list.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/bankalist.png");
        }
    }

    // Both refused deletions below show their messages and change nothing; only an account without
    // live movements can go.
    void deletingKeepsWhatIsBooked()
    {
        // a card close's movement goes only with its check
        dm().IBTransaction1.execute("INSERT INTO T_BANKA_HAREKET (GIREN, TARIH, TURU_ID, BANKA_ID, ISLEM_TIPI, ADISYON_ID) "
                                    "VALUES (40, LOCALTIMESTAMP, 1, 1, 'ADISYON', 77)");
        dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('BOŞ HESAP', 'CARI')");
        // Committed before the list opens, so the list reads these rows.
        dm().commitMain();
        TL_Banka list(dm(), *work, w->folder());
        p->expectMessage("Bağlı adisyonlar manuel silinemez!");
        list.hareketSil();
        p->expectMessage("hareket gören Banka silinemez!");
        list.sil();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_BANKA_HAREKET WHERE SILME_ID = 1").toInt(), 1);
        // an account without live movements goes after the question
        QVERIFY(dm().Q_Banka->locate("BANKA_ADI", "BOŞ HESAP"));
        // The same question is answered No first, which keeps the account, then Yes, which deletes
        // it and leaves only the demo account.
        p->answerQuestion(false, "Banka başlığı silinecek! Onaylıyor musunuz?");
        list.sil();
        p->answerQuestion(true, "Banka başlığı silinecek! Onaylıyor musunuz?");
        list.sil();
        QCOMPARE(committed("SELECT LIST(BANKA_ADI) FROM T_BANKA").toString(), QString("POS TERMİNALİ"));
    }

    // The program's own work (a sale's table total, a movement deleted with "Hareket Sil") leaves
    // no row pending behind: "Yeni Banka" opens its card, and a movement card opened and closed
    // untouched asks nothing.
    void ownWorkLeavesNothingPending()
    {
        dm().Q_Kullanici->open();
        dm().Q_Kullanici->locate("KULLANICI_ID", 1);
        // Opens the sale tables so that AddProductLine books two ÇAY lines on table 2 before the
        // bank list opens.
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
        QVERIFY(dm().Q_Masa->locate("MASA_ID", 2));
        tables::AddProductLine(dm(), *work, dm().IBTransaction1.selectValue("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt());
        tables::AddProductLine(dm(), *work, dm().IBTransaction1.selectValue("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt());
        QCOMPARE(dm().flags.KayitModu, 0);
        // Two movements of 70 and 30 on bank 1; the one with GIREN 70 is located and deleted
        // through the button.
        for (int amount : {70, 30})
            dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_BANKA_HAREKET (GIREN, TARIH, TURU_ID, BANKA_ID) "
                                                       "VALUES (%1, LOCALTIMESTAMP, 3, 1)").arg(amount));
        dm().commitMain();
        TL_Banka list(dm(), *work, w->folder());
        QVERIFY(dm().Q_Banka_Hareket->locate("GIREN", 70));
        p->answerQuestion(true, "Hareket silinecek! Onaylıyor musunuz?");
        // The button is found by its object name, so renaming btn_HareketSil breaks this test.
        list.findChild<QToolButton*>("btn_HareketSil")->click();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_BANKA_HAREKET WHERE SILME_ID = 1").toInt(), 1);
        QCOMPARE(dm().flags.KayitModu, 0);
        // "Hareket Düzelt" closed without typing: no question
        bool edited = false;
        // No answer is scripted here, so the card must close with Çıkış without asking anything.
        test::whenModal<MovementCard>([&](MovementCard* card) {
            edited = true;
            QTest::mouseClick(card->btn_Cikis, Qt::LeftButton);
            QVERIFY(!card->isVisible());
        });
        list.findChild<QToolButton*>("btn_HareketDuzelt")->click();
        QVERIFY(edited);
        // "Yeni Banka" opens its card
        bool opened = false;
        test::whenModal<TF_Banka>([&](TF_Banka* card) {
            opened = true;
            QCOMPARE(card->windowTitle(), QString("Yeni-Banka"));
            // A new card closed with Çıkış does ask, since its row is unsaved; Yes abandons it and
            // KayitModu returns to 0.
            p->answerQuestion(true, "Banka Kartı kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
            QTest::mouseClick(card->btn_Cikis, Qt::LeftButton);
        });
        list.findChild<QToolButton*>("btn_YeniBanka")->click();
        QVERIFY(opened);
        QCOMPARE(dm().flags.KayitModu, 0);
    }

    // A customer window offers the accounts of one type from a list of its own; the bank list
    // shows every account type.
    void listShowsEveryAccountType()
    {
        dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('VADESİZ', 'CARI')");
        dm().commitMain();
        ds::Dataset choices("accounts", ds::Kind::Query, dm().IBTransaction1);
        // Filtered by bank source and account type 2, only one of the two accounts is offered,
        // while the bank list below shows both.
        acc::openAccountChoices(choices, acc::MovementSource::Bank, 2);
        QCOMPARE(choices.recordCount(), 1);
        TL_Banka list(dm(), *work, w->folder());
        QCOMPARE(dm().Q_Banka->recordCount(), 2);
    }

    void extractByDateOrAllAndTheChoiceIsKept()
    {
        const QDate today = QDate::currentDate();
        // Movements three days ago and today: the first radio button limits the extract by date
        // and finds one, the second takes all and finds both, oldest first.
        for (const QString& when : {today.addDays(-3).toString(Qt::ISODate) + " 10:00:00",
                                    today.toString(Qt::ISODate) + " 09:00:00"})
            dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_BANKA_HAREKET (BANKA_ID, TARIH, GIREN, TURU_ID) "
                                                       "VALUES (1, '%1', 1, 3)").arg(when));
        dm().commitMain();
        dm().Q_Banka->open();
        {
            Tr_BankaExtre extract(dm(), *work);
            QCOMPARE(extract.windowTitle(), QString("Banka Extre"));
            QCOMPARE(extract.cxDateEdit1->time().hour(), QTime::currentTime().hour());  // date and time, now
            extract.cxDBRadioGroup1->button(0)->click();
            extract.prepare();
            // Work query 7 holds the extract's rows.
            QCOMPARE((*work)[7].recordCount(), 1);
            QCOMPARE(dm().Report.dt_Dataset1, dm().Q_Banka);
            extract.cxDBRadioGroup1->button(1)->click();
            extract.prepare();
            QCOMPARE((*work)[7].recordCount(), 2);
            QCOMPARE((*work)[7].field("TARIH").asDateTime().date(), today.addDays(-3));  // oldest first
        }
        // The extract choice is kept in the separate settings database, read here over a
        // connection of its own; the last pick, Tümü, is what was stored.
        fb::Connection c;
        c.open(w->folder() + "/DB_AYAR.GDB", test::credentials());
        fb::Transaction tr(c);
        QCOMPARE(tr.selectValue("SELECT BANKA_EXTRE_OPSIYON FROM T_AYAR").toString(), QString("Tümü"));
    }

    void mainWindowBankaOpensTheListOnlyWithTheRight()
    {
        // A fresh registry holding only the accounts subsystem's commands; find returns the
        // guarded action.
        windowkit::CommandRegistry commands;
        acc::registerCommands(commands);
        const windowkit::CommandAction* open = commands.find(windowkit::Surface::MainWindow, "TL_Banka");
        QVERIFY(open);
        dm().Q_Kullanici->open();
        QVERIFY(dm().Q_Kullanici->locate("KULLANICI_ID", 1));
        const windowkit::CommandContext context{dm(), *work, w->folder()};
        bool opened = false;
        test::whenModal<TL_Banka>([&](TL_Banka* list) {
            opened = true;
            list->reject();
        });
        (*open)(context);
        QVERIFY(opened);
        // With MODUL_BANKA revoked and the user's rights re-read, the guard returns before the
        // list opens; no whenModal is registered for this call.
        dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET MODUL_BANKA = 'False' WHERE KULLANICI_ID = 1");
        dm().commitMain();
        dm().Q_KullaniciHareket->reopen();
        (*open)(context);  // returns at once: nothing opens
    }
};

QTEST_MAIN(TestBankAccount)
#include "tst_bankaccount.moc"
