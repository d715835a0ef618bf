// The preview window, driven through its controls' object names.
#include "platform/report/printing.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"
#include "platform/report/widgets/previewwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace sv::report;

namespace {

// Builds 120 rows, each with AD set to "Satır N". The tests expect these rows to fill exactly
// three A4 pages under a 5-high row band and a 6-high page footer.
PreparedReport threePages()
{
    QByteArray json = R"({"ds_Dataset1": [)";
    // Every row after the first gets a leading comma so the JSON array stays valid. For example,
    // i=1 adds {"N": 1, …} and i=2 adds ,{"N": 2, …}.
    for (int i = 1; i <= 120; ++i)
        json += QStringLiteral(R"(%1{"N": %2, "AD": "Satır %2"})").arg(QLatin1String(i > 1 ? "," : "")).arg(i).toUtf8();
    json += "]}";
    // The caption "Liste" is what the window shows as its title. The name "liste" is what
    // quickExport names its PDF after.
    const auto t = ReportTemplate::parse(R"(<report name="liste" caption="Liste"><page paper="A4"/>
        <data source="ds_Dataset1"><row height="5"><text x="0" y="0" width="80" height="5">[AD]</text></row></data>
        <page-footer height="6"><text x="0" y="1" width="80" height="5">Sayfa [Page#]/[TotalPages#]</text></page-footer></report>)");
    return prepareReport(t, ReportData::fromJson(json));
}

// Rows in groups of 40: three group headers over several pages.
PreparedReport grouped()
{
    QByteArray json = R"({"ds_Dataset1": [)";
    // (i - 1) / 40 + 1 splits the rows into three groups of forty. For example, i=40 gives 39/40 =
    // 0, so GRUP 1, and i=41 gives 40/40 = 1, so GRUP 2. Rows 81–120 land in GRUP 3.
    for (int i = 1; i <= 120; ++i)
        json += QStringLiteral(R"(%1{"G": "GRUP %2", "AD": "Satır %3"})")
                    .arg(QLatin1String(i > 1 ? "," : ""))
                    .arg((i - 1) / 40 + 1)
                    .arg(i)
                    .toUtf8();
    json += "]}";
    // Each group starts with an 8-high header above its 5-high rows. This makes the three groups
    // begin on different pages, which the outline test needs.
    const auto t = ReportTemplate::parse(R"(<report name="gruplu"><page paper="A4"/>
        <data source="ds_Dataset1"><group field="G"><header height="8"><text x="0" y="1" width="80" height="6" bold="true">[G]</text></header></group>
        <row height="5"><text x="0" y="0" width="80" height="5">[AD]</text></row></data></report>)");
    return prepareReport(t, ReportData::fromJson(json));
}

}  // namespace

// Qt Test runs each private slot as a test case. Every slot builds its own PreviewWindow, so no
// window state carries over between cases.
class TestPreview : public QObject {
    Q_OBJECT

private slots:
    // currentPage() is zero-based while the spin box shows one-based numbers. So box value 2 pairs
    // with currentPage() 1, and the page-count label reads "/ 3".
    void navigateFindExport()
    {
        // The second argument is the template path. The design handler receives it unchanged when
        // the design button is clicked.
        PreviewWindow w(threePages(), QStringLiteral("/x/rapor/liste.xml"));
        QString designed;
        w.setDesignHandler([&](const QString& path) { designed = path; });
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Liste"));
        auto* pageBox = w.findChild<QSpinBox*>("spn_Sayfa");
        QVERIFY(pageBox);
        QCOMPARE(pageBox->maximum(), 3);
        QCOMPARE(w.findChild<QLabel*>("lbl_SayfaSayisi")->text().trimmed(), QStringLiteral("/ 3"));

        w.findChild<QToolButton*>("btn_SonrakiSayfa")->click();
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(pageBox->value(), 2);
        w.findChild<QToolButton*>("btn_SonSayfa")->click();
        QCOMPARE(w.currentPage(), 2);
        w.findChild<QToolButton*>("btn_SonrakiSayfa")->click();
        QCOMPARE(w.currentPage(), 2);  // stays on the last page
        // Setting the spin box moves the view, so the box drives the page as well as following it.
        // Value 1 gives currentPage() 0.
        pageBox->setValue(1);
        QCOMPARE(w.currentPage(), 0);

        // Find moves to the page that holds the text; repeated, it goes on to the next hit.
        auto* find = w.findChild<QLineEdit*>("edt_Bul");
        // The lower-case "satır 11" still matches "Satır 11", so the search ignores case. The
        // first hit is on page 0 because rows run in order.
        find->setText(QString::fromUtf8("satır 11"));
        w.findChild<QToolButton*>("btn_Bul")->click();
        QCOMPARE(w.currentPage(), 0);   // "Satır 11"
        // "Satır 110" contains "Satır 11", so findNext skips rows 12–109 and stops at 110 on the
        // third page. A text found nowhere returns false and leaves the page alone.
        QVERIFY(w.findNext(find->text()));
        QCOMPARE(w.currentPage(), 2);   // "Satır 110" on the third page
        QVERIFY(!w.findNext(QStringLiteral("yok böyle")));

        // One zoom-in then two zoom-outs leaves the rendered pixmap narrower than after the
        // zoom-in. This shows the zoom reaches the page label, not just the stored factor.
        const double before = w.zoom();
        w.findChild<QToolButton*>("btn_Yakinlastir")->click();
        QVERIFY(w.zoom() > before);
        const QSize big = w.findChild<QLabel*>("lbl_Sayfa")->pixmap().size();
        w.findChild<QToolButton*>("btn_Uzaklastir")->click();
        w.findChild<QToolButton*>("btn_Uzaklastir")->click();
        QVERIFY(w.findChild<QLabel*>("lbl_Sayfa")->pixmap().width() < big.width());

        QTemporaryDir dir;
        // exportTo returns the list of files it wrote. For a single PDF that list is just the
        // given path.
        QCOMPARE(w.exportTo(dir.filePath("liste.pdf")), QStringList{dir.filePath("liste.pdf")});
        QVERIFY(QFileInfo(dir.filePath("liste.pdf")).size() > 0);

        // The button is enabled only because this window got both a template path and a design
        // handler.
        auto* design = w.findChild<QToolButton*>("btn_Dizayn");
        QVERIFY(design->isEnabled());
        design->click();
        QCOMPARE(designed, QStringLiteral("/x/rapor/liste.xml"));

        // A screenshot is saved only when that environment variable is set. No check depends on
        // it.
        if (!qEnvironmentVariableIsEmpty("SERVINOLA_SCREENSHOTS"))
            w.grab().save(qEnvironmentVariable("SERVINOLA_SCREENSHOTS") + "/preview.png");
    }

    // "Araçlar" fits the page to the window; "Hızlı Dışa Aktar" writes a PDF named after the
    // report without asking, never over an earlier one.
    void toolsAndQuickExport()
    {
        PreviewWindow w(threePages());
        // The fit checks below compare against the scroll area's height, so the window is sized
        // and exposed before any fitting.
        w.resize(900, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tools = w.findChild<QToolButton*>(QStringLiteral("btn_Araclar"));
        QVERIFY(tools && tools->menu());
        QVERIFY(w.findChild<QToolButton*>(QStringLiteral("btn_HizliDisaAktar")));
        // Both fit modes are actions inside the tools button's menu, found by object name.
        tools->menu()->findChild<QAction*>(QStringLiteral("act_SayfaGenisligi"))->trigger();
        const double width = w.zoom();
        tools->menu()->findChild<QAction*>(QStringLiteral("act_TumSayfa"))->trigger();
        const double whole = w.zoom();
        QVERIFY2(whole < width, qPrintable(QStringLiteral("%1 %2").arg(whole).arg(width)));  // an A4 page is taller than wide
        auto* canvas = w.findChild<QLabel*>(QStringLiteral("lbl_Sayfa"));
        auto* scroll = w.findChild<QWidget*>(QStringLiteral("scr_Sayfa"));
        // deviceIndependentSize divides the pixmap's pixel size by its device pixel ratio. That
        // keeps the comparison with the widget height valid on high-DPI screens.
        QVERIFY(canvas->pixmap().deviceIndependentSize().height() <= scroll->height());

        QTemporaryDir dir;
        // Both exports go to the same folder. The second gets " (2)" before the extension instead
        // of replacing the first.
        const QString first = w.quickExport(dir.path());
        const QString second = w.quickExport(dir.path());
        QCOMPARE(QFileInfo(first).fileName(), QString("liste.pdf"));
        QCOMPARE(QFileInfo(second).fileName(), QString("liste (2).pdf"));
        QFile pdf(first);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Every PDF file starts with "%PDF-", so this confirms a real PDF was written.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // A receipt previewed for a thermal printer prints there in ESC/POS, not as a page.
    void thermalPrinterGetsTheTicket()
    {
        // The capture sink records jobs for the printer named "TERMAL". It is cleared before the
        // checks, because the sink is a local and a failed check returns from the slot.
        CapturePrintSink sink({"TERMAL"});
        setDefaultPrintSink(&sink);
        const auto t = ReportTemplate::parse(R"(<report name="fis"><page paper="roll80"/>
            <title height="6"><text x="0" y="0" width="74" height="6">Çay ve şiş</text></title></report>)");
        PreviewWindow w(prepareReport(t, ReportData()));
        w.setPrinter("TERMAL");
        // A printer is chosen but no ESC/POS options are set yet, so printThermal throws
        // ReportError instead of printing.
        QVERIFY_THROWS_EXCEPTION(ReportError, w.printThermal(1));  // not set up as thermal
        EscPosOptions o;
        o.cut = true;
        w.setThermal(o);
        // Two copies are requested with cut on, yet only one job is recorded.
        w.printThermal(2);
        setDefaultPrintSink(nullptr);
        QCOMPARE(sink.jobs.size(), size_t(1));
        const QByteArray ticket = sink.jobs[0].raw;
        QVERIFY(ticket.startsWith("\x1b@\x1bt\x0d"));
        QVERIFY(ticket.contains(QByteArray("\x80" "ay ve \x9f" "i\x9f")));  // CP857
        // That sequence appears twice, once per copy requested from printThermal(2).
        QCOMPARE(ticket.count("\x1dVB"), 2);
    }

    // The handler alone is not enough: without a template path the design button stays disabled.
    void designNeedsATemplate()
    {
        PreviewWindow w(threePages());
        w.setDesignHandler([](const QString&) {});
        QVERIFY(!w.findChild<QToolButton*>("btn_Dizayn")->isEnabled());
    }

    // A prepared report kept in a file loads back with the same pages; anything else is refused.
    void savedReportLoadsBack()
    {
        QTemporaryDir dir;
        PreviewWindow w(threePages(), QStringLiteral("/x/rapor/liste.xml"));
        w.savePrepared(dir.filePath("liste.svr"));
        // The window starts empty and takes everything, title included, from the loaded file.
        PreviewWindow again(PreparedReport{});
        again.loadPrepared(dir.filePath("liste.svr"));
        QCOMPARE(again.windowTitle(), QString("Liste"));
        // A write() then read() round trip keeps the plain text of every page.
        QCOMPARE(PreparedReport::read(threePages().write()).plainText(), threePages().plainText());
        QCOMPARE(again.findChild<QLabel*>("lbl_SayfaSayisi")->text(), w.findChild<QLabel*>("lbl_SayfaSayisi")->text());
        QVERIFY(!again.findChild<QToolButton*>("btn_Dizayn")->isEnabled());  // no template behind it
        QFile other(dir.filePath("baska.svr"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // This is valid JSON but has a different "format", and loading it throws ReportError.
        other.write(R"({"format": "baska"})");
        other.close();
        QVERIFY_THROWS_EXCEPTION(ReportError, again.loadPrepared(dir.filePath("baska.svr")));
        // Changing one "kind" value to a number the reader does not know makes read() throw,
        // rather than skip that item.
        QByteArray bad = threePages().write().replace(R"("kind":0)", R"("kind":9)");
        QVERIFY_THROWS_EXCEPTION(ReportError, PreparedReport::read(bad));
    }

    // The outline lists the groups and leads to the page each starts on.
    void outlineLeadsToTheGroups()
    {
        PreviewWindow w(grouped());
        auto* outline = w.findChild<QListWidget*>("lst_AnaHat");
        // isVisibleTo(&w) checks visibility relative to the window, so it works even though the
        // window is never shown. The outline starts hidden until its button is clicked.
        QVERIFY(outline && !outline->isVisibleTo(&w));
        w.findChild<QToolButton*>("btn_AnaHat")->click();
        QVERIFY(outline->isVisibleTo(&w));
        QCOMPARE(outline->count(), 3);
        QCOMPARE(outline->item(2)->text(), QString("GRUP 3"));
        // Each outline item stores its start page in Qt::UserRole, and selecting the row moves the
        // view there.
        outline->setCurrentRow(2);
        QCOMPARE(w.currentPage(), outline->item(2)->data(Qt::UserRole).toInt());
        // GRUP 3 starts after 80 rows and two headers: 80 × 5 + 2 × 8 = 416 mm. That is more than
        // an A4 page's 297 mm, so its page cannot be 0.
        QVERIFY(w.currentPage() > 0);
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            w.resize(1100, 700);
            w.show();
            QApplication::processEvents();
            w.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/preview.png");
        }
    }

    // The page chosen for this print is the page printed: A5 across instead of the report's A4.
    void pageSetupIsThePagePrinted()
    {
        QTemporaryDir dir;
        PreviewWindow w(threePages());
        // This page layout replaces the report's own A4 for this print only.
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                                    QPageLayout::Millimeter));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("a5.pdf"));
        w.printOn(printer, 0, 0);
        QProcess info;
        // This needs the external pdfinfo tool and waits up to 20 seconds for it.
        info.start(QStringLiteral("pdfinfo"), {dir.filePath("a5.pdf")});
        QVERIFY2(info.waitForFinished(20000), "pdfinfo (poppler-utils) did not run");
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // A5 landscape is 210 × 148 mm, which is about 595.3 × 419.5 points at 72 per inch. The
        // pattern therefore accepts 594–595 by 419–420 to allow for rounding.
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+59[45](\\.\\d+)? x 4(19|20)"))), qPrintable(out));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets in every slot need.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
