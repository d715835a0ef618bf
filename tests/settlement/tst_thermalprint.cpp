// Thermal printers in the running program: the kitchen ticket and the receipt printed on the
// printers the workstation's settings speak ESC/POS to, beside page printers; the cash drawer
// opened after a cash close's commit and never by a card close; a failed kitchen print sends
// nothing to the kitchen's books. What the printer gets is read back by tests/support's reader.
#include "escposreader.h"
#include "platform/report/printing.h"
#include "platform/report/reporterror.h"
#include "platform/text/workstation.h"
#include "settlement/checkclose.h"
#include "tables/kitchen.h"
#include "tables/orderentry.h"
#include "workstation.h"

#include <QDir>
#include <QtTest>

using namespace sv;
using settlement::Payment;
using Outcome = settlement::CashCloseResult::Outcome;

namespace {

const QString kKitchen = QStringLiteral("ESCPOS;KOLON=42;TABLO=857;ESC_T=13;KES=True;CEKMECE=False");
const QString kCounter = QStringLiteral("ESCPOS;KOLON=48;TABLO=1254;ESC_T=48;KES=True;CEKMECE=True");

// Keeps every job with what the database held, committed, when it arrived; refuses raw jobs
// while `refuse` is set, as CUPS does for a queue that is gone.
class Printers : public report::CapturePrintSink {
public:
    Printers() : CapturePrintSink({"KASA", "MUTFAK", "LAZER"}) {}
    std::function<QString()> probe;
    QStringList seen;  // probe() at each job
    bool refuse = false;

    void submit(const report::PreparedReport& r, const QString& printer, int copies) override
    {
        seen << (probe ? probe() : QString());
        CapturePrintSink::submit(r, printer, copies);
    }
    void submitRaw(const QByteArray& bytes, const QString& printer, const QString& title) override
    {
        if (refuse)
            throw report::ReportError(QStringLiteral("Yazdırılamadı (%1): kuyruk yok").arg(printer));
        seen << (probe ? probe() : QString());
        CapturePrintSink::submitRaw(bytes, printer, title);
    }
};

}  // namespace

class TestThermalPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<data::WorkQueries> work;
    std::unique_ptr<Printers> printers;

    data::Tdm& dm() { return w->dm(); }
    QVariant scalar(const QString& sql) { return test::committed(w->mainDb(), sql); }
    int check() { return dm().Q_Adisyon->field("ADISYON_ID").asInteger(); }
    void add(int masa, const char* product)
    {
        QVERIFY(dm().Q_Masa->locate("MASA_ID", masa));
        const int stok = dm().IBTransaction1.selectValue(QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'")
                                                             .arg(QString::fromUtf8(product))).toInt();
        tables::AddProductLine(dm(), *work, stok);
    }
    // The check as committed when a job arrives: "open" or "closed".
    void watch(int adisyonId)
    {
        printers->probe = [this, adisyonId] {
            return scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(adisyonId)).toInt() == 1
                       ? QStringLiteral("closed")
                       : QStringLiteral("open");
        };
    }

private slots:
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        printers = std::make_unique<Printers>();
        report::setDefaultPrintSink(printers.get());
        w = std::make_unique<test::Workstation>();
        QDir().mkpath(w->folder() + "/rapor");
        for (const char* t : {"adisyonfisi", "mutfakfisi", "veresiyefisi"})
            QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/%1.xml").arg(QLatin1String(t)),
                                QStringLiteral("%1/rapor/%2.xml").arg(w->folder(), QLatin1String(t))));
        w->setAyar("KULLANICI_ADI", "admin");
        w->setAyar("NAKIT_FIS_FT", "False");
        w->setAyar("VERESIYE_FIS_FT", "False");
        w->setAyar("GARSON_OPSIYON", "False");
        w->setAyar("YAZICI_1", "KASA");
        w->setAyar("YAZICI_2", "MUTFAK");
        w->setAyar("YAZICI_4", "LAZER");
        work = std::make_unique<data::WorkQueries>(dm());
        dm().Q_Kullanici->open();
        dm().Q_Kullanici->locate("KULLANICI_ID", 1);
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
    }
    void cleanup()
    {
        report::setDefaultPrintSink(nullptr);
        work.reset();
        w.reset();
        printers.reset();
    }

    // One close: the kitchen ticket goes to the thermal kitchen printer in its table, with the
    // Turkish letters of the product and of the kitchen note, and is cut; the guest's receipt
    // then prints as a page on the page printer.
    void kitchenOnThermalReceiptOnPagePrinter()
    {
        w->setAyar("YAZICI_2_TURU", kKitchen);
        w->setAyar("NAKIT_FIS_FT", "True");
        add(5, "ÇAY");
        add(5, "ADANA KEBAP");
        const int id = check();
        dm().IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET MUTFAK_ACIKLAMA = 'Acısız, soğansız; İYİ pişmiş' "
                                                   "WHERE ADISYON_ID = %1 AND STOK_ADI = 'ADANA KEBAP'").arg(id));
        dm().commitMain();

        QCOMPARE(tables::printKitchenTicket(dm()), 2);
        QCOMPARE(printers->jobs.size(), size_t(1));
        QCOMPARE(printers->jobs[0].printer, QString("MUTFAK"));
        const test::EscPosJob ticket = test::readEscPos(printers->jobs[0].raw);
        QVERIFY2(ticket.problems.isEmpty(), qPrintable(ticket.problems.join(", ")));
        QCOMPARE(ticket.inits, 1);
        QCOMPARE(ticket.tables, QList<int>{13});
        QVERIFY2(ticket.find("ÇAY") >= 0, qPrintable(ticket.texts().join("\n")));
        QVERIFY2(ticket.find("» Acısız, soğansız; İYİ pişmiş") >= 0, qPrintable(ticket.texts().join("\n")));
        QCOMPARE(ticket.cuts, 1);
        QVERIFY(!ticket.textAfterCut);
        for (const auto& line : ticket.lines)
            QVERIFY(line.columns() <= 42);
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(YAZDIR_KALAN) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(id)).toInt(), 0);

        dm().qry_Sum->reopen();
        QCOMPARE(settlement::closeCheck(dm(), *work, Payment::inCash(1)).outcome, Outcome::Closed);
        QCOMPARE(printers->jobs.size(), size_t(2));  // no drawer is set up: only the receipt
        QCOMPARE(printers->jobs[1].printer, QString("KASA"));
        QVERIFY(printers->jobs[1].raw.isEmpty());
        QVERIFY2(printers->jobs[1].text.contains("ADANA KEBAP"), qPrintable(printers->jobs[1].text));
    }

    // The drawer opens on the printer set up for it after a cash close's commit, before the
    // receipt (which prints there in ESC/POS with the total in the Turkish format), and after
    // the cash part of a split; a card close, a split without cash and a close to a customer's
    // account leave it shut.
    void drawerAfterCashNotAfterCard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("cash") << "cash" << true;
        QTest::newRow("card") << "card" << false;
        QTest::newRow("split with cash") << "split cash" << true;
        QTest::newRow("split, card only") << "split card" << false;
        QTest::newRow("customer account") << "credit" << false;
    }
    void drawerAfterCashNotAfterCard()
    {
        QFETCH(QString, how);
        QFETCH(bool, opens);
        w->setAyar("YAZICI_1_TURU", kCounter);
        w->setAyar("NAKIT_FIS_FT", "True");
        add(7, "ADANA KEBAP");
        add(7, "ÇAY");
        const int id = check();
        dm().qry_Sum->reopen();
        const double due = dm().qry_Sum->field("T_ARA_TUTAR").asFloat();
        watch(id);

        Payment payment = Payment::inCash(1);
        if (how == "card")
            payment = Payment::byCard(1);
        else if (how == "split cash")
            payment = Payment::split(Payment::Part{1, 100.0}, Payment::Part{1, due - 100}, std::nullopt, QVariant());
        else if (how == "split card")
            payment = Payment::split(std::nullopt, Payment::Part{1, due}, std::nullopt, QVariant());
        else if (how == "credit") {
            dm().IBTransaction1.execute("INSERT INTO T_CARI (CARI_KODU, CARI_ADI) VALUES ('C-1', 'AHMET')");
            dm().commitMain();
            payment = Payment::onAccount(scalar("SELECT CARI_ID FROM T_CARI WHERE CARI_ADI = 'AHMET'").toInt());
        }
        const auto r = settlement::closeCheck(dm(), *work, payment);
        QCOMPARE(r.outcome, Outcome::Closed);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(", ")));

        int pulses = 0;
        for (size_t i = 0; i < printers->jobs.size(); ++i) {
            const auto& job = printers->jobs[i];
            const test::EscPosJob read = test::readEscPos(job.raw);
            if (read.drawerPulses) {
                pulses += read.drawerPulses;
                QCOMPARE(job.printer, QString("KASA"));
                QCOMPARE(printers->seen[qsizetype(i)], QString("closed"));  // after the commit
                QCOMPARE(i, size_t(0));                                     // before the receipt
                QVERIFY(read.lines.isEmpty());
            }
        }
        QCOMPARE(pulses, opens ? 1 : 0);

        // cash and card print the receipt on the counter's thermal printer
        if (how == "cash" || how == "card") {
            const auto& receipt = printers->jobs.back();
            QCOMPARE(receipt.printer, QString("KASA"));
            const test::EscPosJob read = test::readEscPos(receipt.raw);
            QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(", ")));
            QCOMPARE(read.tables, QList<int>{48});
            QCOMPARE(read.drawerPulses, 0);
            QCOMPARE(read.cuts, 1);
            const int total = read.find("TOPLAM");
            QVERIFY2(total >= 0, qPrintable(read.texts().join("\n")));
            const QString amount = QLocale(QLocale::Turkish, QLocale::Turkey).toString(due, 'f', 2) + "TL";
            QVERIFY2(read.lines[total].text.endsWith(amount), qPrintable(read.lines[total].text + " / " + amount));
            QVERIFY(read.find("ÇAY") >= 0);
        }
    }

    // A kitchen ticket the printer's queue refuses: the error reaches the caller and no line is
    // marked as sent; the next ticket that goes out sends them all.
    void failedKitchenPrintMarksNothing()
    {
        w->setAyar("YAZICI_2_TURU", kKitchen);
        add(3, "ÇAY");
        add(3, "ÇAY");
        const int id = check();
        printers->refuse = true;
        QVERIFY_THROWS_EXCEPTION(report::ReportError, tables::printKitchenTicket(dm()));
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(YAZDIR_CIKAN) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(id)).toDouble(), 0.0);
        QVERIFY(printers->jobs.empty());
        printers->refuse = false;
        QVERIFY(tables::printKitchenTicket(dm()) > 0);
        QCOMPARE(scalar(QStringLiteral("SELECT SUM(YAZDIR_KALAN) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1").arg(id)).toDouble(), 0.0);
        QCOMPARE(printers->jobs.size(), size_t(1));
    }

    // A drawer that cannot be reached: the cashier is told, the close stands.
    void drawerFailureIsToldTheCloseStands()
    {
        w->setAyar("YAZICI_1_TURU", kCounter);
        add(6, "ÇAY");
        const int id = check();
        dm().qry_Sum->reopen();
        printers->refuse = true;
        const auto r = settlement::closeCheck(dm(), *work, Payment::inCash(1));
        QCOMPARE(r.outcome, Outcome::Closed);
        QCOMPARE(r.problems, QStringList{"Para çekmecesi açılamadı: Yazdırılamadı (KASA): kuyruk yok"});
        QCOMPARE(scalar(QStringLiteral("SELECT ACIK_KAPALI FROM T_ADISYON WHERE ADISYON_ID = %1").arg(id)).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_KASA_HAREKET WHERE ADISYON_ID = %1").arg(id)).toInt(), 1);
    }

    // A settings file from before printer kinds (no YAZICI_n_TURU columns): every printer is a
    // page printer, the drawer has none to open, and nothing fails.
    void settingsWithoutPrinterKinds()
    {
        const QString old = test::freshSettingsDatabase(w->folder(), "ESKI_AYAR.GDB");
        for (int i = 1; i <= 4; ++i)
            test::execCommitted(old, QStringLiteral("ALTER TABLE T_AYAR DROP YAZICI_%1_TURU").arg(i));
        test::execCommitted(old, "UPDATE T_AYAR SET YAZICI_1 = 'KASA', NAKIT_FIS_FT = 'True', KULLANICI_ADI = 'admin'");
        dm().openSettings(old);
        QVERIFY(!dm().T_Ayar->hasField("YAZICI_1_TURU"));
        QVERIFY(!dm().Report.printerSetup("YAZICI_1"));
        QVERIFY(!dm().Report.openCashDrawer());
        add(4, "ÇAY");
        dm().qry_Sum->reopen();
        const auto r = settlement::closeCheck(dm(), *work, Payment::inCash(1));
        QCOMPARE(r.outcome, Outcome::Closed);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(", ")));
        QCOMPARE(printers->jobs.size(), size_t(1));
        QVERIFY(printers->jobs[0].raw.isEmpty());
        QVERIFY(printers->jobs[0].text.contains("ÇAY"));
    }
};

QTEST_MAIN(TestThermalPrint)
#include "tst_thermalprint.moc"
