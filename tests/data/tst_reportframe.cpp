// The data module's report frame: datasets into slots, silent printing to the configured printer.
#include "data/datamodule.h"
#include "platform/report/printing.h"
#include "platform/report/reporterror.h"
#include "platform/text/workstation.h"
#include "workstation.h"

#include <QDir>
#include <QtTest>

using namespace sv;

namespace {
// Runs the data module's report frame against the XML templates in SV_TEMPLATES and a capturing
// print sink. init() copies the templates into the workstation's rapor folder, makes a sink that
// knows the printers MUTFAK and KASA, installs it as the default, and posts a check on table 2
// with one ÇAY and one ADANA KEBAP line. The slots bind datasets with Report.bind, print with
// Report.print naming a template and the setting that holds the printer, and read the captured
// jobs. refused runs a callable and reports whether it threw report::ReportError; any other
// exception is not caught and propagates.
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

class TestReportFrame : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    // Replaced in every init(). Its jobs list collects each print with its printer, copies and
    // rendered text.
    std::unique_ptr<report::CapturePrintSink> sink;

    data::Tdm& dm() { return w->dm(); }

private slots:
    void init()
    {
        text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        w = std::make_unique<test::Workstation>();
        // Templates are copied into the rapor folder under the workstation folder; the slots then
        // print templates by that name.
        QDir().mkpath(w->folder() + "/rapor");
        for (const QString& f : QDir(SV_TEMPLATES).entryList({"*.xml"}))
            QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/") + f, w->folder() + "/rapor/" + f));
        // Only MUTFAK and KASA are known printers, so a setting naming any other printer is
        // refused.
        sink = std::make_unique<report::CapturePrintSink>(QStringList{"MUTFAK", "KASA"});
        report::setDefaultPrintSink(sink.get());
        w->setAyar("KULLANICI_ADI", "admin");
        // a check on table 2 with a tea and a kebab
        data::WorkQueries work(dm());
        data::Tdegiskenler(dm(), work).SatisTablolariAc();
        // The check is built through the data module on table 2, so the printed text carries "MASA
        // 2" and both products.
        dm().Q_Masa->locate("MASA_ID", 2);
        dm().Q_Adisyon->append();
        dm().Q_Adisyon->post();
        for (const char* name : {"ÇAY", "ADANA KEBAP"}) {
            dm().Q_Stok->locate("STOK_ADI", QString::fromUtf8(name));
            dm().Q_Stok_Hareket->append();
            dm().Q_Stok_Hareket->field("STOK_ID").setValue(dm().Q_Stok->field("STOK_ID").value());
            dm().Q_Stok_Hareket->post();
        }
    }
    void cleanup()
    {
        // The default sink is cleared before the Workstation goes, so nothing prints into a sink
        // left from this slot.
        report::setDefaultPrintSink(nullptr);
        w.reset();
    }

    void printsToTheConfiguredPrinter()
    {
        w->setAyar("YAZICI_2", "MUTFAK");
        dm().Report.bind(dm().Q_Adisyon, dm().Q_Stok_Hareket);
        // The printer comes from the YAZICI_2 setting set just before, not from the call.
        dm().Report.print("mutfakfisi", "YAZICI_2");
        QCOMPARE(sink->jobs.size(), size_t(1));
        QCOMPARE(sink->jobs[0].printer, QString("MUTFAK"));
        QVERIFY2(sink->jobs[0].text.contains("ADANA KEBAP"), qPrintable(sink->jobs[0].text));
        QVERIFY(sink->jobs[0].text.contains("MASA 2"));
        // the receipt, twice, on its own printer
        w->setAyar("YAZICI_1", "KASA");
        dm().Report.bind(dm().Q_Adisyon, dm().Q_Stok_Hareket, dm().qry_Sum);
        // The third argument is the copy count, captured as 2 on the job. The receipt shows the
        // check's total, 335,00.
        dm().Report.print("adisyonfisi", "YAZICI_1", 2);
        QCOMPARE(sink->jobs.back().printer, QString("KASA"));
        QCOMPARE(sink->jobs.back().copies, 2);
        QVERIFY2(sink->jobs.back().text.contains("335,00"), qPrintable(sink->jobs.back().text));
    }

    void missingTemplateOrPrinterPrintsNothing()
    {
        dm().Report.bind(dm().Q_Adisyon, dm().Q_Stok_Hareket);
        w->setAyar("YAZICI_2", "MUTFAK");
        // An unknown template, an empty printer setting and an unknown printer name each throw
        // ReportError, and no job reaches the sink.
        QVERIFY(refused([&] { dm().Report.print("yok_boyle_sablon", "YAZICI_2"); }));
        w->setAyar("YAZICI_2", "");
        QVERIFY(refused([&] { dm().Report.print("mutfakfisi", "YAZICI_2"); }));
        w->setAyar("YAZICI_2", "BILINMEYEN");
        QVERIFY(refused([&] { dm().Report.print("mutfakfisi", "YAZICI_2"); }));
        QVERIFY(sink->jobs.empty());
    }
};

QTEST_MAIN(TestReportFrame)
#include "tst_reportframe.moc"
