// The preview window, driven through its controls' object names.
#include "platform/report/report.h"
#include "platform/report/widgets/previewwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace sv::report;

namespace {

// 120 rows of one 5-high band, under a 6-high page footer on A4, lay out as the three pages the
// tests expect; the footer prints the page number and the page total.
PreparedReport threePages()
{
    QByteArray json = R"({"ds_Dataset1": [)";
    // The comma goes only before the second and later objects, which keeps the array valid JSON: i
    // = 1 gives {"N": 1, "AD": "Satır 1"}, and i = 2 gives ,{"N": 2, "AD": "Satır 2"}.
    for (int i = 1; i <= 120; ++i)
        json += QStringLiteral(R"(%1{"N": %2, "AD": "Satır %2"})").arg(QLatin1String(i > 1 ? "," : "")).arg(i).toUtf8();
    json += "]}";
    const auto t = ReportTemplate::parse(R"(<report name="liste" caption="Liste"><page paper="A4"/>
        <data source="ds_Dataset1"><row height="5"><text x="0" y="0" width="80" height="5">[AD]</text></row></data>
        <page-footer height="6"><text x="0" y="1" width="80" height="5">Sayfa [Page#]/[TotalPages#]</text></page-footer></report>)");
    return prepareReport(t, ReportData::fromJson(json));
}

}  // namespace

class TestPreview : public QObject {
    Q_OBJECT

private slots:
    void navigateFindExport()
    {
        PreviewWindow w(threePages(), QStringLiteral("/x/rapor/liste.xml"));
        QString designed;
        // The handler records the path it is called with, which should be the template path given
        // to the constructor.
        w.setDesignHandler([&](const QString& path) { designed = path; });
        w.show();
        // The title is the template's caption, "Liste", not its name.
        QCOMPARE(w.windowTitle(), QStringLiteral("Liste"));
        auto* pageBox = w.findChild<QSpinBox*>("spn_Sayfa");
        QVERIFY(pageBox);
        // The spin box counts pages from 1, while currentPage() counts from 0, so spin value 2 is
        // page 1.
        QCOMPARE(pageBox->maximum(), 3);
        QCOMPARE(w.findChild<QLabel*>("lbl_SayfaSayisi")->text().trimmed(), QStringLiteral("/ 3"));

        w.findChild<QToolButton*>("btn_SonrakiSayfa")->click();
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(pageBox->value(), 2);
        w.findChild<QToolButton*>("btn_SonSayfa")->click();
        QCOMPARE(w.currentPage(), 2);
        w.findChild<QToolButton*>("btn_SonrakiSayfa")->click();
        QCOMPARE(w.currentPage(), 2);  // stays on the last page
        pageBox->setValue(1);
        QCOMPARE(w.currentPage(), 0);

        // Find moves to the page that holds the text; repeated, it goes on to the next hit.
        auto* find = w.findChild<QLineEdit*>("edt_Bul");
        // The search ignores case: "satır 11" finds "Satır 11" on the first page.
        find->setText(QString::fromUtf8("satır 11"));
        w.findChild<QToolButton*>("btn_Bul")->click();
        QCOMPARE(w.currentPage(), 0);   // "Satır 11"
        // findNext goes past the current hit. The only other rows containing the text are 110 to
        // 119, so the next hit is on the third page.
        QVERIFY(w.findNext(find->text()));
        QCOMPARE(w.currentPage(), 2);   // "Satır 110" on the third page
        QVERIFY(!w.findNext(QStringLiteral("yok böyle")));

        const double before = w.zoom();
        w.findChild<QToolButton*>("btn_Yakinlastir")->click();
        QVERIFY(w.zoom() > before);
        // The page label's pixmap is drawn at the current zoom, so two steps out after one step in
        // leave it narrower than the zoomed-in width.
        const QSize big = w.findChild<QLabel*>("lbl_Sayfa")->pixmap().size();
        w.findChild<QToolButton*>("btn_Uzaklastir")->click();
        w.findChild<QToolButton*>("btn_Uzaklastir")->click();
        QVERIFY(w.findChild<QLabel*>("lbl_Sayfa")->pixmap().width() < big.width());

        QTemporaryDir dir;
        // A PDF export returns a list holding just the path it wrote.
        QCOMPARE(w.exportTo(dir.filePath("liste.pdf")), QStringList{dir.filePath("liste.pdf")});
        QVERIFY(QFileInfo(dir.filePath("liste.pdf")).size() > 0);

        auto* design = w.findChild<QToolButton*>("btn_Dizayn");
        QVERIFY(design->isEnabled());
        design->click();
        QCOMPARE(designed, QStringLiteral("/x/rapor/liste.xml"));

        if (!qEnvironmentVariableIsEmpty("SERVINOLA_SCREENSHOTS"))
            w.grab().save(qEnvironmentVariable("SERVINOLA_SCREENSHOTS") + "/preview.png");
    }

    void designNeedsATemplate()
    {
        // Without a template path, the design button stays disabled even with a handler set.
        PreviewWindow w(threePages());
        w.setDesignHandler([](const QString&) {});
        QVERIFY(!w.findChild<QToolButton*>("btn_Dizayn")->isEnabled());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
