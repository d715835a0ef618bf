// Cash registers: the register list's commands, the movement cards and the extract, on the demo
// restaurant's "MERKEZ KASA".
#include "accounts/ledger.h"
#include "accounts/movementcard.h"
#include "accounts/u_L_Kasa.h"
#include "accounts/extract.h"
#include "platform/text/numbermask.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "windowtest.h"
#include "workstation.h"

#include <QApplication>
#include <QTableView>
#include <QtTest>

using namespace sv;
namespace acc = sv::accounts;

// Qt Test case for the cash register commands on a fresh test workstation per test. init builds
// the scripted prompter, installs it through a scoped prompter, then builds the workstation and
// its work queries; cleanup checks the prompter's script before tearing these down in reverse
// order. Each test opens a TL_Kasa list and drives movements over dm()'s shared datasets (Q_Kasa,
// Q_Kasa_Hareket). Each movement is begun by acc::startMovement and ended by a card,
// acc::saveMovement or acc::cancelMovement; KayitModu is 2 while one is pending and 0 afterwards.
// Tests compare both the open datasets and rows read back from the main database, and save
// screenshots only when SV_SCREENSHOTS is set.
class TestCashRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    // Query set over dm(); the extract tests read their result rows from slot 7.
    std::unique_ptr<data::WorkQueries> work;
    // Each expectMessage, answerQuestion or answerInput queues a dialog the code under test must
    // raise, with its answer; cleanup fails the test unless p->ok().
    std::unique_ptr<ui::ScriptedPrompter> p;
    // Created after p and reset before it in cleanup, so it does not outlive the prompter it was
    // given.
    std::unique_ptr<ui::ScopedPrompter> scope;

    data::Tdm& dm() { return w->dm(); }
    // Reads from the main database, so a comparison sees only what was committed and not what sits
    // in the open datasets.
    QVariant committed(const QString& sql) { return test::committed(w->mainDb(), sql); }
    void type(QLineEdit* edit, const QString& text)
    {
        // Focus first so the typed keys reach this edit and its focus handling runs as for a user.
        edit->setFocus();
        test::type(edit, text);
    }
    // A movement booked by a check, as the cash close writes it.
    void checkMovement(double amount)
    {
        // TURU_ID 1 and ISLEM_TIPI 'ADISYON' tie the row to check 77, which makes the list refuse
        // to delete it; LOCALTIMESTAMP dates it today.
        dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_KASA_HAREKET (GIREN, TARIH, TURU_ID, KASA_ID, "
                                                   "ISLEM_TIPI, ADISYON_ID) VALUES (%1, LOCALTIMESTAMP, 1, 1, "
                                                   "'ADISYON', 77)").arg(amount));
        // Committed before any TL_Kasa is built, so the list reads the row when it opens.
        dm().commitMain();
    }

private slots:
    // Turkish separators for all tests, so amounts parse and show as in "10,00".
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        // The prompter comes before the workstation, so prompts raised while the workstation is
        // built also go to the script.
        p = std::make_unique<ui::ScriptedPrompter>();
        scope = std::make_unique<ui::ScopedPrompter>(*p);
        w = std::make_unique<test::Workstation>();
        // This user name is what S_KULLANICI records on deleted movements, as checked in
        // registersAreNamedAndDeletedOnlyWithoutLiveMovements.
        w->setAyar("KULLANICI_ADI", "admin");
        work = std::make_unique<data::WorkQueries>(dm());
    }
    void cleanup()
    {
        // Checked first, while the objects that raised the prompts still exist.
        QVERIFY2(p->ok(), qPrintable(p->report()));
        // Work queries go before the workstation whose dm() they were built on.
        work.reset();
        w.reset();
        scope.reset();
        p.reset();
    }

    // Each form books its amount on its side, and the list shows the fresh totals at once.
    void formsMoveTheBalance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<double>("giren");
        QTest::addColumn<double>("cikan");
        // Each row gives the expected GIREN and CIKAN. Only income and expense carry a type name;
        // it must be offered on the card and end up as ISLEM_TIPI, while cash in and out leave it
        // empty.
        QTest::newRow("cash in") << int(acc::CashIn) << "" << 250.0 << 0.0;
        QTest::newRow("cash out") << int(acc::CashOut) << "" << 0.0 << 250.0;
        QTest::newRow("income") << int(acc::Income) << "BAHŞİŞ" << 250.0 << 0.0;
        QTest::newRow("expense") << int(acc::Expense) << "ELEKTRİK" << 0.0 << 250.0;
    }
    void formsMoveTheBalance()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeName);
        const QString& kindType = typeName;
        QFETCH(double, giren);
        QFETCH(double, cikan);
        TL_Kasa list(dm(), *work, w->folder());
        QCOMPARE(dm().Q_Kasa->field("BAKIYE").asFloat(), 0.0);
        // Puts the pending row into insert mode before any card exists; the card then edits that
        // row.
        acc::startMovement(dm(), acc::cashLedger(dm()), kind);
        QCOMPARE(dm().flags.KayitModu, 2);
        std::unique_ptr<MovementCard> card;
        // Incoming kinds get the TF_KasaG card, all others TF_KasaC.
        if (acc::isIncoming(kind))
            card = std::make_unique<TF_KasaG>(dm());
        else
            card = std::make_unique<TF_KasaC>(dm());
        // The type box is shown only for rows with a type name, that is income and expense.
        card->setTypeBoxVisible(!kindType.isEmpty());
        card->show();
        QCOMPARE(card->lbl_Hesap->text(), QString("MERKEZ KASA"));
        if (!kindType.isEmpty()) {
            QStringList offered;
            for (int i = 0; i < card->cxDBLookupComboBox1->count(); ++i)
                offered << card->cxDBLookupComboBox1->itemText(i);
            QVERIFY2(offered.contains(kindType), qPrintable(offered.join(",")));
            // An income card must not list the expense type, and the other way round.
            QVERIFY(!offered.contains(kind == acc::Income ? "ELEKTRİK" : "BAHŞİŞ"));  // only its own side
            card->cxDBLookupComboBox1->setCurrentIndex(offered.indexOf(kindType));
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
            // run the card's handler as a user's pick would.
            emit card->cxDBLookupComboBox1->activated(offered.indexOf(kindType));  // as a user's choice
        }
        type(card->cxDBTextEdit2, "250");
        type(card->cxDBTextEdit3, "açıklama");
        QTest::mouseClick(card->btn_Kaydet, Qt::LeftButton);
        QCOMPARE(card->result(), int(QDialog::Accepted));
        QCOMPARE(dm().flags.KayitModu, 0);
        // COALESCE covers a NULL on the unused side and a NULL type. For the cash in row this asks
        // for TURU_ID = kind, GIREN 250, CIKAN 0 and an empty type.
        QCOMPARE(committed(QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE KASA_ID = 1 AND TURU_ID = %1 AND "
                                          "COALESCE(GIREN, 0) = %2 AND COALESCE(CIKAN, 0) = %3 AND ACIKLAMA = 'açıklama' "
                                          "AND COALESCE(ISLEM_TIPI, '') = '%4'")
                               .arg(kind).arg(giren).arg(cikan).arg(kindType)).toInt(), 1);
        // The open register row shows 250 or -250 right after saving, with no reopen.
        QCOMPARE(dm().Q_Kasa->field("BAKIYE").asFloat(), giren - cikan);
        // The first grid row's fifth column must show that balance through the thousands mask.
        QCOMPARE(list.cxGrid1->view()->model()->index(0, 4).data().toString(),
                 text::formatNumber(giren - cikan, "###,###,##0.00"));
        // The demo register had no movement, so the saved one is the only row.
        QCOMPARE(dm().Q_Kasa_Hareket->recordCount(), 1);
        // Taken on the income row only, so each screenshot is saved once.
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS") && kind == acc::Income) {
            list.resize(1100, 650);
            list.show();
            QApplication::processEvents();
            list.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/kasa.png");
            // A second movement is begun only to show an empty card, then cancelled so no row
            // stays.
            acc::startMovement(dm(), acc::cashLedger(dm()), kind);
            TF_KasaG shot(dm());
            shot.setTypeBoxVisible(true);
            shot.setWindowTitle(acc::movementCaption(acc::cashLedger(dm()), kind));
            shot.show();
            QApplication::processEvents();
            shot.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/kasag.png");
            acc::cancelMovement(dm(), acc::cashLedger(dm()));
        }
    }

    void emptyAmountIsRefusedAndLeavingAsksFirst()
    {
        TL_Kasa list(dm(), *work, w->folder());
        acc::startMovement(dm(), acc::cashLedger(dm()), acc::CashIn);
        TF_KasaG card(dm());
        card.show();
        // Saving with no amount must raise this message and leave the card open.
        p->expectMessage("Tutar giriniz");
        QTest::mouseClick(card.btn_Kaydet, Qt::LeftButton);
        QVERIFY(card.isVisible());
        type(card.cxDBTextEdit3, "x");
        // Answering no to the unsaved question must keep the card open with its typed text.
        p->answerQuestion(false, "Fiş kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
        QTest::mouseClick(card.btn_Vazgec, Qt::LeftButton);
        QVERIFY(card.isVisible());
        QCOMPARE(card.cxDBTextEdit3->text(), QString("x"));
        p->answerQuestion(true, "Fiş kaydedilmemiş!\rİptal edilecek onaylıyor musunuz?");
        // Escape raises the same question; yes closes the card and drops the pending row, so
        // nothing is committed.
        QTest::keyClick(&card, Qt::Key_Escape);
        QVERIFY(!card.isVisible());
        QCOMPARE(dm().flags.KayitModu, 0);
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 0);
        QVERIFY(dm().Q_Kasa_Hareket->isEmpty());
    }

    void aChecksMovementGoesOnlyWithItsCheck()
    {
        checkMovement(40);
        TL_Kasa list(dm(), *work, w->folder());
        // The check's movement is refused with a message and stays committed with SILME_ID 1.
        p->expectMessage("Bağlı adisyonlar manuel silinemez!");
        list.hareketSil();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE SILME_ID = 1").toInt(), 1);
        // a hand-made one goes, after the question, and the balance follows
        acc::startMovement(dm(), acc::cashLedger(dm()), acc::CashOut);
        // The amount is set directly on the pending row, without a card.
        dm().Q_Kasa_Hareket->field("CIKAN").setValue(15);
        acc::saveMovement(dm(), acc::cashLedger(dm()));
        // 40 booked in by the check minus 15 out gives 25.
        QCOMPARE(dm().Q_Kasa->field("BAKIYE").asFloat(), 25.0);
        // Makes the hand-made row current, since hareketSil acts on the current row.
        QVERIFY(dm().Q_Kasa_Hareket->locate("CIKAN", 15.0));
        p->answerQuestion(false, "Hareket silinecek! Onaylıyor musunuz?");
        list.hareketSil();
        // Answering no keeps both rows.
        QCOMPARE(dm().Q_Kasa_Hareket->recordCount(), 2);
        p->answerQuestion(true, "Hareket silinecek! Onaylıyor musunuz?");
        list.hareketSil();
        // Answering yes hides the row and the balance returns to 40. The row stays committed with
        // SILME_ID 2, so a deletion only marks rows.
        QCOMPARE(dm().Q_Kasa_Hareket->recordCount(), 1);
        QCOMPARE(dm().Q_Kasa->field("BAKIYE").asFloat(), 40.0);
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE SILME_ID = 2 AND CIKAN = 15").toInt(), 1);
    }

    void registersAreNamedAndDeletedOnlyWithoutLiveMovements()
    {
        TL_Kasa list(dm(), *work, w->folder());
        // Both an empty name and a cancelled input must leave only the demo register.
        p->answerInput(QString(""), "Kasa");
        list.yeniHesap();
        p->answerInput(std::nullopt, "Kasa");
        list.yeniHesap();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA").toInt(), 1);
        p->answerInput(QString("BAR KASASI"), "Kasa");
        list.yeniHesap();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA WHERE KASA_ADI = 'BAR KASASI'").toInt(), 1);
        p->answerInput(QString("BAR"), "Kasa");
        // duzelt renames the current register, which is the one just added, KASA_ID 2.
        list.duzelt();
        QCOMPARE(committed("SELECT KASA_ADI FROM T_KASA WHERE KASA_ID = 2").toString(), QString("BAR"));
        // a register with a movement stays, a deleted one too (the log of deleted movements
        // still names it); one that never moved money goes
        acc::startMovement(dm(), acc::cashLedger(dm()), acc::CashIn);
        // Even a zero amount is saved as a movement and blocks the register's deletion.
        dm().Q_Kasa_Hareket->field("GIREN").setValue(0);  // zero is an amount
        acc::saveMovement(dm(), acc::cashLedger(dm()));
        p->expectMessage("hareket gören kasa silinemez!");
        list.sil();
        p->answerQuestion(true, "Hareket silinecek! Onaylıyor musunuz?");
        list.hareketSil();
        p->expectMessage("hareket gören kasa silinemez!");
        // Still refused after the movement is deleted, because the marked row remains.
        list.sil();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA").toInt(), 2);
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE KASA_ID = 2 AND SILME_ID = 2 "
                           "AND S_KULLANICI = 'admin' AND S_TARIH IS NOT NULL").toInt(), 1);
        // A register that never had a movement is deleted after its question.
        p->answerInput(QString("DEPO KASASI"), "Kasa");
        list.yeniHesap();
        QVERIFY(dm().Q_Kasa->locate("KASA_ADI", QString("DEPO KASASI")));
        p->answerQuestion(true, "Kasa başlığı silinecek! Onaylıyor musunuz?");
        list.sil();
        QCOMPARE(committed("SELECT COUNT(*) FROM T_KASA WHERE KASA_ADI = 'DEPO KASASI'").toInt(), 0);
    }

    void extractCoversTheDaysOrEverything()
    {
        const QDate today = QDate::currentDate();
        const QString day = today.toString(Qt::ISODate), next = today.addDays(1).toString(Qt::ISODate);
        // Rows three days ago, at today's first and last minute, at tomorrow's midnight and one
        // second later, each with GIREN 1.
        for (const QString& when : {today.addDays(-3).toString(Qt::ISODate) + " 10:00:00", day + " 00:00:00",
                                    day + " 23:59:00", next + " 00:00:00", next + " 00:00:01"})
            dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_KASA_HAREKET (KASA_ID, TARIH, GIREN, TURU_ID) "
                                                       "VALUES (1, '%1', 1, 3)").arg(when));
        // A deleted row at today's noon, which no extract may list.
        dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_KASA_HAREKET (KASA_ID, TARIH, GIREN, TURU_ID, SILME_ID) "
                                                   "VALUES (1, '%1 12:00:00', 1, 3, 2)").arg(day));
        dm().commitMain();
        dm().Q_Kasa->open();
        auto dates = [this] {
            QStringList out;
            ds::Dataset& q = (*work)[7];
            for (q.first(); !q.eof(); q.next())
                out << q.field("TARIH").asDateTime().toString("dd HH:mm:ss");
            return out;
        };
        auto at = [](const QDate& d, const char* t) { return d.toString("dd ") + QLatin1String(t); };
        // Today to today lists today's two rows and tomorrow's 00:00:00 but not 00:00:01. So the
        // end bound reaches the next midnight inclusive, and the deleted noon row is left out.
        acc::prepareExtract(dm(), *work, acc::cashLedger(dm()), true, today, today);
        QCOMPARE(dates(), (QStringList{at(today, "00:00:00"), at(today, "23:59:00"), at(today.addDays(1), "00:00:00")}));
        // The report prints over the register dataset.
        QCOMPARE(dm().Report.dt_Dataset1, dm().Q_Kasa);
        // Without a date range all five live rows come out, still without the deleted one.
        acc::prepareExtract(dm(), *work, acc::cashLedger(dm()), false, today, today);
        QCOMPARE(dates().size(), 5);
        QCOMPARE(dates().first(), at(today.addDays(-3), "10:00:00"));  // oldest first
        // the window reads its radio group: "Tümü" lists everything
        dm().T_Ayar->open();
        Tr_KasaExtre extre(dm(), *work);
        // The window takes its range choice from the radio group when prepare runs.
        extre.cxDBRadioGroup1->button(1)->click();
        extre.prepare();
        QCOMPARE(dates().size(), 5);
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            extre.show();
            QApplication::processEvents();
            extre.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/kasaextre.png");
        }
    }
};

QTEST_MAIN(TestCashRegister)
#include "tst_cashregister.moc"
