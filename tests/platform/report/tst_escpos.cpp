// Thermal printers: the shipped receipt and kitchen templates laid out on the character grid in
// ESC/POS, read back the way a printer reads them (tests/support/escposreader).
#include "escposreader.h"
#include "platform/report/escpos.h"
#include "platform/report/report.h"
#include "platform/report/reporterror.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace sv::report;
using sv::test::EscPosJob;
using sv::test::readEscPos;

namespace {

const QLocale tr(QLocale::Turkish, QLocale::Turkey);

// A check with Turkish letters in a product name and in a kitchen note, and a total above 1000.
const QByteArray kCheck = R"({
  "ds_Dataset1": [{"ADISYON_ID": 41, "MASA_ADI": "BAHÇE 3", "TARIH": "2024-05-10T20:05:00", "FIS_NO": 7,
                   "ACIKLAMA": "Doğum günü masası"}],
  "ds_Dataset2": [
    {"STOK_ADI": "ÇĞİÖŞÜ çğıöşü", "MIKTAR": 2, "SATIS_FIYATI": 25, "TUTAR": 50, "ISKONTO": 0, "ISKONTO_TUTAR": 0,
     "YAZDIR_KALAN": 2, "MUTFAK_ACIKLAMA": "Az pişmiş, soğansız"},
    {"STOK_ADI": "İSKENDER", "MIKTAR": 1, "SATIS_FIYATI": 1184.5, "TUTAR": 1184.5, "ISKONTO": 0, "ISKONTO_TUTAR": 0,
     "YAZDIR_KALAN": 1, "MUTFAK_ACIKLAMA": null}
  ],
  "ds_Dataset3": [{"T_TUTAR": 1234.5, "T_KAYIT": 2, "T_MIKTAR": 3, "T_ISK": 0, "T_ARA_TUTAR": 1234.5}]
})";

PreparedReport prepared(const QByteArray& xmlOrName, const QByteArray& json = kCheck, const QString& dir = QString())
{
    const ReportTemplate t = xmlOrName.startsWith('<')
                                 ? ReportTemplate::parse(xmlOrName)
                                 : ReportTemplate::load(QStringLiteral(SERVINOLA_SOURCE_DIR "/rapor/%1.xml")
                                                            .arg(QString::fromLatin1(xmlOrName)));
    PrepareOptions o;
    o.now = QDateTime(QDate(2024, 5, 10), QTime(21, 30));
    o.locale = tr;
    o.programDir = dir;
    return prepareReport(t, ReportData::fromJson(json), o);
}

EscPosOptions thermal(int columns = 48, int codePage = 857, int table = 13)
{
    EscPosOptions o;
    o.columns = columns;
    o.codePage = codePage;
    o.tableNumber = table;
    return o;
}

QString lines(const EscPosJob& job)
{
    return job.texts().join(QLatin1Char('\n'));
}

}  // namespace

class TestEscPos : public QObject {
    Q_OBJECT

private slots:
    // The ticket starts with the initialisation and the table; Turkish letters of names and notes
    // arrive as that table's bytes and read back as written.
    void turkishLettersInThePrintersTable_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("expectedBytes");  // ş, İ, ğ, ı in that table
        QTest::newRow("CP857, 13") << 857 << 13 << QByteArray("\x9f\x98\xa7\x8d");
        QTest::newRow("CP857, 61") << 857 << 61 << QByteArray("\x9f\x98\xa7\x8d");
        QTest::newRow("Windows-1254, 48") << 1254 << 48 << QByteArray("\xfe\xdd\xf0\xfd");
    }
    void turkishLettersInThePrintersTable()
    {
        QFETCH(int, codePage);
        QFETCH(int, table);
        QFETCH(QByteArray, expectedBytes);
        for (const char* name : {"mutfakfisi", "adisyonfisi"}) {
            const QByteArray bytes = escPosTicket(prepared(name), thermal(48, codePage, table));
            QVERIFY(bytes.startsWith(QByteArray("\x1b@\x1bt", 4) + char(table)));
            for (char b : expectedBytes)
                QVERIFY2(bytes.contains(b), name);
            const EscPosJob job = readEscPos(bytes);
            QVERIFY2(job.problems.isEmpty(), qPrintable(job.problems.join(", ")));
            QCOMPARE(job.inits, 1);
            QCOMPARE(job.tables, QList<int>{table});
            QVERIFY2(job.find("ÇĞİÖŞÜ çğıöşü") >= 0, qPrintable(lines(job)));
            QVERIFY2(job.find("İSKENDER") >= 0, qPrintable(lines(job)));
        }
        const EscPosJob kitchen = readEscPos(escPosTicket(prepared("mutfakfisi"), thermal(48, codePage, table)));
        QVERIFY2(kitchen.find("Az pişmiş, soğansız") >= 0, qPrintable(lines(kitchen)));
        QVERIFY2(kitchen.find("Doğum günü masası") >= 0, qPrintable(lines(kitchen)));
    }

    // The receipt on 80 mm (48 and 42 characters) and 58 mm (32): no line runs past the paper,
    // the total stands right-aligned in the Turkish format at the last column, rules are dashes
    // across, and the template's large and bold texts print double and emphasised.
    void receiptOnTheCharacterGrid_data()
    {
        QTest::addColumn<int>("columns");
        QTest::newRow("80 mm, 48") << 48;
        QTest::newRow("80 mm, 42") << 42;
        QTest::newRow("58 mm, 32") << 32;
    }
    void receiptOnTheCharacterGrid()
    {
        QFETCH(int, columns);
        const EscPosJob job = readEscPos(escPosTicket(prepared("adisyonfisi"), thermal(columns)));
        QVERIFY2(job.problems.isEmpty(), qPrintable(job.problems.join(", ")));
        for (const auto& line : job.lines)
            QVERIFY2(line.columns() <= columns, qPrintable(line.text));

        const int total = job.find("TOPLAM");
        QVERIFY2(total >= 0, qPrintable(lines(job)));
        const auto& t = job.lines[total];
        QVERIFY2(t.text.endsWith("1.234,50TL"), qPrintable(t.text));
        QCOMPARE(t.columns(), columns);
        QVERIFY(t.text.startsWith("TOPLAM"));
        QVERIFY(t.has("TOPLAM", 0x08));
        QVERIFY(t.has("1.234,50TL", 0x10));

        // the line amount right-aligned at the last column, the name from the first
        const auto& item = job.lines[job.find("İSKENDER")];
        QVERIFY2(item.text.startsWith("İSKENDER"), qPrintable(item.text));
        QVERIFY2(item.text.endsWith("1.184,50"), qPrintable(item.text));
        QCOMPARE(item.columns(), columns);

        const int rule = job.find(QString(columns, QLatin1Char('-')));
        QVERIFY2(rule >= 0, qPrintable(lines(job)));
        QCOMPARE(job.lines[rule].text, QString(columns, QLatin1Char('-')));

        // the title centred, emphasised and double height
        const auto& title = job.lines[job.find("ADİSYON")];
        QVERIFY(title.has("ADİSYON", 0x08));
        QVERIFY(title.has("ADİSYON", 0x10));
        const int lead = int(title.text.indexOf("ADİSYON"));
        QVERIFY2(std::abs(2 * lead + 7 - columns) <= 1, qPrintable(title.text));
    }

    // The kitchen ticket: the table's name in double width and height, centred; quantities and
    // names of what is still to send, the note under its line.
    void kitchenTicketOnTheGrid()
    {
        const EscPosJob job = readEscPos(escPosTicket(prepared("mutfakfisi"), thermal(42)));
        QVERIFY2(job.problems.isEmpty(), qPrintable(job.problems.join(", ")));
        const auto& table = job.lines[job.find("BAHÇE 3")];
        QVERIFY(table.has("BAHÇE 3", 0x20));
        QVERIFY(table.has("BAHÇE 3", 0x10));
        const int lead = int(table.text.indexOf("BAHÇE"));
        QVERIFY2(std::abs(2 * lead + 14 - 42) <= 2, qPrintable(table.text));  // 7 characters, 14 columns

        const int line = job.find("ÇĞİÖŞÜ çğıöşü");
        QVERIFY2(job.lines[line].text.contains(QRegularExpression("^ *2 +x +ÇĞİÖŞÜ")), qPrintable(job.lines[line].text));
        QVERIFY(job.lines[line].has("ÇĞİÖŞÜ çğıöşü", 0x10));
        QVERIFY(job.lines[line + 1].text.contains("» Az pişmiş, soğansız"));
        QVERIFY(job.find("2 kalem, 3 adet") > line);
    }

    // A character the table lacks: the template's fallback text, else the built-in one, else
    // "?"; a character the table has (€ in Windows-1254) prints as it is.
    void charactersTheTableLacks_data()
    {
        QTest::addColumn<QString>("fallbacks");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("template's own") << R"(<fallback char="₺" text=" TL"/><fallback char="€" text="Avro"/>)" << 857
                                        << "62,50 TL | 3Avro | ?";
        QTest::newRow("built in") << "" << 857 << "62,50TL | 3EUR | ?";
        QTest::newRow("the table has €") << "" << 1254 << "62,50TL | 3€ | ?";
    }
    void charactersTheTableLacks()
    {
        QFETCH(QString, fallbacks);
        QFETCH(int, codePage);
        QFETCH(QString, expected);
        const QByteArray xml = (R"(<report name="t"><page paper="roll80"/>)" + fallbacks + R"(
<title height="5"><text x="0" y="0" width="74" height="5">[ds_Dataset1."T"|##0.00₺] | 3€ | ★</text></title></report>)")
                                   .toUtf8();
        const EscPosJob job = readEscPos(escPosTicket(prepared(xml, R"({"ds_Dataset1": [{"T": 62.5}]})"),
                                                      thermal(48, codePage, EscPosOptions::defaultTableNumber(codePage))));
        QVERIFY2(job.problems.isEmpty(), qPrintable(job.problems.join(", ")));
        QCOMPARE(job.lines.value(0).text, expected);
        // and a template with fallbacks keeps them through the designer's save
        const ReportTemplate t = ReportTemplate::parse(xml);
        QCOMPARE(ReportTemplate::parse(t.toXml()), t);
    }

    // A product name longer than its column wraps inside it; the amount stays on the first line.
    void longNamesWrapInTheirColumn()
    {
        QByteArray json = kCheck;
        json.replace("İSKENDER", "ÇOK UZUN ADLI ÖZEL KARIŞIK IZGARA TABAĞI İKİ KİŞİLİK");
        const EscPosJob job = readEscPos(escPosTicket(prepared("adisyonfisi", json), thermal(32)));
        const int first = job.find("ÇOK UZUN");
        QVERIFY2(first >= 0, qPrintable(lines(job)));
        QVERIFY2(job.lines[first].text.endsWith("1.184,50"), qPrintable(lines(job)));
        QString name;
        for (int i = first; i < job.lines.size() && !job.lines[i].text.contains("TOPLAM") &&
                            !job.lines[i].text.startsWith("--");
             ++i)
            name += job.lines[i].text.left(13).trimmed() + QLatin1Char(' ');
        QCOMPARE(name.simplified(), QString("ÇOK UZUN ADLI ÖZEL KARIŞIK IZGARA TABAĞI İKİ KİŞİLİK"));
    }

    // The logo prints as a raster picture within the paper's dots, above the texts.
    void logoPrintsAsRaster()
    {
        QTemporaryDir dir;
        QImage logo(200, 100, QImage::Format_ARGB32);
        logo.fill(Qt::transparent);
        QPainter(&logo).fillRect(50, 25, 100, 50, Qt::black);
        QVERIFY(logo.save(dir.filePath("logo.png")));
        const QByteArray xml = R"(<report name="t"><page paper="roll80"/><title height="30">
<picture x="17" y="0" width="40" height="20" file="logo.png"/>
<text x="0" y="21" width="74" height="5" align="center">Hoş geldiniz</text></title></report>)";
        const EscPosJob job = readEscPos(escPosTicket(prepared(xml, "{}", dir.path()), thermal(48)));
        QVERIFY2(job.problems.isEmpty(), qPrintable(job.problems.join(", ")));
        QCOMPARE(job.images.size(), 1);
        const QImage img = job.picture();
        QVERIFY(img.width() <= 576);
        // the black box in the middle of the logo is black, its transparent border white
        const int w = 40 * 576 / 74;  // the picture's box in dots
        const int x0 = 17 * 576 / 74;
        QCOMPARE(qGray(img.pixel(x0 + w / 2, img.height() / 2)), 0);
        QCOMPARE(qGray(img.pixel(x0 + 2, 2)), 255);
        QVERIFY(job.find("Hoş geldiniz") >= 0);
    }

    // The whole ticket as one picture: no text, no table, the printable width in dots, and
    // something dark on it.
    void wholeTicketAsOnePicture_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("dots");
        QTest::newRow("80 mm") << 48 << 576;
        QTest::newRow("58 mm") << 32 << 384;
    }
    void wholeTicketAsOnePicture()
    {
        QFETCH(int, columns);
        QFETCH(int, dots);
        EscPosOptions o = thermal(columns);
        o.raster = true;
        o.cut = true;
        const EscPosJob job = readEscPos(escPosTicket(prepared("adisyonfisi"), o));
        QVERIFY2(job.problems.isEmpty(), qPrintable(job.problems.join(", ")));
        QVERIFY(job.lines.isEmpty());
        QVERIFY(job.tables.isEmpty());
        QVERIFY(!job.images.isEmpty());
        const QImage img = job.picture();
        QCOMPARE(img.width(), dots);
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) == 0;
        QVERIFY(dark > 1000);
        QCOMPARE(job.cuts, 1);
        QVERIFY(!job.textAfterCut);
    }

    // A cut after each ticket when set (copies are tickets of their own), a feed to the tear bar
    // otherwise; the drawer pulse is a job of its own.
    void cutAfterEachTicketAndTheDrawer()
    {
        CapturePrintSink sink({"TERMAL"});
        Report r(QStringLiteral(SERVINOLA_SOURCE_DIR));
        r.load("adisyonfisi");
        r.data() = ReportData::fromJson(kCheck);
        EscPosOptions o = thermal();
        o.cut = true;
        r.printEscPos("TERMAL", o, 2, &sink);
        o.cut = false;
        r.printEscPos("TERMAL", o, 1, &sink);
        printRaw(escPosDrawerPulse(), "TERMAL", "Çekmece", &sink);
        QCOMPARE(sink.jobs.size(), size_t(3));
        const EscPosJob cut = readEscPos(sink.jobs[0].raw);
        QCOMPARE(cut.inits, 2);
        QCOMPARE(cut.cuts, 2);
        QVERIFY(!cut.textAfterCut);
        QCOMPARE(cut.drawerPulses, 0);
        const EscPosJob torn = readEscPos(sink.jobs[1].raw);
        QCOMPARE(torn.cuts, 0);
        QVERIFY(torn.feeds >= 3);
        const EscPosJob drawer = readEscPos(sink.jobs[2].raw);
        QCOMPARE(drawer.drawerPulses, 1);
        QVERIFY(drawer.lines.isEmpty());

        // an unknown printer: an error, nothing sent
        QVERIFY_THROWS_EXCEPTION(ReportError, r.printEscPos("YOK", o, 1, &sink));
        QCOMPARE(sink.jobs.size(), size_t(3));
    }

    // The stored setting: anything but "ESCPOS…" is a page printer; values out of range take
    // the defaults; what is written reads back the same.
    void storedSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("drawer");
        QTest::newRow("empty") << "" << false << 0 << 0 << 0 << false;
        QTest::newRow("a page printer's name") << "HP LaserJet" << false << 0 << 0 << 0 << false;
        QTest::newRow("bare") << "ESCPOS" << true << 48 << 857 << 13 << false;
        QTest::newRow("1254's own number") << "ESCPOS;TABLO=1254" << true << 48 << 1254 << 48 << false;
        QTest::newRow("full") << "ESCPOS;KOLON=32;TABLO=857;ESC_T=61;KES=True;CEKMECE=True" << true << 32 << 857 << 61
                              << true;
        QTest::newRow("out of range") << "escpos;KOLON=5;TABLO=437;ESC_T=300;CEKMECE=true" << true << 48 << 857 << 13
                                      << false;
    }
    void storedSetting()
    {
        QFETCH(QString, text);
        QFETCH(bool, thermal);
        const auto o = EscPosOptions::fromSetting(text);
        QCOMPARE(bool(o), thermal);
        if (!o)
            return;
        QTEST(o->columns, "columns");
        QTEST(o->codePage, "codePage");
        QTEST(o->tableNumber, "table");
        QTEST(o->drawer, "drawer");
        QCOMPARE(EscPosOptions::fromSetting(o->toSetting()), o);
    }
};

QTEST_MAIN(TestEscPos)
#include "tst_escpos.moc"
