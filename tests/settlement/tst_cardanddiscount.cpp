// The card close and the discount: the operations on one workstation and with another working on
// the same check, the windows driven through their controls, and the panel's commands.
#include "data/retry.h"
#include "data/u_Degiskenler.h"
#include "platform/text/workstation.h"
#include "settlement/checkclose.h"
#include "settlement/discount.h"
#include "settlement/registration.h"
#include "settlement/u_F_Iskonto.h"
#include "settlement/u_F_Kart.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/u_L_Adisyon.h"
#include "windowtest.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "terminal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

#include <thread>

using namespace sv;
using settlement::DiscountKind;
using settlement::DiscountResult;

namespace {

struct Terminal : test::Terminal {
    // Every terminal starts with NAKIT_FIS_FT set to "False". An empty db gives a new workstation;
    // otherwise the terminal works on that main database, as the two-terminal tests use it.
    explicit Terminal(const QString& db = QString()) : test::Terminal(db, {{{"NAKIT_FIS_FT", "False"}}}) {}
    double lines(const char* column)
    {
        return scalar(QStringLiteral("SELECT SUM(%1) FROM T_STOK_HAREKET WHERE ADISYON_ID = %2 AND IPTAL_ID = 1")
                          .arg(QLatin1String(column)).arg(check())).toDouble();
    }
};

}  // namespace

class TestCardAndDiscount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // A card close books the check's amount on a POS account, as the part paid by card, and
    // frees the table; only POS accounts are offered.
    void cardCloseBooksOnThePosAccount()
    {
        Terminal t;
        // A CARI account is added so the list can be shown to leave it out.
        t.dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('ZİRAAT VADESİZ', 'CARI')");
        t.dm().commitMain();
        QCOMPARE(settlement::openPosAccountList(t.work), QStringList{"POS TERMİNALİ"});
        const int pos = settlement::posAccountByName(t.work, "POS TERMİNALİ");
        QVERIFY(pos > 0);
        t.add(6, "ÇAY");
        t.add(6, "ADANA KEBAP");
        const int check = t.check();
        // The due is the tea's 15 plus the kebab's 320, which is 335.
        const auto r = settlement::closeCheckByCard(t.dm(), t.work, pos);
        QCOMPARE(r.outcome, settlement::CashCloseResult::Outcome::Closed);
        const QString row = QStringLiteral("SELECT %1 FROM T_ADISYON WHERE ADISYON_ID = %2");
        // The card part goes to B_TUTAR, the cash part K_TUTAR stays NULL, and TAHSILAT_ID becomes
        // 2.
        QCOMPARE(t.scalar(row.arg("B_TUTAR").arg(check)).toDouble(), 335.0);
        QVERIFY(t.scalar(row.arg("K_TUTAR").arg(check)).isNull());
        QCOMPARE(t.scalar(row.arg("TAHSILAT_ID").arg(check)).toInt(), 2);
        // Count, integer sum and account id are packed into one string: exactly one bank movement
        // of 335, on the chosen POS account.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) || ':' || CAST(SUM(GIREN) AS INTEGER) || ':' || MIN(BANKA_ID) FROM T_BANKA_HAREKET "
                                         "WHERE ADISYON_ID = %1").arg(check)).toString(),
                 QStringLiteral("1:335:%1").arg(pos));
        // No cash movement is made, and table 6 is free again (ACIK_KAPALI 1).
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt(), 0);
        QCOMPARE(t.scalar("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 6").toInt(), 1);
    }

    // A card close after another terminal added a line books nothing; the cashier sees the new
    // due, and the next close books it.
    void cardCloseBooksWhatTheLinesSay()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        cashier.add(7, "ÇAY");
        settlement::openPosAccountList(cashier.work);
        const int pos = settlement::posAccountByName(cashier.work, "POS TERMİNALİ");
        // Added through the other terminal, so the cashier's screen still shows a due of 15.
        waiter.add(7, "FİNCAN ÇAY");
        auto r = settlement::closeCheckByCard(cashier.dm(), cashier.work, pos);
        // The due changed to 15 + 25 = 40. The result carries the new due, and nothing is booked.
        QCOMPARE(r.outcome, settlement::CashCloseResult::Outcome::DueChanged);
        QCOMPARE(r.amount, 40.0);
        QCOMPARE(cashier.scalar("SELECT COUNT(*) FROM T_BANKA_HAREKET").toInt(), 0);
        // The second close is made against the due now known, and it books the 40.
        r = settlement::closeCheckByCard(cashier.dm(), cashier.work, pos);
        QCOMPARE(r.outcome, settlement::CashCloseResult::Outcome::Closed);
        QCOMPARE(cashier.scalar("SELECT SUM(GIREN) FROM T_BANKA_HAREKET").toDouble(), 40.0);
    }

    void discounts_data()
    {
        QTest::addColumn<QString>("earlier");   // a discount given first ("" none)
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("net");
        // the check: 2 × 80 + 40 = 200 in valid lines, and a cancelled line of 15
        QTest::newRow("percent") << "" << "Yüzde" << "10" << 10.0 << 180.0;
        QTest::newRow("amount on 200") << "" << "Tutar" << "25" << 12.5 << 175.0;
        QTest::newRow("amount after 10 %") << "10" << "Tutar" << "20" << 10.0 << 180.0;
        QTest::newRow("zero removes it") << "10" << "Yüzde" << "0" << 0.0 << 200.0;
        QTest::newRow("typed with a comma") << "" << "Yüzde" << "12,5" << 12.5 << 175.0;
    }
    void discounts()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(double, percent);
        QFETCH(double, net);
        Terminal t;
        t.add(8, "ÇAY");
        // The tea becomes the cancelled line of 15, which must not take a discount.
        tables::cancelLine(t.dm());
        t.add(8, "ADANA KEBAP");
        // Only the valid kebab line is touched here, giving 2 × 80 = 160. The cancelled tea stays
        // at 15.
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET SATIS_FIYATI = 80, MIKTAR = 2 WHERE "
                                                     "ADISYON_ID = %1 AND IPTAL_ID = 1").arg(t.check()));
        t.dm().commitMain();
        t.add(8, "FİNCAN ÇAY");
        t.add(8, "FİNCAN ÇAY");  // grouped or not, 40 more
        // Both FİNCAN ÇAY adds, at 25, are brought to 20 each. That makes 40 whether the two adds
        // were grouped into one line or not.
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET SATIS_FIYATI = 20 WHERE ADISYON_ID = %1 "
                                                     "AND IPTAL_ID = 1 AND SATIS_FIYATI = 25").arg(t.check()));
        t.dm().commitMain();
        QCOMPARE(t.lines("TUTAR"), 200.0);
        if (!earlier.isEmpty())
            settlement::applyDiscount(t.dm(), earlier, DiscountKind::Percent);
        const auto r = settlement::applyDiscount(t.dm(), typed, settlement::discountKindOf(kind));
        QCOMPARE(r.outcome, DiscountResult::Outcome::Applied);
        QCOMPARE(r.percent, percent);
        QCOMPARE(t.lines("ARA_TUTAR"), net);
        // IS DISTINCT FROM also catches NULL, so after "zero removes it" every valid line must
        // hold 0, not NULL.
        QCOMPARE(t.scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 AND IPTAL_ID = 1 "
                                         "AND ISKONTO IS DISTINCT FROM %2").arg(t.check()).arg(percent)).toInt(), 0);
        QVERIFY(t.scalar(QStringLiteral("SELECT ISKONTO FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 AND IPTAL_ID = 2")
                             .arg(t.check())).isNull());  // the cancelled line keeps what it had
        // The panel's sum and the table's stored total both follow the net.
        QCOMPARE(t.dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), net);  // what the panel shows
        QCOMPARE(t.scalar("SELECT TUTAR FROM T_MASA WHERE MASA_ID = 8").toDouble(), net);
    }

    // Whole kuruş through the real close: 10 % off 12,35 on two checks books 22,22 in the
    // register (each check 11,11, what its receipt shows); a typed "Tutar" discount is exactly
    // what was typed even where each line rounds; a 12,5 % discount; the change beside 11,11.
    void kurusExactThroughTheClose()
    {
        Terminal t;
        settlement::openRegisterList(t.work);
        // Two checks at 12,35, each 10 % off: 11,115 per check, which the panel shows as 11,11.
        for (int masa : {11, 12}) {
            t.add(masa, "ÇAY");
            t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET SATIS_FIYATI = 12.35 "
                                                         "WHERE ADISYON_ID = %1").arg(t.check()));
            t.dm().commitMain();
            // Reopened after the direct price update, so the line dataset shows 12,35.
            t.dm().Q_Stok_Hareket->reopen();
            QCOMPARE(settlement::applyDiscount(t.dm(), "10", DiscountKind::Percent).outcome, DiscountResult::Outcome::Applied);
            QCOMPARE(t.dm().qry_Sum->field("T_ARA_TUTAR").displayText(), QString("11,11"));
            // Change from 20 is 20 − 11,11 = 8,89, worked out against the rounded due.
            QCOMPARE(settlement::changeFor("20", t.dm().qry_Sum->field("T_ARA_TUTAR").asFloat()), std::optional<double>(8.89));
            QCOMPARE(settlement::closeCheckInCash(t.dm(), t.work, 1).outcome, settlement::CashCloseResult::Outcome::Closed);
        }
        // 2 × 11,11 = 22,22. Summing the unrounded 11,115 twice would give 22,23.
        QCOMPARE(t.scalar("SELECT SUM(GIREN) FROM T_KASA_HAREKET").toDouble(), 22.22);
        QCOMPARE(t.scalar("SELECT SUM(ARA_TUTAR) FROM T_ADISYON").toDouble(), 22.22);

        // "Tutar" 10 over 12,35 and 7,65: the lines round to 6,18 and 3,83; the discount is 10,00
        t.add(13, "ÇAY");
        t.add(13, "ADANA KEBAP");
        // The line priced over 100 is the kebab (320), set to 12,35; the tea becomes 7,65; the
        // total is 20,00.
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET SATIS_FIYATI = IIF(SATIS_FIYATI > 100, 12.35, 7.65), "
                                                     "MIKTAR = 1 WHERE ADISYON_ID = %1").arg(t.check()));
        t.dm().commitMain();
        // "Tutar" 10 of 20 is 50 %. The lines, 6,175 and 3,825, round to 6,18 and 3,83, which add
        // to 10,01, yet the discount must total exactly 10,00.
        QCOMPARE(settlement::applyDiscount(t.dm(), "10", DiscountKind::Amount).outcome, DiscountResult::Outcome::Applied);
        QCOMPARE(t.lines("ISKONTO_TUTAR"), 10.0);
        QCOMPARE(t.lines("ARA_TUTAR"), 10.0);
        QCOMPARE(settlement::applyDiscount(t.dm(), "0,005", DiscountKind::Amount).outcome,
                 DiscountResult::Outcome::NotANumber);  // a fraction of a kuruş is refused
        // 12,5 % of 20,00
        QCOMPARE(settlement::applyDiscount(t.dm(), "12,5", DiscountKind::Percent).outcome, DiscountResult::Outcome::Applied);
        // The 12,5 % replaces the amount discount and is taken from the full 20,00: 2,50 off,
        // leaving 17,50.
        QCOMPARE(t.lines("ISKONTO_TUTAR"), 2.5);
        QCOMPARE(t.lines("ARA_TUTAR"), 17.5);
        // a three-way split of the due books exactly the due
        QCOMPARE(settlement::cardRemainder("5,83", 17.5), std::optional<QString>("11,67"));
        // 5,83 + 5,83 + 5,84 = 17,50, with 1 given for each of the other three members.
        const auto split = settlement::splitPayment({"5,83", "5,83", "5,84", 1, 1, 1});
        QVERIFY(split.payment);
        const int splitCheck = t.check();
        QCOMPARE(settlement::closeCheck(t.dm(), t.work, *split.payment).outcome, settlement::CashCloseResult::Outcome::Closed);
        // The check's cash, bank and dekont movements must add up to exactly the due.
        QCOMPARE(t.scalar(QStringLiteral("SELECT (SELECT SUM(GIREN) FROM T_KASA_HAREKET WHERE ADISYON_ID = %1) + "
                                         "(SELECT SUM(GIREN) FROM T_BANKA_HAREKET WHERE ADISYON_ID = %1) + "
                                         "(SELECT SUM(GIREN) FROM T_DEKONT_HAREKET WHERE ADISYON_ID = %1) FROM RDB$DATABASE")
                              .arg(splitCheck)).toDouble(), 17.5);
        // A doubled comma and a number mixing a comma with a dot are both refused, giving no
        // payment.
        QVERIFY(!settlement::splitPayment({"125,,5", "", "", 1, 1, {}}).payment);
        QVERIFY(!settlement::splitPayment({"1,250.50", "", "", 1, 1, {}}).payment);
    }

    void refusedDiscountsChangeNothing()
    {
        Terminal t;
        t.add(9, "ÇAY");
        struct Case { const char* typed; std::optional<DiscountKind> kind; DiscountResult::Outcome outcome; };
        // Empty text, no kind, and text that is not a number are each refused with their own
        // outcome.
        for (const Case& c : {Case{"", DiscountKind::Percent, DiscountResult::Outcome::NoValue},
                              Case{"10", std::nullopt, DiscountResult::Outcome::NoKind},
                              Case{"on", DiscountKind::Percent, DiscountResult::Outcome::NotANumber}}) {
            QCOMPARE(settlement::applyDiscount(t.dm(), QString::fromUtf8(c.typed), c.kind).outcome, c.outcome);
        }
        QCOMPARE(settlement::discountMessage(DiscountResult::Outcome::NoValue), QString("Lütfen değer giriniz!"));
        tables::cancelLine(t.dm());  // nothing left to discount as an amount
        // With the only line cancelled the due is 0, so an amount discount is refused with NoDue.
        // None of the refusals above wrote an ISKONTO on any line.
        QCOMPARE(settlement::applyDiscount(t.dm(), "5", DiscountKind::Amount).outcome, DiscountResult::Outcome::NoDue);
        QVERIFY(t.scalar("SELECT MAX(ISKONTO) FROM T_STOK_HAREKET").isNull());
    }

    // A line another workstation added meanwhile is discounted too: never half a check.
    void lineAddedElsewhereIsDiscountedToo()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        cashier.add(10, "ÇAY");
        waiter.add(10, "FİNCAN ÇAY");  // the cashier's screen has not seen it
        QCOMPARE(settlement::applyDiscount(cashier.dm(), "10", DiscountKind::Percent).outcome,
                 DiscountResult::Outcome::Applied);
        // 10 % of 15 + 25 is 4, so the waiter's line was discounted too, and the cashier's line
        // dataset now holds both lines.
        QCOMPARE(cashier.lines("ISKONTO_TUTAR"), 4.0);
        QCOMPARE(cashier.dm().Q_Stok_Hareket->recordCount(), 2);
        // and a check closed elsewhere takes no discount
        settlement::openRegisterList(waiter.work);
        // The waiter's table row is refreshed before that terminal closes the check.
        waiter.dm().Q_Masa->refreshCurrent();
        QCOMPARE(settlement::closeCheckInCash(waiter.dm(), waiter.work, 1).outcome,
                 settlement::CashCloseResult::Outcome::Closed);
        // Once the check is closed elsewhere, 50 % is refused as NotOpen and the stored 10 %
        // stays.
        QCOMPARE(settlement::applyDiscount(cashier.dm(), "50", DiscountKind::Percent).outcome,
                 DiscountResult::Outcome::NotOpen);
        QCOMPARE(cashier.scalar("SELECT MAX(ISKONTO) FROM T_STOK_HAREKET").toDouble(), 10.0);
    }

    // The waiter's workstation holds the check's row (storing on it this very moment): the
    // discount waits a moment and is made once the row is free; held longer, it is refused in
    // our words and nothing of it is stored.
    void discountWaitsOutALockThenTellsIt()
    {
        Terminal cashier;
        Terminal waiter(cashier.w.mainDb());
        cashier.add(10, "ÇAY");
        // A no-op update on the check's row. Left uncommitted in the waiter's transaction, it
        // holds the row.
        const QString hold = QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = ACIK_KAPALI WHERE ADISYON_ID = %1")
                                 .arg(cashier.check());
        waiter.dm().IBTransaction1.execute(hold);
        try {
            // Held for the whole wait, the discount gives up with a lock-conflict error carrying
            // data::lockConflictText() as its message.
            settlement::applyDiscount(cashier.dm(), "10", DiscountKind::Percent);
            QFAIL("a held check took a discount");
        } catch (const fb::Error& e) {
            QVERIFY(e.isLockConflict());
            QCOMPARE(e.message(), data::lockConflictText());
        }
        // Nothing of the refused discount reached the lines.
        QCOMPARE(cashier.lines("ISKONTO_TUTAR"), 0.0);
        // Rolling back releases the row the waiter held.
        waiter.dm().IBTransaction1.rollbackRetaining();

        // released while the cashier waits: a try that met the lock is made again
        const qint64 retriesBefore = data::lockRetries();
        waiter.dm().IBTransaction1.execute(hold);
        // the cashier's wait runs no events: the waiter lets go from a thread of its own
        std::thread release([&] {
            QThread::msleep(30);
            waiter.dm().IBTransaction1.rollbackRetaining();
        });
        const auto r = settlement::applyDiscount(cashier.dm(), "10", DiscountKind::Percent);
        // Joined before any check, because the thread uses waiter, and a std::thread still
        // joinable when destroyed calls std::terminate.
        release.join();
        QCOMPARE(r.outcome, DiscountResult::Outcome::Applied);
        QVERIFY(data::lockRetries() > retriesBefore);
        // The discount must be 10 % of whatever TUTAR the lines hold, within a thousandth, and
        // more than zero.
        QVERIFY(qAbs(cashier.lines("ISKONTO_TUTAR") - cashier.lines("TUTAR") / 10) < 0.001);
        QVERIFY(cashier.lines("ISKONTO_TUTAR") > 0);
    }

    // --- the windows

    void cardWindowOffersPosAccountsAndCloses()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        // A KART account and a second POS account. Only the POS ones are offered, with the
        // fixture's POS TERMİNALİ first.
        t.dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('KREDİ KARTI', 'KART')");
        t.dm().IBTransaction1.execute("INSERT INTO T_BANKA (BANKA_ADI, HESAP_TIPI) VALUES ('İKİNCİ POS', 'POS')");
        t.dm().commitMain();
        t.add(11, "ÇAY");
        const int check = t.check();
        TF_Kart f(t.dm(), t.work);
        QVERIFY(f.ready());
        QCOMPARE(f.windowTitle(), QString("Kart Tahsilat"));
        // The labels show the table's name and the tea's due in Turkish format.
        QCOMPARE(f.cxDBLabel3->text(), QString("MASA 11"));
        QCOMPARE(f.cxDBLabel1->text(), QString("15,00"));
        QStringList offered;
        for (int i = 0; i < f.c_Banka->count(); ++i)
            offered << f.c_Banka->itemText(i);
        QCOMPARE(offered, (QStringList{"POS TERMİNALİ", "İKİNCİ POS"}));
        // The first POS account is preselected. The second is chosen to show that the choice is
        // what gets booked.
        QCOMPARE(f.c_Banka->currentIndex(), 0);
        f.c_Banka->setCurrentIndex(1);
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            f.show();
            QApplication::processEvents();
            f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/kart.png");
        }
        // the box is the cash window's receipt setting
        QVERIFY(!f.cxDBCheckBox1->isChecked());
        // Ticking stores NAKIT_FIS_FT as "True" at once. It is ticked back so the close runs with
        // "False".
        f.cxDBCheckBox1->click();
        QCOMPARE(t.dm().ayar("NAKIT_FIS_FT"), QString("True"));
        f.cxDBCheckBox1->click();
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // The movement is on İKİNCİ POS, for the tea's 15.
        QCOMPARE(t.scalar(QStringLiteral("SELECT B.BANKA_ADI || ':' || CAST(H.GIREN AS INTEGER) FROM T_BANKA_HAREKET H "
                                         "JOIN T_BANKA B ON B.BANKA_ID = H.BANKA_ID WHERE H.ADISYON_ID = %1").arg(check)).toString(),
                 QStringLiteral("İKİNCİ POS:15"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void cardWindowRefusesToOpenWithoutAPosAccount()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        t.add(12, "ÇAY");
        // Every account becomes CARI, so no POS account is left.
        t.dm().IBTransaction1.execute("UPDATE T_BANKA SET HESAP_TIPI = 'CARI'");
        t.dm().commitMain();
        // Expected once while the window is being built, after which the window reports it is not
        // ready.
        p.expectMessage(TF_Kart::noPosAccountMessage());
        TF_Kart f(t.dm(), t.work);
        QVERIFY(!f.ready());
        QVERIFY2(p.ok(), qPrintable(p.report()));
        // Table 12 is still open (2): nothing was closed.
        QCOMPARE(t.scalar("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 12").toInt(), 2);
    }

    void discountWindowTypesSavesItsKindAndApplies()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        // With no stored kind, the radio group starts with none chosen.
        t.w.setAyar("ISKONTO_TURU", "");
        t.add(13, "ADANA KEBAP");
        // Two prompts are expected in this order: the first for the missing value, the second for
        // the missing kind.
        p.expectMessage("Lütfen değer giriniz!").expectMessage("Lütfen bir opsiyon seçiniz!");
        {
            TF_Iskonto f(t.dm());
            QCOMPARE(f.cxDBRadioGroup1->itemIndex(), -1);  // no stored kind: none chosen
            // 320,00 is the kebab's due.
            QCOMPARE(f.cxDBLabel1->text(), QString("320,00"));
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            // Keys 3 then 2 type "32".
            for (const char* key : {"btn_3", "btn_2"})
                QTest::mouseClick(f.findChild<QAbstractButton*>(QLatin1String(key)), Qt::LeftButton);
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            QCOMPARE(p.shown().size(), 2);
            QCOMPARE(p.shown()[0].text, QString("Lütfen değer giriniz!"));
            QCOMPARE(p.shown()[1].text, QString("Lütfen bir opsiyon seçiniz!"));
            QCOMPARE(p.shown()[1].title, QString("%..Value"));
            // Neither refused attempt stored a discount.
            QVERIFY(t.scalar("SELECT MAX(ISKONTO) FROM T_STOK_HAREKET").isNull());
            f.cxDBRadioGroup1->button(0)->click();  // "Tutar"
            if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
                f.show();
                QApplication::processEvents();
                f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/iskonto.png");
            }
            QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
            QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        QCOMPARE(t.lines("ISKONTO"), 10.0);  // 32 of 320
        // 320 − 32 = 288 on the panel.
        QCOMPARE(t.dm().qry_Sum->field("T_ARA_TUTAR").asFloat(), 288.0);
        // the saved kind is what the next workstation start shows
        fb::Connection c;
        // A separate connection to the settings database, showing the kind was stored there.
        c.open(t.w.folder() + "/DB_AYAR.GDB", test::credentials());
        fb::Transaction tr(c);
        QCOMPARE(tr.selectValue("SELECT ISKONTO_TURU FROM T_AYAR").toString(), QString("Tutar"));
        // A new window reads the stored kind back.
        TF_Iskonto again(t.dm());
        QCOMPARE(again.cxDBRadioGroup1->itemText(), QString("Tutar"));
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The panel's "Kart Tahsilat" and "İskonto" open their windows, each only with its right.
    void panelCommandsOpenTheWindows()
    {
        Terminal t;
        t.dm().Q_Kullanici->open();
        // User 1 is made current; PANEL_KART and PANEL_ISKONTO are this test's rights in
        // T_KULLANICI_HAREKET.
        QVERIFY(t.dm().Q_Kullanici->locate("KULLANICI_ID", 1));
        windowkit::CommandRegistry commands;
        settlement::registerCommands(commands);
        // The panel gets the registry the settlement commands were added to, so its buttons reach
        // them.
        TL_Adisyon panel(t.dm(), t.work, t.w.folder(), nullptr, &commands);
        panel.FormShow();
        // Clicked before the tea is added, so the tea goes onto table 14.
        QTest::mouseClick(panel.findChild<QAbstractButton*>("b_14"), Qt::LeftButton);
        t.add(14, "ÇAY");
        const int check = t.check();
        // Set up before the click, which blocks until the modal window closes. The callback types
        // 10, picks button 1 and confirms.
        test::whenModal<TF_Iskonto>([](TF_Iskonto* f) {
            f->edt_Value->setText("10");
            f->cxDBRadioGroup1->button(1)->click();
            QTest::mouseClick(f->btn_Tamam, Qt::LeftButton);
        });
        QTest::mouseClick(panel.findChild<QAbstractButton*>("btn_iskonto"), Qt::LeftButton);
        QCOMPARE(t.lines("ISKONTO"), 10.0);
        test::whenModal<TF_Kart>([](TF_Kart* f) { QTest::mouseClick(f->btn_Tamam, Qt::LeftButton); });
        QTest::mouseClick(panel.findChild<QAbstractButton*>("btn_Kart"), Qt::LeftButton);
        // Button 1 gave a percentage: 10 % off 15 leaves 13,5, which is booked on the card.
        QCOMPARE(t.scalar(QStringLiteral("SELECT B_TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toDouble(), 13.5);
        // without the right the command opens nothing
        QTest::mouseClick(panel.findChild<QAbstractButton*>("b_15"), Qt::LeftButton);
        t.add(15, "ÇAY");
        // Both rights are withdrawn, and the user's rights dataset is reopened so it reads them.
        t.dm().IBTransaction1.execute("UPDATE T_KULLANICI_HAREKET SET PANEL_KART = 'False', PANEL_ISKONTO = 'False'");
        t.dm().commitMain();
        t.dm().Q_KullaniciHareket->reopen();
        const windowkit::CommandContext context{t.dm(), t.work, t.w.folder(), &panel};
        // The commands are called straight from the registry with the panel's context. Without the
        // rights no window opens, so none waits to be answered.
        for (const char* name : {"btn_Kart", "btn_iskonto"})
            (*commands.find(windowkit::Surface::Panel, QLatin1String(name)))(context);
        // Still only the single bank movement from table 14, and no discount on table 15's tea.
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_BANKA_HAREKET").toInt(), 1);
        QVERIFY(t.lines("ISKONTO") == 0);
    }
};

QTEST_MAIN(TestCardAndDiscount)
#include "tst_cardanddiscount.moc"
