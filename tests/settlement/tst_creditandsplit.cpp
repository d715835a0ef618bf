// The sale on credit and the split payment: the closes on one workstation and with another on
// the same check, and their windows driven through their controls.
#include "data/u_Degiskenler.h"
#include "platform/report/printing.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "settlement/checkclose.h"
#include "settlement/u_F_Kismi_Tahsilat.h"
#include "settlement/u_F_Veresiye.h"
#include "tables/orderentry.h"
#include "terminal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace sv;
using settlement::Payment;
using Outcome = settlement::CashCloseResult::Outcome;

namespace {

struct Terminal : test::Terminal {
    // Two workstations share one database when the second is built from the first's mainDb(), as
    // in failedCheckUpdateBooksNothing; the default empty path leaves the choice to
    // test::Terminal.
    explicit Terminal(const QString& db = QString())
        : test::Terminal(db, {{{"NAKIT_FIS_FT", "False"}, {"VERESIYE_FIS_FT", "False"}}, "admin", true})
    {
    }
    // A customer of the demo restaurant, made here.
    int customer(const char* name)
    {
        // The name is pasted into the SQL and used again to find the row. Each name must therefore
        // be unique within a test and must hold no quote. The insert is committed before the ID is
        // read back.
        dm().IBTransaction1.execute(QStringLiteral("INSERT INTO T_CARI (CARI_KODU, CARI_ADI) VALUES ('C-%1', '%1')")
                                        .arg(QString::fromUtf8(name)));
        dm().commitMain();
        return scalar(QStringLiteral("SELECT CARI_ID FROM T_CARI WHERE CARI_ADI = '%1'").arg(QString::fromUtf8(name))).toInt();
    }
    // 62,50 due: a tea and a kebab at 47,50 after its discount.
    void due6250(int masa)
    {
        add(masa, "ADANA KEBAP");
        add(masa, "ÇAY");
        // ISKONTO works as a percent here: 85.15625% off the kebab's 320 leaves 47,50, and the
        // tea's 15 brings the due to 62,50.
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET ISKONTO = 85.15625 "
                                                   "WHERE ADISYON_ID = %1 AND STOK_ADI = 'ADANA KEBAP'").arg(check()));
        dm().commitMain();
        // The discount is written by SQL, outside the datasets, so qry_Sum is read again before
        // anything uses the due.
        dm().qry_Sum->reopen();
    }
    // Reads one column expression of a check as text, so several fields joined with ':' can be
    // compared in one string.
    QString row(const char* columns, int adisyonId)
    {
        return scalar(QStringLiteral("SELECT %1 FROM T_ADISYON WHERE ADISYON_ID = %2")
                          .arg(QLatin1String(columns)).arg(adisyonId)).toString();
    }
    double sum(const char* table, int adisyonId)
    {
        // Returns -1 when the check has no row in the table. This keeps "no movement" apart from a
        // movement of 0: the "cash equal to the due" row expects a bank sum of 0, not -1.
        return scalar(QStringLiteral("SELECT COALESCE(SUM(GIREN), -1) FROM %1 WHERE ADISYON_ID = %2")
                          .arg(QLatin1String(table)).arg(adisyonId)).toDouble();
    }
};

}  // namespace

class TestCreditAndSplit : public QObject {
    Q_OBJECT

private slots:
    // Sets the Turkish locale, so amounts are typed and shown with a decimal comma, as in "12,5"
    // and "62,50".
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void creditSaleChargesTheCustomer()
    {
        Terminal t;
        const int cari = t.customer("AHMET YILMAZ");
        t.add(5, "ADANA KEBAP");
        const int check = t.check();
        // Gives the check a receipt number so that the account movement's FIS_NO can be compared
        // below.
        t.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET FIS_NO = 'F-17' WHERE ADISYON_ID = %1").arg(check));
        t.dm().commitMain();
        QCOMPARE(settlement::closeCheck(t.dm(), t.work, Payment::onAccount(cari)).outcome, Outcome::Closed);
        // Expects the 320 kebab on V_TUTAR, TAHSILAT_ID 4, the chosen customer, the check closed
        // (1) and no cash amount.
        QCOMPARE(t.scalar(QStringLiteral("SELECT CAST(V_TUTAR AS NUMERIC(12,2)) || ':' || TAHSILAT_ID || ':' || CARI_ID || ':' || ACIK_KAPALI || ':' || "
                                         "COALESCE(K_TUTAR, 'null') FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toString(),
                 QStringLiteral("320.00:4:%1:1:null").arg(cari));
        // The customer's movement carries the check's amount and its receipt number F-17.
        QCOMPARE(t.scalar(QStringLiteral("SELECT TURU || ':' || CAST(GIREN AS NUMERIC(12,2)) || ':' || TURU_ID || ':' || ISLEM_TIPI || ':' || FIS_NO || ':' || "
                                         "CARI_ID FROM T_DEKONT_HAREKET WHERE ADISYON_ID = %1").arg(check)).toString(),
                 QStringLiteral("Adisyon:320.00:1:ADISYON:F-17:%1").arg(cari));
        QCOMPARE(t.scalar(QStringLiteral("SELECT BORC FROM T_CARI WHERE CARI_ID = %1").arg(cari)).toDouble(), 320.0);
        // A credit sale books nothing to the register or the bank.
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_KASA_HAREKET").toInt() + t.scalar("SELECT COUNT(*) FROM T_BANKA_HAREKET").toInt(), 0);
        QCOMPARE(t.scalar("SELECT ACIK_KAPALI FROM T_MASA WHERE MASA_ID = 5").toInt(), 1);
    }

    void splitPayments_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("credit");
        // In stored, "-" marks a NULL column, as the query in splitPayments renders it.
        QTest::addColumn<QString>("stored");  // K_TUTAR:B_TUTAR:V_TUTAR
        QTest::addColumn<double>("kasa");     // -1: no movement
        QTest::addColumn<double>("banka");
        QTest::addColumn<double>("dekont");
        // The parts of each row add up to the due of 62,50 except in the last row. There, 50 +
        // 12,5 + 20 = 82,5 still closes, and every part is stored and booked.
        QTest::newRow("cash and card") << "50" << "12,5" << "" << "50.00:12.50:-" << 50.0 << 12.5 << -1.0;
        QTest::newRow("cash equal to the due") << "62,5" << "0" << "" << "62.50:0.00:-" << 62.5 << 0.0 << -1.0;
        // Empty cash and card leave K_TUTAR and B_TUTAR NULL and book nothing to the register or
        // the bank.
        QTest::newRow("only the customer") << "" << "" << "62,50" << "-:-:62.50" << -1.0 << -1.0 << 62.5;
        QTest::newRow("more than the due") << "50" << "12,5" << "20" << "50.00:12.50:20.00" << 50.0 << 12.5 << 20.0;
    }
    void splitPayments()
    {
        QFETCH(QString, cash);
        QFETCH(QString, card);
        QFETCH(QString, credit);
        QFETCH(QString, stored);
        QFETCH(double, kasa);
        QFETCH(double, banka);
        QFETCH(double, dekont);
        Terminal t;
        const int cari = t.customer("AYŞE KAYA");
        t.due6250(6);
        const int check = t.check();
        // Parses the typed texts into a payment. request.payment is empty when the entry is
        // refused, as refusedSplitsWriteNothing shows.
        const auto request = settlement::splitPayment({cash, card, credit, 1, 1, cari});
        QVERIFY(request.payment);
        QCOMPARE(settlement::closeCheck(t.dm(), t.work, *request.payment).outcome, Outcome::Closed);
        QCOMPARE(t.scalar(QStringLiteral("SELECT COALESCE(CAST(CAST(K_TUTAR AS NUMERIC(12,2)) AS VARCHAR(20)), '-') || ':' || "
                                         "COALESCE(CAST(CAST(B_TUTAR AS NUMERIC(12,2)) AS VARCHAR(20)), '-') || ':' || COALESCE(CAST(CAST(V_TUTAR AS NUMERIC(12,2)) AS VARCHAR(20)), '-') "
                                         "FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).toString(),
                 stored);
        // Whatever the parts, the check is stored with TAHSILAT_ID 3, and its ARA_TUTAR stays at
        // the due of 62,50.
        QCOMPARE(t.row("TAHSILAT_ID || ':' || CAST(ARA_TUTAR AS NUMERIC(12,2))", check), QString("3:62.50"));
        QCOMPARE(t.sum("T_KASA_HAREKET", check), kasa);
        QCOMPARE(t.sum("T_BANKA_HAREKET", check), banka);
        QCOMPARE(t.sum("T_DEKONT_HAREKET", check), dekont);
    }

    void refusedSplitsWriteNothing()
    {
        struct Case { const char *cash, *card, *credit; bool customer; const char* refusal; };
        // Each case is refused with its own message and no payment: a blank form, a credit part
        // with no customer chosen, and text that is not a number.
        for (const Case& c : {Case{"", "", "", true, "En az bir alan girilmediir"},
                              Case{"", "", "10", false, "Cari Seçiniz!"},
                              Case{"on", "", "", true, "'on' geçerli bir sayı değil"}}) {
            const auto r = settlement::splitPayment({QString::fromUtf8(c.cash), QString::fromUtf8(c.card),
                                                     QString::fromUtf8(c.credit), 1, 1,
                                                     c.customer ? QVariant(1) : QVariant()});
            QVERIFY(!r.payment);
            QCOMPARE(r.refusal, QString::fromUtf8(c.refusal));
        }
        // the card part suggested from the cash part is never negative
        QCOMPARE(settlement::cardRemainder("50", 62.5), std::optional<QString>("12,5"));
        // Cash of 70 on a due of 62,50 suggests an empty card part rather than -7,5. Empty cash
        // also suggests an empty part. Text that is not a number gives no suggestion at all.
        QCOMPARE(settlement::cardRemainder("70", 62.5), std::optional<QString>(""));
        QCOMPARE(settlement::cardRemainder("", 62.5), std::optional<QString>(""));
        QCOMPARE(settlement::cardRemainder("x", 62.5), std::optional<QString>());
        // and a negative part typed by hand is refused before anything is written
        Terminal t;
        t.due6250(7);
        // splitPayment itself lets the negative card part through, so payment is set; the refusal
        // comes from closeCheck.
        const auto r = settlement::splitPayment({"70", "-7,5", "", 1, 1, QVariant()});
        QCOMPARE(settlement::closeCheck(t.dm(), t.work, *r.payment).outcome, Outcome::NegativePart);
        // The check stays open (2), and no bank movement exists.
        QCOMPARE(t.row("ACIK_KAPALI", t.check()), QString("2"));
        QCOMPARE(t.scalar("SELECT COUNT(*) FROM T_BANKA_HAREKET").toInt(), 0);
    }

    // The check's update and the movements are one unit: when the check cannot be written,
    // no part is booked.
    void failedCheckUpdateBooksNothing()
    {
        Terminal cashier;
        // A second workstation on the same database. It holds a lock on the check and later adds a
        // line without the cashier knowing.
        Terminal other(cashier.w.mainDb());
        cashier.due6250(8);
        const int check = cashier.check();
        // The other workstation updates the check row and leaves its transaction open, so the
        // cashier's own update of that row fails with fb::Error.
        other.dm().IBTransaction1.execute(QStringLiteral("UPDATE T_ADISYON SET ACIKLAMA = 'x' WHERE ADISYON_ID = %1").arg(check));
        const auto r = settlement::splitPayment({"50", "12,5", "", 1, 1, QVariant()});
        QVERIFY_THROWS_EXCEPTION(fb::Error, settlement::closeCheck(cashier.dm(), cashier.work, *r.payment));
        // Rolling back releases the row before the checks below.
        other.dm().IBTransaction1.rollback();
        // Each sum is -1 when there is no movement, so -2 means neither the register nor the bank
        // got a row.
        QCOMPARE(cashier.sum("T_KASA_HAREKET", check) + cashier.sum("T_BANKA_HAREKET", check), -2.0);
        QCOMPARE(cashier.row("ACIK_KAPALI", check), QString("2"));
        // a line added by another workstation: the split books nothing, the cashier sees the new due
        other.add(8, "ÇAY");
        // The same payment, built for 62,50, no longer matches the due after the other
        // workstation's tea, so closeCheck refuses with DueChanged.
        QCOMPARE(settlement::closeCheck(cashier.dm(), cashier.work, *r.payment).outcome, Outcome::DueChanged);
        QCOMPARE(cashier.sum("T_KASA_HAREKET", check), -1.0);
    }

    // --- the windows

    void creditSaleWindowPicksPrintsAndCloses()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        // Captures print jobs instead of printing. The sink is local, so the default sink is reset
        // to nullptr before the test leaves its scope.
        report::CapturePrintSink sink({"KASA", "VERESIYE"});
        report::setDefaultPrintSink(&sink);
        QDir().mkpath(t.w.folder() + "/rapor");
        // Puts the credit receipt template into the workstation's rapor folder and points YAZICI_4
        // at the VERESIYE printer, which the first job is checked to use.
        QVERIFY(QFile::copy(SV_TEMPLATES "/veresiyefisi.xml", t.w.folder() + "/rapor/veresiyefisi.xml"));
        t.w.setAyar("YAZICI_4", "VERESIYE");
        const int cari = t.customer("MEHMET DEMİR");
        t.add(9, "ÇAY");
        const int check = t.check();
        int picks = 0;
        // A lambda stands in for the picker; it counts its calls and returns the customer made
        // above.
        TF_Veresiye f(t.dm(), t.work, [&]() -> std::optional<windowkit::PickedCustomer> {
            ++picks;
            return windowkit::PickedCustomer{cari, "MEHMET DEMİR"};
        });
        QCOMPARE(f.windowTitle(), QString("Veresiye Satış"));
        QCOMPARE(f.cxDBLabel3->text(), QString("MASA 9"));
        // Pressing Tamam before a customer is picked must show this message and leave the check
        // open.
        p.expectMessage("Cari Seçiniz!");
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(t.row("ACIK_KAPALI", check), QString("2"));
        QTest::mouseClick(f.btn_CariSec, Qt::LeftButton);
        QCOMPARE(picks, 1);
        QCOMPARE(f.c_CariAdi->text(), QString("MEHMET DEMİR"));
        // Picking only fills the window; CARI_ID is written when Tamam closes the check.
        QVERIFY(t.scalar(QStringLiteral("SELECT CARI_ID FROM T_ADISYON WHERE ADISYON_ID = %1").arg(check)).isNull());
        // Ticking the check box and typing 2 into the text edit lead to the two print jobs counted
        // below.
        f.cxDBCheckBox1->click();
        f.cxDBTextEdit1->setFocus();
        f.cxDBTextEdit1->selectAll();
        QTest::keyClicks(f.cxDBTextEdit1, "2");
        f.btn_Tamam->setFocus();
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(t.row("TAHSILAT_ID || ':' || CARI_ID", check), QStringLiteral("4:%1").arg(cari));
        QCOMPARE(int(sink.jobs.size()), 2);  // two copies
        QCOMPARE(sink.jobs[0].printer, QString("VERESIYE"));
        report::setDefaultPrintSink(nullptr);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    void splitWindowFillsTheCardPartAndCloses()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        t.due6250(10);
        const int check = t.check();
        TF_Kismi_Tahsilat f(t.dm(), t.work, [] { return std::optional<windowkit::PickedCustomer>(); });
        QVERIFY(f.ready());
        QCOMPARE(f.cxDBLabel1->text(), QString("62,50"));
        QCOMPARE(f.c_Banka->currentText(), QString("POS TERMİNALİ"));
        // The keypad starts on the cash entry, so the first key presses type the cash part.
        QCOMPARE(f.keypadTarget(), f.edt_Nakit);
        auto key = [&](const char* name) { QTest::mouseClick(f.findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton); };
        key("btn_7");
        key("btn_0");
        QCOMPARE(f.edt_Kart->text(), QString());  // 70 on 62,50: no card part
        // btn_Sil empties the whole cash entry, not only its last digit.
        key("btn_Sil");
        QCOMPARE(f.edt_Nakit->text(), QString());
        key("btn_5");
        key("btn_0");
        // 50 on a due of 62,50 fills the card part with the remaining 12,5.
        QCOMPARE(f.edt_Kart->text(), QString("12,5"));
        // the customer entry takes the keys once touched; "SİL" clears it only
        QTest::mouseClick(f.edt_Cari, Qt::LeftButton);
        key("btn_3");
        QCOMPARE(f.edt_Cari->text(), QString("3"));
        // A credit part of 3 with no customer picked is refused with this message, and the window
        // stays open.
        p.expectMessage("Cari Seçiniz!");
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        // With the keypad on the customer entry, btn_Sil clears only that entry. Cash keeps 50 and
        // card keeps 12,5, so the next Tamam books just those two.
        key("btn_Sil");
        QCOMPARE(f.edt_Nakit->text(), QString("50"));
        // Saves a picture of the window only when SV_SCREENSHOTS names a folder.
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            f.show();
            QApplication::processEvents();
            f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/kismi.png");
        }
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(t.sum("T_KASA_HAREKET", check), 50.0);
        QCOMPARE(t.sum("T_BANKA_HAREKET", check), 12.5);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // The customer picker is another window: whatever it does with the shared work queries (its
    // extract prints through WorkQuery7), "Tamam" books to the register and account chosen here.
    void pickerThenTamam()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const int cari = t.customer("ZEYNEP AK");
        t.due6250(11);
        const int check = t.check();
        // The picker leaves work[7] and work[8] reopened on T_CARI, so anything the window kept in
        // them is replaced before Tamam.
        TF_Kismi_Tahsilat f(t.dm(), t.work, [&]() -> std::optional<windowkit::PickedCustomer> {
            // as the customer list's extract does on the way
            for (int n : {7, 8}) {
                t.work[n].close();
                t.work[n].setSql(QStringLiteral("SELECT CARI_ID, CARI_ADI FROM T_CARI"));
                t.work[n].open();
            }
            return windowkit::PickedCustomer{cari, "ZEYNEP AK"};
        });
        QVERIFY(f.ready());
        // 40 in cash and 22,5 on the account make up the due of 62,50. The card entry is cleared
        // because setting the cash text fills it, as splitWithoutABankAccount shows.
        f.edt_Nakit->setText("40");
        f.edt_Cari->setText("22,5");
        f.edt_Kart->clear();
        QTest::mouseClick(f.btn_CariSec, Qt::LeftButton);
        QCOMPARE(f.c_CariAdi->text(), QString("ZEYNEP AK"));
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(t.sum("T_KASA_HAREKET", check), 40.0);
        QCOMPARE(t.sum("T_DEKONT_HAREKET", check), 22.5);
        // The cash movement goes to the lowest register ID even though the picker reused the work
        // queries.
        QCOMPARE(t.scalar(QStringLiteral("SELECT KASA_ID FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(check)).toInt(),
                 t.scalar("SELECT MIN(KASA_ID) FROM T_KASA").toInt());
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }

    // A restaurant without a bank account still splits over cash and customer; only a card part
    // is refused, with nothing booked.
    void splitWithoutABankAccount()
    {
        Terminal t;
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        // With no bank account the bank combo is empty, so only a card part can fail.
        t.dm().IBTransaction1.execute("DELETE FROM T_BANKA");
        t.dm().commitMain();
        t.due6250(12);
        const int check = t.check();
        TF_Kismi_Tahsilat f(t.dm(), t.work, [] { return std::optional<windowkit::PickedCustomer>(); });
        QVERIFY(f.ready());
        QCOMPARE(f.c_Banka->count(), 0);
        f.edt_Nakit->setText("50");
        // Setting the cash text in code still fills the card part.
        QCOMPARE(f.edt_Kart->text(), QString("12,5"));
        p.expectMessage(settlement::noBankAccountForCardPart());
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        // The refused close leaves the check open and books no cash.
        QCOMPARE(t.row("ACIK_KAPALI", check), QString("2"));
        QCOMPARE(t.sum("T_KASA_HAREKET", check), -1.0);
        // Cash for the whole due, with the card part cleared, needs no bank, so the check closes.
        f.edt_Nakit->setText("62,5");
        f.edt_Kart->clear();
        QTest::mouseClick(f.btn_Tamam, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(t.row("ACIK_KAPALI", check), QString("1"));
        QCOMPARE(t.sum("T_KASA_HAREKET", check), 62.5);
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
};

QTEST_MAIN(TestCreditAndSplit)
#include "tst_creditandsplit.moc"
