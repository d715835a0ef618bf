// The kitchen ticket and the receipts: what is printed where, and what the kitchen ticket marks.
#include "platform/report/printing.h"
#include "platform/report/reporterror.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "tables/kitchen.h"
#include "tables/lineops.h"
#include "tables/u_r_MutfakFisiYazdir.h"
#include "workstation.h"

#include <QDir>
#include <QtTest>

#include <functional>

using namespace sv;

namespace {

// Keeps the jobs, and lets a test act while a job is being printed.
class Sink : public report::PrintSink {
public:
    // One submitted print as the sink saw it: the printer name it went to and the report's plain
    // text, which the tests search for product names, amounts and notices.
    struct Job {
        QString printer;
        QString text;
    };
    // Only these three names count as existing printers, so a setting such as "BILINMEYEN" names a
    // printer that is not there.
    QStringList printers() const override { return {"KASA", "MUTFAK", "PAKET"}; }
    QString defaultPrinter() const override { return defaultName; }
    // Empty by default, so a workstation with no printer in its settings has nothing to fall back
    // on until a test sets a name.
    QString defaultName;  // the workstation's default printer; none unless a test sets it
    // The job is recorded before whilePrinting runs, so the hook acts while the print call has not
    // yet returned, and the job is already counted in jobs; the copy count argument is ignored.
    void submit(const report::PreparedReport& report, const QString& printer, int) override
    {
        jobs.push_back({printer, report.plainText()});
        if (whilePrinting)
            whilePrinting();
    }
    std::vector<Job> jobs;
    // A hook run inside submit, used by tests to act from another connection in the middle of
    // printing; when empty, submit only records.
    std::function<void()> whilePrinting;
};

// True only when fn throws report::ReportError; false when it returns normally, and any other
// exception leaves the helper and fails the test.
template <typename Fn>
bool refused(Fn fn)
{
    try {
        fn();
    } catch (const report::ReportError&) {
        return true;
    }
    return false;
}

}  // namespace

// Each test gets a fresh workstation from init: table 2 with a new check holding one tea line and
// one kebab line, printers mapped to the sink's names, and cleanup tearing it down again.
class TestKitchen : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<data::WorkQueries> work;
    std::unique_ptr<Sink> sink;
    // Set by init from addLine, so each test can locate and compare its two lines by SN.
    int tea = 0, kebab = 0;  // SN of the lines

    data::Tdm& dm() { return w->dm(); }
    // Reads through its own committed view of the main database, not through this workstation's
    // datasets, so it shows only what was stored.
    QVariant committed(const QString& sql) { return test::committed(w->mainDb(), sql); }
    // SN:YAZDIR_CIKAN:YAZDIR_KALAN of every line, as other terminals see them.
    QString marks()
    {
        // One "SN:sent:left" item per line in SN order, joined by spaces; a NULL YAZDIR_CIKAN
        // makes the concatenation NULL, so COALESCE turns it into "-".
        return committed("SELECT LIST(SN || ':' || COALESCE(CAST(YAZDIR_CIKAN AS INTEGER) || '', '-') || ':' || "
                         "CAST(YAZDIR_KALAN AS INTEGER), ' ') FROM (SELECT * FROM T_STOK_HAREKET ORDER BY SN)")
            .toString();
    }
    QString mark(int sn, QVariant cikan, double kalan)
    {
        // Builds the expected item in the same form as marks(): mark(tea, 1, 0) gives "<sn>:1:0",
        // and an invalid QVariant (passed as {}) gives "-" for a line never sent.
        return QStringLiteral("%1:%2:%3").arg(sn).arg(cikan.isValid() ? cikan.toString() : "-").arg(kalan);
    }
    int addLine(const char* product)
    {
        // The locate result is not checked, so a product name missing from the demo data would
        // append a line for whatever row is current.
        dm().Q_Stok->locate("STOK_ADI", QString::fromUtf8(product));
        // Only STOK_ID is set before posting; the SN read back afterwards is the one the posted
        // row got.
        dm().Q_Stok_Hareket->append();
        dm().Q_Stok_Hareket->field("STOK_ID").setValue(dm().Q_Stok->field("STOK_ID").value());
        dm().Q_Stok_Hareket->post();
        return dm().Q_Stok_Hareket->field("SN").asInteger();
    }

private slots:
    void init()
    {
        // The Turkish locale gives the decimal comma the tests look for in printed amounts such as
        // "335,00".
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        w = std::make_unique<test::Workstation>();
        QDir().mkpath(w->folder() + "/rapor");
        // Every XML template is copied into the workstation's own rapor folder, so a test can
        // delete one there to make a print fail.
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, w->folder() + "/rapor/" + f));
        sink = std::make_unique<Sink>();
        // Installed before any print so every job reaches this sink; cleanup clears it again.
        report::setDefaultPrintSink(sink.get());
        w->setAyar("KULLANICI_ADI", "admin");
        // YAZICI_1, YAZICI_2 and YAZICI_3 are the settings the tests show receipts, kitchen
        // tickets and package receipts going to.
        w->setAyar("YAZICI_1", "KASA");
        w->setAyar("YAZICI_2", "MUTFAK");
        w->setAyar("YAZICI_3", "PAKET");
        work = std::make_unique<data::WorkQueries>(dm());
        // The sales datasets must be open before the table can be located and the check appended.
        data::Tdegiskenler(dm(), *work).SatisTablolariAc();
        dm().Q_Masa->locate("MASA_ID", 2);
        dm().Q_Adisyon->append();
        dm().Q_Adisyon->post();
        tea = addLine("ÇAY");
        kebab = addLine("ADANA KEBAP");
        dm().flags.HareketModu = 1;
    }
    // The default sink is cleared first, then the queries are dropped before the workstation whose
    // data module they were built on.
    void cleanup()
    {
        report::setDefaultPrintSink(nullptr);
        work.reset();
        w.reset();
    }

    void secondTicketHasNothingToSend()
    {
        // The first ticket sends both lines, one unit each, and returns 2; both lines are then
        // marked sent 1 with nothing left.
        QCOMPARE(tables::printKitchenTicket(dm()), 2);
        QCOMPARE(sink->jobs.size(), size_t(1));
        QCOMPARE(sink->jobs[0].printer, QString("MUTFAK"));
        QVERIFY2(sink->jobs[0].text.contains("1 | x | ÇAY"), qPrintable(sink->jobs[0].text));
        QVERIFY(sink->jobs[0].text.contains("ADANA KEBAP"));
        QCOMPARE(marks(), mark(tea, 1, 0) + " " + mark(kebab, 1, 0));
        // The current line in this workstation's dataset also shows 0 left, so the dataset was
        // read again after marking.
        QCOMPARE(dm().Q_Stok_Hareket->field("YAZDIR_KALAN").asFloat(), 0.0);  // re-read

        // With nothing left to send the call returns 0 but still prints a job carrying the
        // "nothing new" notice and no product.
        QCOMPARE(tables::printKitchenTicket(dm()), 0);
        QCOMPARE(sink->jobs.size(), size_t(2));
        QVERIFY2(sink->jobs[1].text.contains("Mutfağa gönderilecek yeni ürün yok"), qPrintable(sink->jobs[1].text));
        QVERIFY(!sink->jobs[1].text.contains("ÇAY"));
    }

    void raisedLineSendsOnlyTheDifference()
    {
        dm().Q_Stok_Hareket->locate("SN", tea);
        // Raised to 2 and printed, then raised to 3: only the one unit above what was sent goes on
        // the second ticket, and the kebab is not repeated.
        tables::setQuantity(dm(), 2);
        tables::printKitchenTicket(dm());
        dm().Q_Stok_Hareket->locate("SN", tea);
        tables::setQuantity(dm(), 3);
        QCOMPARE(tables::printKitchenTicket(dm()), 1);
        QVERIFY2(sink->jobs[1].text.contains("1 | x | ÇAY"), qPrintable(sink->jobs[1].text));
        QVERIFY(!sink->jobs[1].text.contains("ADANA"));
        QCOMPARE(marks(), mark(tea, 3, 0) + " " + mark(kebab, 1, 0));
    }

    // Only what the ticket claimed and printed is marked: a cancelled line is not. While the
    // ticket prints, another terminal cannot raise a line being sent (it is refused and tries
    // again after), and what it adds meanwhile waits for the next ticket: no unit goes twice.
    void onlyWhatWasPrintedIsMarked()
    {
        dm().Q_Stok_Hareket->locate("SN", kebab);
        // The kebab is cancelled before printing, so the ticket must neither print nor mark it.
        tables::cancelLine(dm());
        test::Workstation other(w->mainDb());
        int added = 0;
        bool raiseRefused = false;
        const QString raiseTea = QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR + 1 WHERE SN = %1").arg(tea);
        // Runs during the first job: the other connection's raise of the tea line is expected to
        // meet a lock conflict, then it inserts an AYRAN line on the same check and commits, all
        // before the ticket call returns.
        sink->whilePrinting = [&] {
            const int check = dm().Q_Adisyon->field("ADISYON_ID").asInteger();
            try {
                other->IBTransaction1.execute(raiseTea);
            } catch (const fb::Error& e) {
                raiseRefused = e.isLockConflict();
            }
            other->IBTransaction1.execute(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) "
                                                         "SELECT %1, STOK_ID, 2 FROM T_STOK WHERE STOK_ADI = 'AYRAN'")
                                              .arg(check));
            // Read in the same transaction as the insert, so MAX(SN) is the new AYRAN line.
            added = other->IBTransaction1.selectValue("SELECT MAX(SN) FROM T_STOK_HAREKET").toInt();
            other->commitMain();
        };
        QCOMPARE(tables::printKitchenTicket(dm()), 1);
        QVERIFY(raiseRefused);
        QVERIFY(!sink->jobs[0].text.contains("ADANA"));
        // Only the tea is marked; the cancelled kebab and the AYRAN added while printing keep one
        // unit left and no sent mark, so the AYRAN waits for the next ticket.
        QCOMPARE(marks(), mark(tea, 1, 0) + " " + mark(kebab, {}, 1) + " " + mark(added, {}, 1));
        QCOMPARE(dm().Q_Stok_Hareket->recordCount(), 2);  // the lines are read again

        sink->whilePrinting = nullptr;
        // Once nothing holds the tea line the same raise succeeds, and the next ticket sends that
        // unit plus the AYRAN, returning 2.
        other->IBTransaction1.execute(raiseTea);  // the waiter tries again
        other->commitMain();
        QCOMPARE(tables::printKitchenTicket(dm()), 2);
        QVERIFY2(sink->jobs[1].text.contains("1 | x | ÇAY"), qPrintable(sink->jobs[1].text));
        QCOMPARE(marks(), mark(tea, 2, 0) + " " + mark(kebab, {}, 1) + " " + mark(added, 1, 0));
    }

    // Two workstations printing the same check's ticket never send a unit twice: the one that
    // comes second while the first is printing is refused, and after it finds nothing to send.
    void twoTerminalsNeverSendAUnitTwice()
    {
        test::Workstation other(w->mainDb());
        data::WorkQueries otherWork(other.dm());
        other.setAyar("KULLANICI_ADI", "admin");
        other.setAyar("YAZICI_2", "MUTFAK");
        QDir().mkpath(other.folder() + "/rapor");
        // Only the kitchen template is copied for the other workstation; the other settings stay
        // unset.
        QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/mutfakfisi.xml"), other.folder() + "/rapor/mutfakfisi.xml"));
        data::Tdegiskenler(other.dm(), otherWork).SatisTablolariAc();
        QVERIFY(other->Q_Masa->locate("MASA_ID", 2));
        bool secondRefused = false, first = true;
        sink->whilePrinting = [&] {
            // std::exchange makes the hook act on the first job only; without it the other
            // terminal's ticket, if printed, would submit to the same sink and run the hook again.
            if (!std::exchange(first, false))
                return;
            try {
                tables::printKitchenTicket(other.dm());
            } catch (const fb::Error& e) {
                secondRefused = e.isLockConflict();
            }
        };
        // The first terminal sends both lines while the second is refused with a lock conflict;
        // afterwards the second finds 0 units to send and the marks show each line sent once.
        QCOMPARE(tables::printKitchenTicket(dm()), 2);
        QVERIFY(secondRefused);
        QCOMPARE(tables::printKitchenTicket(other.dm()), 0);
        QCOMPARE(marks(), mark(tea, 1, 0) + " " + mark(kebab, 1, 0));
    }

    void failedPrintMarksNothing()
    {
        const QString before = marks();
        struct Case { const char* printer; bool removeTemplate; };
        // Three failures: an unknown printer, an empty setting with no default printer, and the
        // kitchen template removed; the last case removes the file for good, so it must stay last.
        for (const Case& c : {Case{"BILINMEYEN", false}, Case{"", false}, Case{"MUTFAK", true}}) {
            w->setAyar("YAZICI_2", c.printer);
            if (c.removeTemplate)
                QVERIFY(QFile::remove(w->folder() + "/rapor/mutfakfisi.xml"));
            // Each attempt must throw ReportError and leave every line's marks exactly as before.
            QVERIFY(refused([&] { tables::printKitchenTicket(dm()); }));
            QCOMPARE(marks(), before);
        }
        // None of the failing cases reached the sink.
        QVERIFY(sink->jobs.empty());
    }

    void receiptsPrintToTheirPrintersStoringNothing()
    {
        const QString counter = "SELECT TT FROM STOK_HAREKET_COUNT";
        const QVariant before = committed(counter);
        const QString lines = marks();
        struct Case { tables::Receipt receipt; const char* printer; };
        // Adisyon goes to KASA and Paket to PAKET; Adisyon is printed twice to show a repeated
        // receipt still stores nothing.
        for (const Case& c : {Case{tables::Receipt::Adisyon, "KASA"}, Case{tables::Receipt::Paket, "PAKET"},
                              Case{tables::Receipt::Adisyon, "KASA"}}) {
            tables::printReceipt(dm(), c.receipt);
            QCOMPARE(sink->jobs.back().printer, QLatin1String(c.printer));
            // An amount formatted with the Turkish decimal comma must appear on every receipt.
            QVERIFY2(sink->jobs.back().text.contains("335,00"), qPrintable(sink->jobs.back().text));
        }
        // The committed counter and the line marks are unchanged, so printing a receipt writes
        // nothing.
        QCOMPARE(committed(counter), before);
        QCOMPARE(marks(), lines);
        // a missing template is an error, not an empty receipt
        QVERIFY(QFile::remove(w->folder() + "/rapor/paketfisi.xml"));
        QVERIFY(refused([&] { tables::printReceipt(dm(), tables::Receipt::Paket); }));
        // Still three jobs: the Paket receipt without its template submitted nothing.
        QCOMPARE(sink->jobs.size(), size_t(3));
    }

    // No printer chosen in the settings: receipts and kitchen tickets go to the workstation's
    // default printer; without one nothing prints and nothing is marked.
    void emptyPrinterSettingUsesTheDefault()
    {
        w->setAyar("YAZICI_1", "");
        w->setAyar("YAZICI_2", "");
        const QString before = marks();
        // With YAZICI_2 empty and defaultName still empty the kitchen ticket is refused and marks
        // nothing.
        QVERIFY(refused([&] { tables::printKitchenTicket(dm()); }));
        QCOMPARE(marks(), before);
        sink->defaultName = "PAKET";
        // With a default name set, the kitchen ticket and the Adisyon receipt both go to it, and
        // the refused attempt added no job.
        QCOMPARE(tables::printKitchenTicket(dm()), 2);
        tables::printReceipt(dm(), tables::Receipt::Adisyon);
        QCOMPARE(sink->jobs.size(), size_t(2));
        QCOMPARE(sink->jobs[0].printer, QString("PAKET"));
        QCOMPARE(sink->jobs[1].printer, QString("PAKET"));
    }

    // The kitchen state in words (PRINT) follows what is still to be sent; it is not typed.
    void printColumnTellsTheKitchenState()
    {
        // COALESCE turns a NULL state into "-" so an unset column fails the comparisons visibly.
        const QString state = QStringLiteral("SELECT COALESCE(YAZDIRMA_DURUM, '-') FROM T_STOK_HAREKET WHERE SN = %1");
        // Before any ticket, then after printing, after raising to 3, and after lowering to 1
        // below what was sent, the committed state follows these four strings.
        QCOMPARE(committed(state.arg(tea)).toString(), QString("YAZDIRILACAK"));
        tables::printKitchenTicket(dm());
        QCOMPARE(committed(state.arg(tea)).toString(), QString("YAZDIRILDI"));
        dm().Q_Stok_Hareket->locate("SN", tea);
        tables::setQuantity(dm(), 3);
        QCOMPARE(committed(state.arg(tea)).toString(), QString("EK YAZDIRILACAK"));
        tables::printKitchenTicket(dm());
        dm().Q_Stok_Hareket->locate("SN", tea);
        tables::setQuantity(dm(), 1);
        QCOMPARE(committed(state.arg(tea)).toString(), QString("AZALTILDI"));
        Tr_MutfakFisiYazdir window(dm());
        // The grid's cell for YAZDIRMA_DURUM is taken from the ticket window's model on the first
        // row.
        const QModelIndex cell = window.cxGrid1->model()->index(0, dm().Q_Stok_Hareket->fieldIndex("YAZDIRMA_DURUM"));
        QCOMPARE(window.cxGrid1->model()->headerData(cell.column(), Qt::Horizontal), QVariant("PRINT"));
        // The state column is derived, so neither the window's grid nor lineColumnEditable lets it
        // be typed.
        QVERIFY(!(window.cxGrid1->model()->flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!tables::lineColumnEditable(dm(), "YAZDIRMA_DURUM"));
    }

    void ticketWindowPrintsOrLeaves()
    {
        // The scripted prompter answers dialogs for the scope's lifetime; the test ends by
        // checking every scripted expectation was met.
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        const QString before = marks();
        {
            Tr_MutfakFisiYazdir window(dm());
            window.show();
            // The window shows the units still to send under the "MIKTAR" heading.
            QCOMPARE(window.cxGrid1->model()->headerData(dm().Q_Stok_Hareket->fieldIndex("YAZDIR_KALAN"), Qt::Horizontal),
                     QVariant("MIKTAR"));
            // Screenshots are taken only when SV_SCREENSHOTS names a folder.
            if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
                window.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/r_MutfakFisiYazdir.png");
            // Leaving through Çıkış prints nothing and marks nothing.
            QTest::mouseClick(window.btn_Cikis, Qt::LeftButton);
            QVERIFY(sink->jobs.empty());
            QCOMPARE(marks(), before);
        }
        {
            w->setAyar("YAZICI_2", "BILINMEYEN");
            Tr_MutfakFisiYazdir window(dm());
            window.show();
            // An error dialog is scripted before the click, since the unknown printer makes
            // printing fail inside the window.
            p.expectError();
            QTest::mouseClick(window.btn_Yazdir, Qt::LeftButton);
            // A failed print keeps the window open and marks nothing, so the user can fix the
            // setting and press print again in the same window.
            QVERIFY(window.isVisible());  // the user can try again
            QCOMPARE(marks(), before);
            w->setAyar("YAZICI_2", "MUTFAK");
            // With the kitchen printer back, one job is sent, both lines are marked and the window
            // closes.
            QTest::mouseClick(window.btn_Yazdir, Qt::LeftButton);
            QVERIFY(!window.isVisible());
            QCOMPARE(sink->jobs.size(), size_t(1));
            QCOMPARE(marks(), mark(tea, 1, 0) + " " + mark(kebab, 1, 0));
        }
        QVERIFY2(p.ok(), qPrintable(p.report()));
    }
};

QTEST_MAIN(TestKitchen)
#include "tst_kitchen.moc"
