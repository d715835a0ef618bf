// The sub-check and the duplicate-check control: units set apart and paid, the main lines
// lowered in the same unit, discarding, and a table's surplus check deleted with its lines kept.
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "settlement/checkclose.h"
#include "settlement/registration.h"
#include "settlement/u_F_ParaUzeri.h"
#include "settlement/u_L_Adisyon_2.h"
#include "tables/duplicatechecks.h"
#include "tables/moveunits.h"
#include "tables/orderentry.h"
#include "tables/subcheck.h"
#include "windowtest.h"
#include "windowkit/u_F_Wait.h"
#include "terminal.h"

#include <QApplication>
#include <QTableView>
#include <QtTest>

using namespace sv;
using settlement::Payment;
using Outcome = settlement::CashCloseResult::Outcome;

namespace {

struct Terminal : test::Terminal {
    // The empty default database gives each terminal its own; passing another terminal's main
    // database puts both on one database, as the concurrency tests below do. The settings row sets
    // NAKIT_FIS_FT to "False" and the user to admin.
    explicit Terminal(const QString& db = QString()) : test::Terminal(db, {{{"NAKIT_FIS_FT", "False"}}, "admin", true}) {}
    // A line on the table; the check it went onto.
    int add(int masa, const char* product)
    {
        test::Terminal::add(masa, product);
        // The value is read after the line is added, so it is the id of whatever check the table
        // has open then.
        return check();
    }
    // Tea ×3 (15 each) and a kebab (320) on the table's check.
    int threeTeasAndAKebab(int masa)
    {
        const int check = add(masa, "ÇAY");
        // The tea is made into one line of quantity 3 in the database and committed before the
        // kebab goes on, so only the tea line is touched. The check totals 3 × 15 + 320 = 365.
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = 3 WHERE ADISYON_ID = %1").arg(check));
        dm().commitMain();
        add(masa, "ADANA KEBAP");
        return check;
    }
    QString line(int check, const char* product)
    {
        // Packs each line as "quantity:DEGISEN_KAYIT_ID:PARCA_ADISYON_MIKTAR", with 0 and -1
        // standing for nulls. For example, "1:1:-1" is one unit left, DEGISEN_KAYIT_ID 1 and no
        // part amount. It expects a single line of the product on the check.
        return scalar(QStringLiteral("SELECT CAST(MIKTAR AS INTEGER) || ':' || COALESCE(DEGISEN_KAYIT_ID, 0) || ':' || "
                                     "COALESCE(CAST(PARCA_ADISYON_MIKTAR AS INTEGER), -1) FROM T_STOK_HAREKET "
                                     "WHERE ADISYON_ID = %1 AND STOK_ADI = '%2'").arg(check).arg(QString::fromUtf8(product)))
            .toString();
    }
    // Puts the product's line current in Q_Stok_Hareket, then takes one unit per call. Every call
    // must report Moved.
    void choose(tables::MoveUnitsGrids& units, const char* product, int times)
    {
        QVERIFY(dm().Q_Stok_Hareket->locate("STOK_ADI", QString::fromUtf8(product)));
        for (int i = 0; i < times; ++i)
            QCOMPARE(units.takeUnit(), tables::MoveUnitsGrids::Step::Moved);
    }
};

}  // namespace

class TestSubCheck : public QObject {
    Q_OBJECT

private slots:
    // With the Turkish locale, amounts read as "15,00TL", as the window test compares.
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void twoOfThreeUnitsPaidInCash()
    {
        Terminal t;
        // Table 3 holds teas 45 and kebab 320, for a total of 365.
        const int main = t.threeTeasAndAKebab(3);
        tables::SubCheck sub(t.dm());
        QVERIFY2(sub.isOpen(), qPrintable(sub.preparationError()));
        tables::MoveUnitsGrids units(t.dm());
        t.choose(units, "ÇAY", 2);
        // Two teas taken make the sub-check's subtotal 2 × 15 = 30.
        QCOMPARE(t.dm().qry_Sum_2->field("T_ARA_TUTAR").asFloat(), 30.0);
        // nobody else sees the sub-check before it is paid
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE TURU_ID = 2").toInt(), 0);
        // The cash register list must be open before a cash payment to register 1.
        settlement::openRegisterList(t.work);
        const auto r = settlement::paySubCheck(t.dm(), t.work, sub, Payment::inCash(1));
        QCOMPARE(r.outcome, Outcome::Closed);
        QVERIFY(!sub.isOpen());
        const int subId = sub.subCheckId();
        // "2:1:30:3" means a sub-check type, ACIK_KAPALI 1, total 30, and still tied to table 3.
        QCOMPARE(t.scalar(QStringLiteral("SELECT TURU_ID || ':' || ACIK_KAPALI || ':' || CAST(K_TUTAR AS INTEGER) || ':' || "
                                         "COALESCE(MASA_ID, 0) FROM T_ADISYON WHERE ADISYON_ID = %1").arg(subId)).toString(),
                 QString("2:1:30:3"));
        QCOMPARE(t.scalar(QStringLiteral("SELECT CAST(GIREN AS INTEGER) || ':' || ISLEM_TIPI FROM T_KASA_HAREKET "
                                         "WHERE ADISYON_ID = %1").arg(subId)).toString(),
                 QString("30:ALT-ADISYON"));
        // The main tea line drops to 3 − 2 = 1 and gets DEGISEN_KAYIT_ID 1. The kebab is
        // untouched.
        QCOMPARE(t.line(main, "ÇAY"), QString("1:1:-1"));
        QCOMPARE(t.line(main, "ADANA KEBAP"), QString("1:0:-1"));
        // The table's total drops from 365 to 335, and ACIK_KAPALI stays 2.
        QCOMPARE(t.scalar("SELECT CAST(TUTAR AS INTEGER) || ':' || ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 3").toString(),
                 QString("335:2"));  // lowered by 30, still occupied
        // After payment the work-mode flags read KayitModu 0 and HareketModu 1.
        QCOMPARE(t.dm().flags.KayitModu, 0);
        QCOMPARE(t.dm().flags.HareketModu, 1);
    }

    void allUnitsPaidLeaveTheTableOccupiedAtZero()
    {
        Terminal t;
        const int main = t.threeTeasAndAKebab(4);
        tables::SubCheck sub(t.dm());
        tables::MoveUnitsGrids units(t.dm());
        t.choose(units, "ÇAY", 3);
        t.choose(units, "ADANA KEBAP", 1);
        // Once all four units are taken, another take reports AllChosen instead of Moved.
        QCOMPARE(units.takeUnit(), tables::MoveUnitsGrids::Step::AllChosen);
        // A card payment needs the POS account list open, as cash needs the register list.
        openPos(t);
        QCOMPARE(settlement::paySubCheck(t.dm(), t.work, sub, Payment::byCard(1)).outcome, Outcome::Closed);
        // The tea line stays on the main check at quantity 0 rather than being deleted.
        QCOMPARE(t.line(main, "ÇAY"), QString("0:1:-1"));
        // The emptied main check is not closed: ACIK_KAPALI remains 2.
        QCOMPARE(t.scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(main)).toInt(), 2);
        QCOMPARE(t.scalar("SELECT CAST(COALESCE(TUTAR, 0) AS INTEGER) || ':' || ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 4").toString(),
                 QString("0:2"));
        // The whole 365 is booked to the bank as one ALT-ADISYON movement.
        QCOMPARE(t.scalar(QStringLiteral("SELECT CAST(GIREN AS INTEGER) FROM T_BANKA_HAREKET WHERE ISLEM_TIPI = 'ALT-ADISYON'")).toInt(), 365);
    }

    // Discarding leaves nothing; a failure inside the payment books nothing and keeps the
    // sub-check to try again.
    void discardAndFailureLeaveNothing()
    {
        Terminal t;
        const int main = t.threeTeasAndAKebab(5);
        {
            tables::SubCheck sub(t.dm());
            tables::MoveUnitsGrids units(t.dm());
            t.choose(units, "ÇAY", 2);
            // Cancelling happens inside the block, so the sub-check and its grids are destroyed
            // before the checks that follow.
            sub.cancel();
        }
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE TURU_ID = 2").toInt(), 0);
        QCOMPARE(t.line(main, "ÇAY"), QString("3:0:-1"));
        // The cleared part amount is null in the open dataset too, not only in the database.
        QCOMPARE(t.dm().Q_Stok_Hareket->field("PARCA_ADISYON_MIKTAR").isNull(), true);

        // A second terminal on the same database holds the table row in its own transaction.
        Terminal other(t.w.mainDb());
        tables::SubCheck sub(t.dm());
        tables::MoveUnitsGrids units(t.dm());
        t.choose(units, "ÇAY", 1);
        settlement::openRegisterList(t.work);
        // the table's row held elsewhere: lowering the main check's total cannot be stored
        other.dm().IBTransaction1.execute("UPDATE T_MASA SET ACILIS_TARIHI = ACILIS_TARIHI WHERE MASA_ID = 5");
        // The failure escapes as fb::Error from paySubCheck.
        QVERIFY_THROWS_EXCEPTION(fb::Error, settlement::paySubCheck(t.dm(), t.work, sub, Payment::inCash(1)));
        other.dm().IBTransaction1.rollback();
        QVERIFY(sub.isOpen());
        // Neither a cash movement nor a sub-check row survives the failed try.
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 0);
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE TURU_ID = 2").toInt(), 0);
        // the same sub-check is paid on the second try
        QCOMPARE(settlement::paySubCheck(t.dm(), t.work, sub, Payment::inCash(1)).outcome, Outcome::Closed);
        // The main tea line drops from 3 to 2.
        QCOMPARE(t.line(main, "ÇAY"), QString("2:1:-1"));
        // Only one cash movement of 15 exists, so the failed try left no double booking.
        QCOMPARE(t.scalar("SELECT CAST(SUM(GIREN) AS INTEGER) FROM T_KASA_HAREKET").toInt(), 15);
    }

    // Two checks opened on one free table (two workstations at the same moment): deleting the
    // surplus one keeps all its lines billable on the check that stays.
    void surplusCheckDeletedWithItsLinesKept()
    {
        Terminal a;
        Terminal b(a.w.mainDb());
        const int kept = a.add(6, "ÇAY");
        // The second workstation writes the surplus check straight into the database, as a race
        // between two openings would.
        b.dm().IBTransaction1.execute("INSERT INTO T_ADISYON (MASA_ID, TURU_ID, TARIH) VALUES (6, 1, LOCALTIMESTAMP)");
        // This relies on the just-inserted check having the highest ADISYON_ID.
        const int surplus = b.dm().IBTransaction1.selectValue("SELECT MAX(ADISYON_ID) FROM T_ADISYON").toInt();
        b.dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID) SELECT %1, STOK_ID "
                                                     "FROM T_STOK WHERE STOK_ADI = 'ADANA KEBAP'").arg(surplus));
        // The commit makes the surplus check and its kebab visible to the first terminal's reads.
        b.dm().commitMain();
        a.dm().Q_Masa->refreshCurrent();
        tables::openDuplicateChecks(a.dm());
        // Q_MasaControl lists both open checks of table 6.
        QCOMPARE(a.dm().Q_MasaControl->recordCount(), 2);
        QCOMPARE(tables::deleteDuplicateCheck(a.dm(), a.work, surplus), tables::DuplicateOutcome::Deleted);
        QCOMPARE(a.scalar("SELECT COUNT(*) FROM T_ADISYON WHERE MASA_ID = 6 AND ACIK_KAPALI = 2").toInt(), 1);
        // The kebab line moves onto the kept check, ordered after the tea by SN.
        QCOMPARE(a.scalar(QStringLiteral("SELECT LIST(STOK_ADI) FROM (SELECT STOK_ADI FROM T_STOK_HAREKET "
                                         "WHERE ADISYON_ID = %1 ORDER BY SN)").arg(kept)).toString(),
                 QString("ÇAY,ADANA KEBAP"));
        // The table total is tea 15 plus kebab 320, which is 335.
        QCOMPARE(a.scalar("SELECT CAST(TUTAR AS INTEGER) FROM T_MASA WHERE MASA_ID = 6").toInt(), 335);
        QCOMPARE(a.dm().Q_MasaControl->recordCount(), 1);
        // the last check stays; one deleted elsewhere is not deleted twice
        QCOMPARE(tables::deleteDuplicateCheck(a.dm(), a.work, kept), tables::DuplicateOutcome::LastCheck);
        QCOMPARE(tables::deleteDuplicateCheck(a.dm(), a.work, surplus), tables::DuplicateOutcome::Gone);
        // products can be added again
        a.add(6, "ÇAY");
        // The sum is 3, being the first tea, the moved kebab and the new tea.
        QCOMPARE(a.scalar(QStringLiteral("SELECT CAST(SUM(MIKTAR) AS INTEGER) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1")
                              .arg(kept)).toInt(), 3);
    }

    void windowPaysByCashUnderItsRight()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const int main = t.threeTeasAndAKebab(7);
        // Revoking PANEL_KART for user 1 is committed, and Q_KullaniciHareket is reopened so the
        // window reads the new right. This is why the card button is disabled.
        t.dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET PANEL_KART = 'False' WHERE KULLANICI_ID = 1");
        t.dm().commitMain();
        t.dm().Q_KullaniciHareket->reopen();
        // The wait window exists before the sub-check window, so its caption can be read after
        // payment.
        TF_Wait wait;  // the program's wait window
        tables::SubCheck sub(t.dm());
        TL_Adisyon_2 window(t.dm(), t.work, sub);
        QVERIFY(window.btn_Nakit->isEnabled());
        QVERIFY(!window.btn_Kart->isEnabled());
        QVERIFY(t.dm().Q_Stok_Hareket->locate("STOK_ADI", "ÇAY"));
        // A click on the tea row moves one unit, leaving one line in Q_Stok_Hareket_2 and a part
        // amount of 1 on the main line.
        window.DBGrid2Click(t.dm().Q_Stok_Hareket->currentRow());
        QCOMPARE(t.dm().Q_Stok_Hareket_2->recordCount(), 1);
        QCOMPARE(t.dm().Q_Stok_Hareket->field("PARCA_ADISYON_MIKTAR").asFloat(), 1.0);  // "CIKAN" shows it
        QCOMPARE(window.DBGrid2->view()->model()->index(t.dm().Q_Stok_Hareket->currentRow(), t.dm().Q_Stok_Hareket->fieldIndex("PARCA_ADISYON_MIKTAR")).data().toString(), QString("1"));
        QCOMPARE(window.cxDBLabel3->text(), QString("15,00TL"));
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            window.resize(1000, 600);
            window.show();
            QApplication::processEvents();
            window.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/kismiadisyon.png");
            window.hide();
        }
        // The handler is registered before the click that opens the change window modally. It
        // checks the 15,00TL amount and confirms.
        test::whenModal<TF_ParaUzeri>([](TF_ParaUzeri* f) {
            QCOMPARE(f->cxDBLabel1->text(), QString("15,00TL"));
            QTest::mouseClick(f->btn_Tamam, Qt::LeftButton);
        });
        QTest::mouseClick(window.btn_Nakit, Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The caption is still readable after the wait window has been hidden.
        QCOMPARE(wait.caption(), QString("Kısmı adisyon oluşturuluyor..."));  // shown while it was paid and taken off
        QVERIFY(!wait.isVisible());
        QCOMPARE(t.line(main, "ÇAY"), QString("2:1:-1"));
        // closing unpaid asks, and No keeps the units chosen
        tables::SubCheck again(t.dm());
        TL_Adisyon_2 second(t.dm(), t.work, again);
        QVERIFY(t.dm().Q_Stok_Hareket->locate("STOK_ADI", "ÇAY"));
        second.DBGrid2Click(t.dm().Q_Stok_Hareket->currentRow());
        second.show();
        // Answers are used in order: the first close gets No, the second gets Yes.
        p.answerQuestion(false, TL_Adisyon_2::discardQuestion()).answerQuestion(true, TL_Adisyon_2::discardQuestion());
        second.close();
        // After No, the window stays and the sub-check stays open.
        QVERIFY(second.isVisible() && again.isOpen());
        second.close();
        QVERIFY(!again.isOpen());
        for (const auto& shown : p.shown())  // asked with the stop icon
            QCOMPARE(int(shown.icon), int(ui::MessageIcon::Critical));
        // Discarding the second sub-check leaves the main tea line as the first payment left it.
        QCOMPARE(t.line(main, "ÇAY"), QString("2:1:-1"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

private:
    static void openPos(Terminal& t) { settlement::openPosAccountList(t.work); }
};

QTEST_MAIN(TestSubCheck)
#include "tst_subcheck.moc"
