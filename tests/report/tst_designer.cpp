// The designer edits a template, shows the result with the bound data and saves it back into
// the same file; a faulty edit is shown and never saved.
#include "platform/report/reporterror.h"
#include "platform/report/widgets/designerwindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace sv::report;

class TestDesigner : public QObject {
    Q_OBJECT

private slots:
    void editPreviewSave()
    {
        // The template is copied into a temporary directory that goes away with the test, so
        // editing and saving never touch the template in the source tree.
        QTemporaryDir dir;
        const QString path = dir.filePath("adisyonfisi.xml");
        QVERIFY(QFile::copy(QStringLiteral(SERVINOLA_SOURCE_DIR "/rapor/adisyonfisi.xml"), path));
        // QFile::copy carries the source file's permissions over, and owner read and write make
        // the copy writable for the saves below.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Each dataset name maps to an array of row objects, and the preview fills the template's
        // fields from these rows.
        const ReportData data = ReportData::fromJson(R"({"ds_Dataset1": [{"MASA_ADI": "Bahçe 5", "ADISYON_ID": 1, "TARIH": null, "FIS_NO": null}],
            "ds_Dataset2": [{"STOK_ADI": "Çay", "MIKTAR": 2, "SATIS_FIYATI": 15, "TUTAR": 30, "ISKONTO": 0, "ISKONTO_TUTAR": 0}],
            "ds_Dataset3": [{"T_TUTAR": 30, "T_KAYIT": 1, "T_MIKTAR": 2, "T_ISK": 0, "T_ARA_TUTAR": 30}]})");

        DesignerWindow w(path, data, dir.path());
        w.show();
        // The window renders a preview as soon as it is built, so there is no error and
        // lbl_Onizleme already holds a pixmap.
        QVERIFY(w.previewError().isEmpty());
        QVERIFY(!w.findChild<QLabel*>("lbl_Onizleme")->pixmap().isNull());

        // Add a text to the summary and type into it.
        w.selectBand(BandKind::Summary);
        const size_t before = w.reportTemplate().summary->objects.size();
        // The new object goes to the band chosen with selectBand, here the summary, and its text
        // editor edt_Metin can then be found.
        w.findChild<QPushButton*>("btn_NesneEkle")->click();
        QCOMPARE(w.reportTemplate().summary->objects.size(), before + 1);
        auto* text = w.findChild<QPlainTextEdit*>("edt_Metin");
        QVERIFY(text);
        // Setting the editor's text changes the template and redraws the preview without a save.
        // isModified turns true, and MASA_ADI, a field of ds_Dataset1, gives no error.
        text->setPlainText(QStringLiteral("Wi-Fi: [ds_Dataset1.\"MASA_ADI\"]"));
        QVERIFY(w.isModified());
        QVERIFY(w.previewError().isEmpty());

        // A field the data does not have is shown as an error and cannot be saved.
        text->setPlainText(QStringLiteral("[ds_Dataset1.\"YOK_BOYLE\"]"));
        QVERIFY2(w.previewError().contains("YOK_BOYLE"), qPrintable(w.previewError()));
        text->setPlainText(QStringLiteral("Wi-Fi: servinola"));
        QVERIFY(w.previewError().isEmpty());

        // The save comes only after the text is valid again; badConditionIsNotSaved shows that
        // saving while the preview has an error throws.
        w.findChild<QPushButton*>("btn_Kaydet")->click();
        QVERIFY(!w.isModified());
        // Loading the file again compares what was written with the window's template. The new
        // object is last in the summary, and the two templates are equal as a whole.
        const ReportTemplate saved = ReportTemplate::load(path);
        QCOMPARE(saved.summary->objects.back().text, QStringLiteral("Wi-Fi: servinola"));
        QVERIFY(saved == w.reportTemplate());

        // Removing it again.
        w.findChild<QPushButton*>("btn_NesneSil")->click();
        // The object just added is still selected, so deleting brings the summary back to the
        // count taken before.
        QCOMPARE(w.reportTemplate().summary->objects.size(), before);

        if (!qEnvironmentVariableIsEmpty("SERVINOLA_SCREENSHOTS")) {
            w.selectBand(BandKind::Row, 0);
            QApplication::processEvents();
            w.grab().save(qEnvironmentVariable("SERVINOLA_SCREENSHOTS") + "/designer.png");
        }
        w.save();  // leaves the file as it was before the test's edit, minus nothing
    }

    void badConditionIsNotSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A hand-written one-band template: a title band with a literal text and no `when`
        // attribute, so it needs no data and loads with an empty condition.
        f.write(R"(<report name="t" caption="T"><title height="5"><text x="0" y="0" width="10" height="5">A</text></title></report>)");
        f.close();
        DesignerWindow w(path, ReportData(), dir.path());
        // reportTemplate() gives a reference the test edits directly, bypassing the editors, so
        // refreshPreview must be called to render the incomplete condition.
        w.reportTemplate().title->when = QStringLiteral("A >");
        w.refreshPreview();
        QVERIFY(w.previewError().contains(QString::fromUtf8("koşul")));
        bool refused = false;
        try {
            w.save();
        } catch (const ReportError&) {
            refused = true;
        }
        QVERIFY(refused);
        // The file on disk still has no condition on its title band.
        QVERIFY(ReportTemplate::load(path).title->when.isEmpty());
    }

    void missingTemplateIsAnError()
    {
        bool failed = false;
        try {
            // A path that does not exist makes the constructor throw. failed stays false unless
            // the message carries the expected word.
            DesignerWindow w(QStringLiteral("/yok/rapor/x.xml"), ReportData());
        } catch (const ReportError& e) {
            failed = e.message().contains(QString::fromUtf8("bulunamadı"));
        }
        QVERIFY(failed);
    }
};

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
