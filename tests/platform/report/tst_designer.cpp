// The designer edits a template, shows the result with the bound data and saves it back into
// the same file; a faulty edit is shown and never saved. Whatever it builds - every object and
// band kind - the engine loads again from the saved file and lays out the same way.
#include "platform/report/engine.h"
#include "platform/report/reporterror.h"
#include "platform/report/widgets/designerwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace sv::report;

namespace {

// Returns true only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Fixes the clock and the Turkish locale so that dates, page numbers and numbers format the same
// way on every run. For example, 30 comes out as "30,00" with a comma decimal.
PrepareOptions fixedOptions(const QString& programDir)
{
    PrepareOptions o;
    o.programDir = programDir;
    o.now = QDateTime(QDate(2024, 5, 10), QTime(20, 5));
    o.locale = QLocale(QLocale::Turkish, QLocale::Turkey);
    return o;
}

// Everything laid out, not only the texts: kind, band, place and content of every item.
QString layoutDump(const ReportTemplate& t, const ReportData& data, const QString& programDir)
{
    // Writes one line per laid-out item: kind and band as integers, the rectangle to two decimals,
    // the text, and the fill's color name (empty when no fill is set). Two templates compare equal
    // here only if every item matches across every page.
    const PreparedReport r = prepareReport(t, data, fixedOptions(programDir));
    QString out;
    for (int p = 0; p < r.pageCount(); ++p) {
        out += QStringLiteral("--- page %1\n").arg(p + 1);
        for (const PreparedItem& i : r.pages[size_t(p)].items)
            out += QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8\n")
                       .arg(int(i.kind)).arg(int(i.band))
                       .arg(i.rect.x(), 0, 'f', 2).arg(i.rect.y(), 0, 'f', 2)
                       .arg(i.rect.width(), 0, 'f', 2).arg(i.rect.height(), 0, 'f', 2)
                       .arg(i.text, i.fill.isValid() ? i.fill.name() : QString());
    }
    return out;
}

// Lays out the report with the fixed options and returns its text, used to check what ends up on
// the page.
QString plainText(const ReportTemplate& t, const ReportData& data, const QString& programDir)
{
    return prepareReport(t, data, fixedOptions(programDir)).plainText();
}

// Two groups with two rows each. Sütlaç at 8 is the row later cut off by the filter TUTAR > 10.
const char* kSales = R"({"ds_Dataset1": [{"MASA_ADI": "Bahçe 5"}],
    "ds_Dataset2": [{"GRUBU": "İÇECEK", "STOK_ADI": "Çay", "TUTAR": 30},
                    {"GRUBU": "İÇECEK", "STOK_ADI": "Kola", "TUTAR": 45},
                    {"GRUBU": "TATLI", "STOK_ADI": "Baklava", "TUTAR": 120},
                    {"GRUBU": "TATLI", "STOK_ADI": "Sütlaç", "TUTAR": 8}]})";

// A template with only a data section sorted by GRUBU. Its row holds two texts, the name and the
// masked amount.
const char* kRowsOnly = R"(<report name="satis" caption="Satış">
  <page paper="A4" font="DejaVu Sans" font-size="9"/>
  <data source="ds_Dataset2" sort="GRUBU">
    <row height="5">
      <text x="0" y="0" width="60" height="5">[STOK_ADI]</text>
      <text x="60" y="0" width="30" height="5" align="right" mask="#,##0.00">[TUTAR]</text>
    </row>
  </data>
</report>)";

// Fires the action found by object name. It fails when the action is missing or disabled, so a
// disabled action cannot pass unnoticed.
void trigger(QWidget& w, const char* action)
{
    auto* a = w.findChild<QAction*>(QLatin1String(action));
    QVERIFY2(a, action);
    QVERIFY2(a->isEnabled(), action);
    a->trigger();
}

// Looks up a form widget by object name and returns null when there is none.
template <typename T>
T* field(QWidget& w, const char* name)
{
    return w.findChild<T*>(QLatin1String(name));
}

}  // namespace

class TestDesigner : public QObject {
    Q_OBJECT

private slots:
    // Loads a template shipped with the program, edits a text in the preview, shows that a faulty
    // field is reported, saves, and removes the text again.
    void editPreviewSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("adisyonfisi.xml");
        QVERIFY(QFile::copy(QStringLiteral(SERVINOLA_SOURCE_DIR "/rapor/adisyonfisi.xml"), path));
        // QFile::copy keeps the source's permissions. Making the copy owner-writable lets it be
        // saved over.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Null values stand in for TARIH and FIS_NO, so the preview must render fields that have
        // no value.
        const ReportData data = ReportData::fromJson(R"({"ds_Dataset1": [{"MASA_ADI": "Bahçe 5", "ADISYON_ID": 1, "TARIH": null, "FIS_NO": null}],
            "ds_Dataset2": [{"STOK_ADI": "Çay", "MIKTAR": 2, "SATIS_FIYATI": 15, "TUTAR": 30, "ISKONTO": 0, "ISKONTO_TUTAR": 0}],
            "ds_Dataset3": [{"T_TUTAR": 30, "T_KAYIT": 1, "T_MIKTAR": 2, "T_ISK": 0, "T_ARA_TUTAR": 30}]})");

        DesignerWindow w(path, data, dir.path());
        w.show();
        QVERIFY(w.previewError().isEmpty());
        // Right after being shown, the window has already rendered a preview image.
        QVERIFY(!w.findChild<QLabel*>("lbl_Onizleme")->pixmap().isNull());

        // Add a text to the summary and type into it.
        w.selectBand(BandKind::Summary);
        // Object count before the add, so the add and later the delete can be checked against it.
        const size_t before = w.reportTemplate().summary->objects.size();
        trigger(w, "act_MetinEkle");
        QCOMPARE(w.reportTemplate().summary->objects.size(), before + 1);
        auto* text = field<QPlainTextEdit>(w, "edt_Metin");
        QVERIFY(text);
        // A field taken from the bound data keeps the preview free of errors, but marks the
        // template as modified.
        text->setPlainText(QStringLiteral("Wi-Fi: [ds_Dataset1.\"MASA_ADI\"]"));
        QVERIFY(w.isModified());
        QVERIFY(w.previewError().isEmpty());

        // A field the data does not have is shown as an error and cannot be saved.
        text->setPlainText(QStringLiteral("[ds_Dataset1.\"YOK_BOYLE\"]"));
        // The preview error names the unknown field. Typing a valid text afterwards clears the
        // error again.
        QVERIFY2(w.previewError().contains("YOK_BOYLE"), qPrintable(w.previewError()));
        text->setPlainText(QStringLiteral("Wi-Fi: servinola"));
        QVERIFY(w.previewError().isEmpty());

        w.findChild<QPushButton*>("btn_Kaydet")->click();
        QVERIFY(!w.isModified());
        const ReportTemplate saved = ReportTemplate::load(path);
        // The saved file holds the last valid text, and loading it back gives a template equal to
        // the one in the window.
        QCOMPARE(saved.summary->objects.back().text, QStringLiteral("Wi-Fi: servinola"));
        QVERIFY(saved == w.reportTemplate());

        // Removing it again.
        trigger(w, "act_Sil");
        QCOMPARE(w.reportTemplate().summary->objects.size(), before);

        // Screenshots are taken only when the environment asks for them.
        if (!qEnvironmentVariableIsEmpty("SERVINOLA_SCREENSHOTS")) {
            w.selectObject(BandKind::Row, 0, 0);
            QTest::qWait(50);
            w.grab().save(qEnvironmentVariable("SERVINOLA_SCREENSHOTS") + "/designer.png");
        }
    }

    // Every band and object kind the format has, built in the form, saved, and loaded again by
    // the engine: the same layout for the same data.
    void everyKindRoundTrip()
    {
        // Program folder with rapor and resim subfolders. The picture must live under it, and the
        // template is saved inside it.
        QTemporaryDir dir;
        const QString program = dir.filePath("program");
        QVERIFY(QDir().mkpath(program + "/rapor") && QDir().mkpath(program + "/resim"));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkRed);
        QVERIFY(logo.save(program + "/resim/logo.png"));
        const QString path = program + "/rapor/satis.xml";
        QVERIFY(writeFile(path, kRowsOnly));
        const ReportData data = ReportData::fromJson(kSales);

        DesignerWindow w(path, data, program);
        w.show();

        // Page-level bands, each once.
        for (const char* a : {"act_Bant_0", "act_Bant_1", "act_Bant_8", "act_Bant_9"})  // title, page header, summary, page footer
            trigger(w, a);
        ReportTemplate& t = w.reportTemplate();
        QVERIFY(t.title && t.pageHeader && t.summary && t.pageFooter);
        // Page-level bands exist only once. After adding them, canAddBand reports false for the
        // title and addBand refuses a second summary.
        QVERIFY(!w.canAddBand(BandKind::Title));
        QVERIFY(!w.addBand(BandKind::Summary));

        // Title: a text with its properties set in the form, a line, a rectangle and a picture.
        w.selectBand(BandKind::Title);
        // Band height 30 leaves room for the text, the line at 10 and the rectangle at 12.
        field<QDoubleSpinBox>(w, "spn_BantYukseklik")->setValue(30);
        trigger(w, "act_MetinEkle");
        field<QPlainTextEdit>(w, "edt_Metin")->setPlainText(QStringLiteral("SATIŞLAR [ds_Dataset1.\"MASA_ADI\"]"));
        field<QDoubleSpinBox>(w, "spn_X")->setValue(20);
        field<QDoubleSpinBox>(w, "spn_Genislik")->setValue(120);
        field<QDoubleSpinBox>(w, "spn_Yukseklik")->setValue(8);
        field<QDoubleSpinBox>(w, "spn_Boyut")->setValue(14);
        field<QCheckBox>(w, "chk_Kalin")->setChecked(true);
        // The combo box index equals the HAlign enum value.
        field<QComboBox>(w, "cmb_Hizalama")->setCurrentIndex(int(HAlign::Center));
        // The fill is typed as a color name. "#eeeeee" becomes QColor(0xee, 0xee, 0xee).
        field<QLineEdit>(w, "edt_Zemin")->setText(QStringLiteral("#eeeeee"));
        field<QCheckBox>(w, "chk_Sigdir")->setChecked(true);
        QCOMPARE(t.title->objects.back().align, HAlign::Center);
        QCOMPARE(t.title->objects.back().size, 14.0);
        QVERIFY(t.title->objects.back().bold);
        QCOMPARE(t.title->objects.back().fill, QColor(0xee, 0xee, 0xee));

        // The band is selected again before each add so that the title receives the new object.
        w.selectBand(BandKind::Title);
        trigger(w, "act_CizgiEkle");
        // A line is edited by its end points: x + width equals X2 (150).
        field<QDoubleSpinBox>(w, "spn_Y")->setValue(10);
        field<QDoubleSpinBox>(w, "spn_Y2")->setValue(10);
        field<QDoubleSpinBox>(w, "spn_X2")->setValue(150);
        field<QDoubleSpinBox>(w, "spn_Kalinlik")->setValue(0.5);
        const ReportObject& line = t.title->objects.back();
        QCOMPARE(line.kind, ObjectKind::Line);
        QCOMPARE(line.x + line.width, 150.0);
        QCOMPARE(line.height, 0.0);  // y1 moved with y2: still level
        QCOMPARE(line.lineWidth, 0.5);

        w.selectBand(BandKind::Title);
        trigger(w, "act_DikdortgenEkle");
        field<QDoubleSpinBox>(w, "spn_Y")->setValue(12);
        field<QLineEdit>(w, "edt_Zemin")->setText(QStringLiteral("gray"));
        QCOMPARE(t.title->objects.back().kind, ObjectKind::Rect);

        w.selectBand(BandKind::Title);
        // An empty string means the picture was accepted. Its path is stored relative to the
        // program folder.
        QCOMPARE(w.addPicture(program + "/resim/logo.png"), QString());
        QCOMPARE(t.title->objects.back().kind, ObjectKind::Picture);
        QCOMPARE(t.title->objects.back().text, QStringLiteral("resim/logo.png"));
        field<QDoubleSpinBox>(w, "spn_X")->setValue(160);
        // Text, line, rectangle and picture: four objects in the title.
        QCOMPARE(t.title->objects.size(), size_t(4));

        w.selectBand(BandKind::PageHeader);
        trigger(w, "act_MetinEkle");
        // [Page#] resolves to the page number, so page 1 shows "Sayfa 1".
        field<QPlainTextEdit>(w, "edt_Metin")->setPlainText(QStringLiteral("Sayfa [Page#]"));
        w.selectBand(BandKind::PageFooter);
        trigger(w, "act_MetinEkle");
        field<QPlainTextEdit>(w, "edt_Metin")->setPlainText(QStringLiteral("alt bilgi"));
        w.selectBand(BandKind::Summary);
        trigger(w, "act_MetinEkle");
        // The filter keeps 30 + 45 + 120 = 195, which the mask with its TL suffix turns into
        // "195,00TL".
        field<QPlainTextEdit>(w, "edt_Metin")->setPlainText(QStringLiteral("Genel: [SUM(ds_Dataset2.\"TUTAR\")]"));
        field<QComboBox>(w, "cmb_Maske")->setCurrentText(QStringLiteral("###,###,##0.00TL"));
        QCOMPARE(t.summary->objects.back().mask, QStringLiteral("###,###,##0.00TL"));

        // The data section: its filter, a column header, a group on a field, a footer and the
        // band printed when no row is left.
        w.selectSection(0);
        // The filter drops Sütlaç (8) and keeps the other three rows.
        field<QLineEdit>(w, "edt_Suzgec")->setText(QStringLiteral("TUTAR > 10"));
        QCOMPARE(t.sections[0].filter, QStringLiteral("TUTAR > 10"));
        // The section is selected again before each band action so that the band goes into section
        // 0.
        for (const char* a : {"act_Bant_2", "act_Bant_6", "act_Bant_7"}) {  // header, footer, no data
            w.selectSection(0);
            trigger(w, a);
        }
        QVERIFY(t.sections[0].header && t.sections[0].footer && t.sections[0].noData);
        // A header added from the form repeats by default.
        QVERIFY(t.sections[0].header->repeat);
        w.selectSection(0);
        // Header and footer on the same field share one group. Once that group has its footer, a
        // second footer cannot be added.
        QVERIFY(w.addBand(BandKind::GroupHeader, QStringLiteral("GRUBU")));
        QVERIFY(w.addBand(BandKind::GroupFooter, QStringLiteral("GRUBU")));
        QCOMPARE(t.sections[0].groups.size(), size_t(1));
        QVERIFY(!w.canAddBand(BandKind::GroupFooter));  // the selected group has its footer
        // Puts one text into each section band of section 0. The group footer sums TUTAR within
        // its group: 30 + 45 = 75 for İÇECEK, and only 120 for TATLI because of the filter. The
        // footer counts the 3 rows that remain.
        for (auto [kind, text] : {std::pair{BandKind::Header, "Ürün"}, std::pair{BandKind::GroupHeader, "> [GRUBU]"},
                                  std::pair{BandKind::GroupFooter, "[GRUBU] toplam [SUM(TUTAR)]"},
                                  std::pair{BandKind::Footer, "[COUNT()] satır"}, std::pair{BandKind::NoData, "satış yok"}}) {
            w.selectBand(kind, 0);
            trigger(w, "act_MetinEkle");
            field<QPlainTextEdit>(w, "edt_Metin")->setPlainText(QString::fromUtf8(text));
        }

        // A second data section on the first slot.
        w.selectSection(0);
        // The new data section defaults to ds_Dataset1 as its source.
        trigger(w, "act_VeriBolumu");
        QCOMPARE(t.sections.size(), size_t(2));
        QCOMPARE(t.sections[1].source, QStringLiteral("ds_Dataset1"));
        w.selectBand(BandKind::Row, 1);
        trigger(w, "act_MetinEkle");
        field<QPlainTextEdit>(w, "edt_Metin")->setPlainText(QStringLiteral("Masa [MASA_ADI]"));

        QVERIFY2(w.previewError().isEmpty(), qPrintable(w.previewError()));
        const QString text = plainText(t, data, program);
        // The designer built what was meant: filtered, grouped, summed, in band order.
        const QStringList expectedInOrder{"SATIŞLAR Bahçe 5", "Sayfa 1", "Ürün", "> İÇECEK", "Çay | 30,00",
                                          "Kola | 45,00", "İÇECEK toplam 75", "> TATLI", "Baklava | 120,00",
                                          "TATLI toplam 120", "3 satır", "Masa Bahçe 5", "Genel: 195,00TL", "alt bilgi"};
        // Each expected string must appear after the end of the previous match, which checks the
        // order, not just that the text is present.
        qsizetype at = 0;
        for (const QString& e : expectedInOrder) {
            const qsizetype found = text.indexOf(e, at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" not in order in:\n%2").arg(e, text)));
            at = found + e.size();
        }
        // The filtered row is gone. Since rows remain, the no-data band is not printed.
        QVERIFY(!text.contains("Sütlaç"));
        QVERIFY(!text.contains("satış yok"));


        // Saved and loaded again by the engine: the same template, the same layout.
        w.findChild<QPushButton*>("btn_Kaydet")->click();
        QVERIFY(!w.isModified());
        const ReportTemplate loaded = ReportTemplate::load(path);
        // After a save and reload, the template, its full layout and its text are all unchanged.
        QVERIFY(loaded == t);
        QCOMPARE(layoutDump(loaded, data, program), layoutDump(t, data, program));
        QCOMPARE(plainText(loaded, data, program), text);
        const PreparedReport r = prepareReport(loaded, data, fixedOptions(program));
        // A picture that could not be resolved would not show up among the prepared pictures.
        QCOMPARE(r.pictures.size(), size_t(1));  // the picture was found relative to the program folder
        // The first page holds at least one item of each object kind.
        for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Rect, ObjectKind::Picture})
            QVERIFY(std::any_of(r.pages[0].items.begin(), r.pages[0].items.end(), [kind](const PreparedItem& i) { return i.kind == kind; }));

        // No row left: the no-data band instead of the section's bands.
        const ReportData empty = ReportData::fromJson(R"({"ds_Dataset1": [{"MASA_ADI": "Bahçe 5"}],
            "ds_Dataset2": [{"GRUBU": "TATLI", "STOK_ADI": "Sütlaç", "TUTAR": 8}]})");
        // The only row, Sütlaç at 8, fails TUTAR > 10. The no-data band is printed, and the
        // section header is not.
        const QString none = plainText(loaded, empty, program);
        QVERIFY2(none.contains("satış yok") && !none.contains("Ürün"), qPrintable(none));

        if (!qEnvironmentVariableIsEmpty("SERVINOLA_SCREENSHOTS")) {
            const QString shots = qEnvironmentVariable("SERVINOLA_SCREENSHOTS");
            // Index 1 of the title is the line and index 3 the picture, in the order they were
            // added.
            w.selectObject(BandKind::Title, 1);
            QTest::qWait(50);
            w.grab().save(shots + "/designer-line.png");
            w.selectSection(0);
            QTest::qWait(50);
            w.grab().save(shots + "/designer-section.png");
            w.selectObject(BandKind::Title, 3);
            QTest::qWait(50);
            w.grab().save(shots + "/designer-picture.png");
        }
    }

    // Removing an object, a band or a section takes it out of the result; order and undo.
    void removeMoveUndo()
    {
        // Adds a summary with two texts at the same place, so only their order within the band
        // tells them apart.
        QTemporaryDir dir;
        const QString path = dir.filePath("satis.xml");
        QByteArray xml = kRowsOnly;
        xml.replace("</data>", "</data><summary height=\"5\"><text x=\"0\" y=\"0\" width=\"50\" height=\"5\">SİLİNECEK</text>"
                               "<text x=\"0\" y=\"0\" width=\"50\" height=\"5\">KALACAK</text></summary>");
        QVERIFY(writeFile(path, xml));
        const ReportData data = ReportData::fromJson(kSales);
        DesignerWindow w(path, data, dir.path());
        w.show();
        ReportTemplate& t = w.reportTemplate();
        auto* preview = w.findChild<QLabel*>("lbl_Onizleme");
        QVERIFY(plainText(t, data, dir.path()).contains("SİLİNECEK"));
        // A freshly opened template has nothing to undo.
        QVERIFY(!w.canUndo());

        // Order within the band.
        w.selectObject(BandKind::Summary, 0);
        // The first object cannot move up. Moving it down and then up puts it back at index 0.
        QVERIFY(!w.findChild<QAction*>("act_Yukari")->isEnabled());
        trigger(w, "act_Asagi");
        QCOMPARE(t.summary->objects[1].text, QStringLiteral("SİLİNECEK"));
        trigger(w, "act_Yukari");
        QCOMPARE(t.summary->objects[0].text, QStringLiteral("SİLİNECEK"));

        // Removing the object: gone from the result shown and from the saved file.
        const QImage shown = preview->pixmap().toImage();
        w.selectObject(BandKind::Summary, 0);
        trigger(w, "act_Sil");
        QCOMPARE(t.summary->objects.size(), size_t(1));
        QVERIFY(!plainText(t, data, dir.path()).contains("SİLİNECEK"));
        QVERIFY(plainText(t, data, dir.path()).contains("KALACAK"));
        QVERIFY(preview->pixmap().toImage() != shown);
        // save() writes the template without the deleted object, as the reload confirms.
        w.save();
        QVERIFY(!plainText(ReportTemplate::load(path), data, dir.path()).contains("SİLİNECEK"));

        // Undo brings it back in its place; typing into one field undoes as one step.
        w.undo();
        QCOMPARE(t.summary->objects.size(), size_t(2));
        QCOMPARE(t.summary->objects[0].text, QStringLiteral("SİLİNECEK"));
        QVERIFY(w.isModified());
        w.selectObject(BandKind::Summary, 1);
        auto* text = field<QPlainTextEdit>(w, "edt_Metin");
        // Three edits in a row to one field form a single undo step, so one undo brings back
        // "KALACAK".
        text->setPlainText(QStringLiteral("K"));
        text->setPlainText(QStringLiteral("KA"));
        text->setPlainText(QStringLiteral("KAL"));
        w.undo();
        QCOMPARE(t.summary->objects[1].text, QStringLiteral("KALACAK"));

        // A section's row stays; the summary band and then the data section go, each from the result.
        w.selectBand(BandKind::Row, 0);
        // A section's row band cannot be deleted, so the delete action is disabled.
        QVERIFY(!w.findChild<QAction*>("act_Sil")->isEnabled());
        w.selectBand(BandKind::Summary);
        trigger(w, "act_Sil");
        QVERIFY(!t.summary);
        QVERIFY(!plainText(t, data, dir.path()).contains("KALACAK"));
        QVERIFY(plainText(t, data, dir.path()).contains("Baklava"));
        w.selectSection(0);
        // Deleting the only data section leaves no bands, which the preview reports as an error.
        // Undo restores the section.
        trigger(w, "act_Sil");
        QVERIFY(t.sections.empty());
        QVERIFY2(!w.previewError().isEmpty(), "a template without bands is an error");
        w.undo();
        QCOMPARE(t.sections.size(), size_t(1));
        QVERIFY(w.previewError().isEmpty());
        QVERIFY(plainText(t, data, dir.path()).contains("Baklava"));
    }

    // A picture must come from the program folder and is kept relative to it.
    void pictureOutsideProgramFolderIsRefused()
    {
        // Sets up one picture inside the program folder, one outside it, a non-image with a .png
        // name, a link inside that points outside, and a path that does not exist.
        QTemporaryDir dir;
        const QString program = dir.filePath("program");
        QVERIFY(QDir().mkpath(program + "/resim"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(program + "/resim/logo.png"));
        QVERIFY(img.save(dir.filePath("disarida.png")));
        QVERIFY(writeFile(program + "/notlar.png", "not a picture"));
        QVERIFY(QFile::link(dir.filePath("disarida.png"), program + "/baglanti.png"));
        const QString path = program + "/satis.xml";
        QVERIFY(writeFile(path, kRowsOnly));

        DesignerWindow w(path, ReportData::fromJson(kSales), program);
        ReportTemplate& t = w.reportTemplate();
        w.selectBand(BandKind::Row, 0);
        // Each candidate must be refused with a message, leaving the row's two texts alone.
        for (const QString& refused : {dir.filePath("disarida.png"), program + "/../disarida.png", program + "/baglanti.png",
                                       program + "/notlar.png", program + "/yok.png"}) {
            const QString error = w.addPicture(refused);
            QVERIFY2(!error.isEmpty(), qPrintable(refused));
            QCOMPARE(t.sections[0].row.objects.size(), size_t(2));
        }
        QVERIFY(w.addPicture(dir.filePath("disarida.png")).contains(QString::fromUtf8("program klasöründe")));
        // Refused pictures do not mark the template as modified.
        QVERIFY(!w.isModified());

        // "." and ".." are resolved before the check, and the stored path is the normalized
        // relative "resim/logo.png".
        QCOMPARE(w.addPicture(program + "/./resim/../resim/logo.png"), QString());
        QCOMPARE(t.sections[0].row.objects.back().text, QStringLiteral("resim/logo.png"));
        // Replacing the file of the selected picture is held to the same rule.
        QVERIFY(!w.setPictureFile(dir.filePath("disarida.png")).isEmpty());
        QCOMPARE(t.sections[0].row.objects.back().text, QStringLiteral("resim/logo.png"));
        QCOMPARE(field<QLineEdit>(w, "edt_Dosya")->text(), QStringLiteral("resim/logo.png"));
    }

    void badConditionIsNotSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.xml");
        // A template with a title but no data section, opened with empty data.
        QVERIFY(writeFile(path, R"(<report name="t" caption="T"><title height="5"><text x="0" y="0" width="10" height="5">A</text></title></report>)"));
        DesignerWindow w(path, ReportData(), dir.path());
        w.selectBand(BandKind::Title);
        // An incomplete condition is kept in the template exactly as typed, and the preview
        // reports it as a condition error.
        field<QLineEdit>(w, "edt_BantKosul")->setText(QStringLiteral("A >"));
        QCOMPARE(w.reportTemplate().title->when, QStringLiteral("A >"));
        QVERIFY(w.previewError().contains(QString::fromUtf8("koşul")));
        bool refused = false;
        // Saving throws ReportError instead of writing the file, so the file's title still has no
        // condition.
        try {
            w.save();
        } catch (const ReportError&) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(ReportTemplate::load(path).title->when.isEmpty());
    }

    // Opening a path that does not exist throws ReportError from the constructor, and its message
    // says the template was not found.
    void missingTemplateIsAnError()
    {
        bool failed = false;
        try {
            // The constructor is called without a program folder argument.
            DesignerWindow w(QStringLiteral("/yok/rapor/x.xml"), ReportData());
        } catch (const ReportError& e) {
            failed = e.message().contains(QString::fromUtf8("bulunamadı"));
        }
        QVERIFY(failed);
    }
};

// Expands to a main() that creates the application object and runs every private slot of
// TestDesigner.
QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
