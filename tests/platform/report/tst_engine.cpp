// The report engine: masks, JSON data, conditions, groups and sums, pages, template errors,
// password columns and silent printing (through a capture sink).
#include "platform/report/report.h"
#include "platform/report/numbermask.h"
#include "platform/text/numbermask.h"
#include "platform/report/reporterror.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sv::report;

namespace {

const QLocale tr(QLocale::Turkish, QLocale::Turkey);

// Every test prepares with the same fixed clock and Turkish locale, so `[Date]` prints 10.05.2024,
// `[Time]` prints 21:30, and numbers use a decimal comma with dot grouping.
PrepareOptions options()
{
    PrepareOptions o;
    o.now = QDateTime(QDate(2024, 5, 10), QTime(21, 30));
    o.locale = tr;
    return o;
}

// Parses the template and the JSON, prepares the report with the fixed options and returns only
// its plain text. A parse or preparation failure throws `ReportError` out of this helper.
QString render(const QByteArray& xml, const QByteArray& json)
{
    return prepareReport(ReportTemplate::parse(xml), ReportData::fromJson(json), options()).plainText();
}

// Expects a ReportError whose message contains `part`.
template <typename F>
QString errorOf(F&& f)
{
    // Returns the message of the first `ReportError` that `f` throws, or the sentinel `<no error>`
    // when it finishes normally. Any other exception type propagates and fails the test.
    try {
        f();
    } catch (const ReportError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

// QtTest runs every private slot as a test, and a slot named `X_data` supplies the table of rows
// that slot `X` fetches with `QFETCH`.
class TestEngine : public QObject {
    Q_OBJECT

private slots:
    // One row per formatting rule, each given as the value, the mask, the locale name and the
    // exact expected text.
    void masks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << 1234567.891 << "###,###,##0.00" << "tr_TR" << "1.234.567,89";
        QTest::newRow("zero keeps 0,00") << 0.0 << "###,###,##0.00" << "tr_TR" << "0,00";
        QTest::newRow("negative") << -1234.5 << "###,###,##0.00" << "tr_TR" << "-1.234,50";
        // The double nearest 2.675 lies slightly below it, yet the row expects 2,68, so the
        // formatter must round the decimal value half away from zero.
        QTest::newRow("half away from zero") << 2.675 << "###,###,##0.00" << "tr_TR" << "2,68";
        QTest::newRow("negative half away") << -0.125 << "0.00" << "tr_TR" << "-0,13";
        // -0.004 rounds to 0,00, and the expected text carries no minus sign for a result that
        // rounds to zero.
        QTest::newRow("rounds to zero, no sign") << -0.004 << "0.00" << "tr_TR" << "0,00";
        // 999.995 rounds up to 1000.00, which adds both a digit and a new group, giving 1.000,00.
        QTest::newRow("carry into new digit") << 999.995 << "###,###,##0.00" << "tr_TR" << "1.000,00";
        QTest::newRow("optional decimals") << 12.5 << "###,###,##0.##" << "tr_TR" << "12,5";
        QTest::newRow("optional decimals none") << 12.0 << "###,###,##0.##" << "tr_TR" << "12";
        QTest::newRow("currency suffix") << 1234.5 << "###,###,##0.00TL" << "tr_TR" << "1.234,50TL";
        // Characters that are not mask symbols, here "dk.", are copied as a suffix, and with no
        // decimal places 45.4 prints as 45.
        QTest::newRow("minutes") << 45.4 << "###,###dk." << "tr_TR" << "45dk.";
        QTest::newRow("no grouping") << 1234.0 << "0.0" << "tr_TR" << "1234,0";
        QTest::newRow("leading zeros") << 7.0 << "0000" << "tr_TR" << "0007";
        // A mask of only '#' still prints a leading 0 before the decimal comma for values below
        // one.
        QTest::newRow("hash only, below one") << 0.5 << "#.##" << "tr_TR" << "0,5";
        QTest::newRow("english separators") << 1234567.5 << "###,###,##0.00" << "en_US" << "1,234,567.50";
        QTest::newRow("large") << 123456789012.0 << "###,###,##0" << "tr_TR" << "123.456.789.012";
    }
    void masks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(sv::text::formatNumber(value, mask, QLocale(locale)), expected);
    }

    void spreadsheetFormats()
    {
        // Digits, '#', ',' and '.' pass through unchanged. Each literal suffix character is quoted
        // on its own, so TL becomes "T""L".
        QCOMPARE(spreadsheetFormat(QStringLiteral("###,###,##0.00")), QStringLiteral("###,###,##0.00"));
        QCOMPARE(spreadsheetFormat(QStringLiteral("###,###,##0.00TL")), QStringLiteral("###,###,##0.00\"T\"\"L\""));
        QCOMPARE(spreadsheetFormat(QStringLiteral("###,###dk.")), QStringLiteral("###,###\"d\"\"k\"\".\""));
    }

    void jsonValues()
    {
        const ReportData d = ReportData::fromJson(R"({"ds_Dataset2": [
            {"STOK_ADI": "Çay", "MIKTAR": 2, "TARIH": "2024-05-10T12:30:00", "GUN": "2024-05-10",
             "NOT": null, "EK": true, "METIN": "2024-05-10 ile"}]})");
        // ds_Dataset2 maps to slot 1, so slots are zero-based. Slots 0 and 2 stay empty because
        // the JSON names only ds_Dataset2.
        const ReportDataSource* s = d.slot(1);
        QVERIFY(s && !d.slot(0) && !d.slot(2));
        QCOMPARE(s->rowCount(), 1);
        QCOMPARE(s->value(0, "STOK_ADI").toString(), QString::fromUtf8("Çay"));
        // Column lookup ignores case: "stok_adi" finds the STOK_ADI value.
        QCOMPARE(s->value(0, "stok_adi").toString(), QString::fromUtf8("Çay"));
        QCOMPARE(s->value(0, "MIKTAR").toDouble(), 2.0);
        // A full ISO date-time string is turned into a QDateTime rather than kept as text.
        QCOMPARE(s->value(0, "TARIH").typeId(), int(QMetaType::QDateTime));
        QCOMPARE(s->value(0, "TARIH").toDateTime(), QDateTime(QDate(2024, 5, 10), QTime(12, 30)));
        // A date-only string becomes a QDateTime at midnight.
        QCOMPARE(s->value(0, "GUN").toDateTime(), QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
        QVERIFY(s->value(0, "NOT").isNull());
        // A string that starts with a date but carries more text stays a QString.
        QCOMPARE(s->value(0, "METIN").typeId(), int(QMetaType::QString));
        // At the data-source level an unknown column reads as null rather than throwing.
        QVERIFY(s->value(0, "YOK").isNull());
    }

    void jsonErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Each row is malformed JSON input and a fragment its error message must contain: a
        // truncated document, an array root, an unknown slot name, a slot that is not an array,
        // and a row that is not an object.
        QTest::newRow("not json") << QByteArray("{\"ds_Dataset1\": [") << "JSON değil";
        QTest::newRow("array root") << QByteArray("[]") << "bir nesne olmalı";
        QTest::newRow("unknown slot") << QByteArray(R"({"ds_Dataset4": []})") << "ds_Dataset4";
        QTest::newRow("slot not array") << QByteArray(R"({"ds_Dataset1": {}})") << "satır dizisi";
        QTest::newRow("row not object") << QByteArray(R"({"ds_Dataset1": [1]})") << "her satır bir nesne";
    }
    void jsonErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // Only `fromJson` runs inside the lambda, so the thrown message comes from the JSON
        // parsing alone.
        const QString err = errorOf([&] { ReportData::fromJson(json); });
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    // U5: whatever a slot is fed, password columns never reach the template.
    void passwordColumnsDropped()
    {
        const QByteArray json = R"({"ds_Dataset2": [{"KULLANICI_ADI": "ayse", "SIFRE": "gizli1",
                                     "DB_PASSWORD": "gizli2", "TARIH_1": null}]})";
        const ReportData d = ReportData::fromJson(json);
        // The filter keeps the non-password names in their listed order, so the slot must expose
        // exactly KULLANICI_ADI and TARIH_1.
        QCOMPARE(d.slot(1)->columns(), QStringList({"DB_PASSWORD", "KULLANICI_ADI", "SIFRE", "TARIH_1"}).filter(
                                           QRegularExpression("^(KULLANICI_ADI|TARIH_1)$")));
        QVERIFY(d.slot(1)->value(0, "SIFRE").isNull());
        // The dropping also holds under case-insensitive lookup: "sifre" finds nothing.
        QVERIFY(d.slot(1)->value(0, "sifre").isNull());
        QVERIFY(d.slot(1)->value(0, "DB_PASSWORD").isNull());

        // A template that asks for them prints nothing for them.
        const QString text = render(R"(<report><title height="10">
            <text x="0" y="0" width="100" height="5">[ds_Dataset2."KULLANICI_ADI"]/[ds_Dataset2."SIFRE"]/[ds_Dataset2."DB_PASSWORD"]</text>
            </title></report>)", json);
        // Both password fields print as empty text, leaving only the slashes: "ayse//".
        QCOMPARE(text, QStringLiteral("ayse//\n"));

        // Sources bound by the program are filtered the same way.
        auto mem = std::make_shared<MemoryDataSource>(QStringList{"KULLANICI_ADI", "Sifre"});
        mem->addRow({QStringLiteral("ali"), QStringLiteral("123")});
        ReportData bound;
        bound.bind(QStringLiteral("ds_Dataset1"), mem);
        QCOMPARE(bound.slot(0)->columns(), QStringList{"KULLANICI_ADI"});
        QVERIFY(bound.slot(0)->value(0, "Sifre").isNull());
    }

    // Every expression runs against one row with A=2, B=3 and N=null.
    void expressions_data()
    {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("expected");
        // Multiplication binds tighter: 2 + 3*2 = 8.
        QTest::newRow("precedence") << "ds_Dataset1.A + ds_Dataset1.B * 2" << "8";
        QTest::newRow("parentheses") << "(ds_Dataset1.A + ds_Dataset1.B) * 2" << "10";
        // A unary minus may follow a binary one: 2 - (-1) = 3.
        QTest::newRow("minus negative") << "ds_Dataset1.A - -1" << "3";
        QTest::newRow("unary minus") << "-ds_Dataset1.A" << "-2";
        // Null N is taken as 0, so N + 1 = 1.
        QTest::newRow("empty counts as 0") << "ds_Dataset1.N + 1" << "1";
        // Dividing by zero yields an empty value, not an error or infinity.
        QTest::newRow("division by zero is empty") << "ds_Dataset1.A / 0" << "";
        // The text after '|' is a mask applied to the whole result: 10/4 = 2.5 prints as 2,50.
        QTest::newRow("format applies to result") << "10 / 4|0.00" << "2,50";
        // SUM(A) - SUM(B) over the single row is 2 - 3 = -1.
        QTest::newRow("aggregates combine") << "SUM(ds_Dataset1.A) - SUM(ds_Dataset1.B)" << "-1";
        QTest::newRow("count of a slot") << "COUNT(ds_Dataset1)" << "1";
        // An aggregate can take an expression, computed per row and then summed: 2*3 + 1 = 7.
        QTest::newRow("sum of a calculation") << "SUM(ds_Dataset1.A * ds_Dataset1.B + 1)" << "7";
    }
    void expressions()
    {
        QFETCH(QString, expr);
        QFETCH(QString, expected);
        // The expression is HTML-escaped so that '<', '>', '&' and quotes stay valid inside the
        // XML text. The leading '=' keeps an empty result visible as "=".
        const QByteArray xml = QStringLiteral(R"(<report><title height="5"><text x="0" y="0" width="50" height="5">=[%1]</text></title></report>)")
                                   .arg(expr.toHtmlEscaped()).toUtf8();
        QCOMPARE(render(xml, R"({"ds_Dataset1": [{"A": 2, "B": 3, "N": null}]})"), QStringLiteral("=%1\n").arg(expected));
    }

    // Each filter is checked against rows A–E, whose YAZDIR_KALAN values are 2, 0, 1.5, -1 and
    // null.
    void conditions_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");  // names of the rows kept
        QTest::newRow("greater") << "YAZDIR_KALAN > 0" << "A,C";
        QTest::newRow("qualified") << "ds_Dataset1.\"YAZDIR_KALAN\" >= 1" << "A,C";
        QTest::newRow("equal text") << "GRUBU = 'Tatlı'" << "C,D";
        QTest::newRow("not equal") << "GRUBU <> 'Tatlı'" << "A,B,E";
        // Read as (İçecek and > 0) or ADI = 'D': the first part keeps only A, since B has 0, and
        // the second adds D.
        QTest::newRow("and binds tighter than or") << "GRUBU = 'İçecek' and YAZDIR_KALAN > 0 or ADI = 'D'" << "A,D";
        // Null is neither <= 0 nor > 0, so E is dropped and only B (0) and D (-1) remain.
        QTest::newRow("null is not above zero") << "YAZDIR_KALAN <= 0" << "B,D";
        // Comparing with the null literal matches only E, the row whose value is null.
        QTest::newRow("null equals null") << "YAZDIR_KALAN = null" << "E";
        // A bare text column acts as a condition. "True" keeps A, while "False", the empty string
        // and a missing value do not.
        QTest::newRow("truthy text") << "EK_MENU" << "A";
        QTest::newRow("negative literal") << "YAZDIR_KALAN >= -1" << "A,B,C,D";
        // The arithmetic is done first: A gives 2*2=4 > 3, but C gives 1.5*2=3, which is not above
        // 3.
        QTest::newRow("arithmetic") << "YAZDIR_KALAN * 2 > 3" << "A";
    }
    void conditions()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        const QByteArray json = R"({"ds_Dataset1": [
            {"ADI": "A", "GRUBU": "İçecek", "YAZDIR_KALAN": 2, "EK_MENU": "True"},
            {"ADI": "B", "GRUBU": "İçecek", "YAZDIR_KALAN": 0, "EK_MENU": "False"},
            {"ADI": "C", "GRUBU": "Tatlı", "YAZDIR_KALAN": 1.5, "EK_MENU": ""},
            {"ADI": "D", "GRUBU": "Tatlı", "YAZDIR_KALAN": -1},
            {"ADI": "E", "GRUBU": "Ana", "YAZDIR_KALAN": null}]})";
        const QByteArray xml = QStringLiteral(R"(<report><data source="ds_Dataset1" filter="%1">
            <row height="5"><text x="0" y="0" width="20" height="5">[ADI]</text></row></data></report>)")
                                   .arg(filter.toHtmlEscaped()).toUtf8();
        QString text = render(xml, json);
        // Drops the trailing newline so that joining the lines with commas leaves no trailing
        // comma.
        text.chop(1);
        QCOMPARE(text.replace('\n', ','), expected);
    }

    void groupsAndSums()
    {
        const QByteArray json = R"({"ds_Dataset1": [
            {"GRUBU": "İçecek", "STOK_ADI": "Çay", "T_CIKAN": 10, "T_ARATUTAR": 150},
            {"GRUBU": "Tatlı", "STOK_ADI": "Baklava", "T_CIKAN": 2, "T_ARATUTAR": 240.5},
            {"GRUBU": "İçecek", "STOK_ADI": "Ayran", "T_CIKAN": 4, "T_ARATUTAR": 100},
            {"GRUBU": "Tatlı", "STOK_ADI": "Künefe", "T_CIKAN": 1, "T_ARATUTAR": 180}]})";
        const QByteArray xml = R"(<report>
          <title height="6"><text x="0" y="0" width="100" height="6">Satış [Date]</text></title>
          <data source="ds_Dataset1" sort="GRUBU, STOK_ADI desc">
            <group field="GRUBU">
              <header height="5"><text x="0" y="0" width="60" height="5">[GRUBU] ([COUNT()] ürün)</text></header>
              <footer height="5">
                <text x="0" y="0" width="40" height="5">[GRUBU] toplam</text>
                <text x="60" y="0" width="30" height="5" mask="###,###,##0.00" align="right">[SUM(T_ARATUTAR)]</text>
              </footer>
            </group>
            <row height="5">
              <text x="2" y="0" width="40" height="5">[Line#]. [STOK_ADI]</text>
              <text x="40" y="0" width="20" height="5">[T_CIKAN]</text>
              <text x="60" y="0" width="30" height="5" mask="###,###,##0.00" align="right">[T_ARATUTAR]</text>
            </row>
          </data>
          <summary height="10">
            <text x="0" y="2" width="40" height="5">Genel toplam</text>
            <text x="60" y="2" width="30" height="5" align="right">[SUM(ds_Dataset1."T_ARATUTAR")|###,###,##0.00TL]</text>
            <text x="0" y="7" width="90" height="3">En çok: [MAX(ds_Dataset1.T_ARATUTAR)] / ortalama [AVG(ds_Dataset1.T_CIKAN)|0.0]</text>
          </summary>
        </report>)";
        // The expected text shows the objects of one band joined by " | ". `[Line#]` keeps
        // counting across groups (3. Künefe). The group sums are 150+100=250,00 and
        // 180+240.5=420,50.
        const QString expected = QString::fromUtf8(
            "Satış 10.05.2024\n"
            "İçecek (2 ürün)\n"
            "1. Çay | 10 | 150,00\n"
            "2. Ayran | 4 | 100,00\n"
            "İçecek toplam | 250,00\n"
            "Tatlı (2 ürün)\n"
            "3. Künefe | 1 | 180,00\n"
            "4. Baklava | 2 | 240,50\n"
            "Tatlı toplam | 420,50\n"
            "Genel toplam | 670,50TL\n"
            "En çok: 240,5 / ortalama 4,3\n");
        QCOMPARE(render(xml, json), expected);
    }

    // The rows are left unsorted, so the groups follow input order, with G outer and H inner.
    void nestedGroupsCloseInnerFirst()
    {
        const QByteArray json = R"({"ds_Dataset1": [
            {"G": "a", "H": "x", "V": 1}, {"G": "a", "H": "y", "V": 2}, {"G": "b", "H": "y", "V": 4}]})";
        const QByteArray xml = R"(<report><data source="ds_Dataset1">
            <group field="G"><footer height="5"><text x="0" y="0" width="50" height="5">G [G]=[SUM(V)]</text></footer></group>
            <group field="H"><footer height="5"><text x="0" y="0" width="50" height="5">H [H]=[SUM(V)]</text></footer></group>
            <row height="5"><text x="0" y="0" width="50" height="5">[V]</text></row></data></report>)";
        // When G changes from a to b, the open H group (y) closes before G's footer. Row 4 then
        // starts a new H y group even though H did not change, because its outer group did.
        QCOMPARE(render(xml, json), QStringLiteral("1\nH x=1\n2\nH y=2\nG a=3\n4\nH y=4\nG b=4\n"));
    }

    void pagesBreakAndRepeatHeaders()
    {
        QByteArray json = R"({"ds_Dataset1": [)";
        // Builds 120 rows with N = 1..120, putting a comma before every row except the first.
        for (int i = 1; i <= 120; ++i)
            json += QStringLiteral(R"(%1{"N": %2})").arg(QLatin1String(i > 1 ? "," : "")).arg(i).toUtf8();
        json += "]}";
        // A4: 297 - 20 margin = 277 mm; 10 header + 10 footer + 6 column header leave 251 mm = 50 rows.
        const QByteArray xml = R"(<report><page paper="A4"/>
            <page-header height="10"><text x="0" y="0" width="50" height="5">Başlık</text></page-header>
            <data source="ds_Dataset1">
              <header height="6"><text x="0" y="0" width="50" height="5">No</text></header>
              <row height="5"><text x="0" y="0" width="50" height="5">[N]</text></row>
            </data>
            <page-footer height="10"><text x="0" y="5" width="50" height="5">Sayfa [Page#]/[TotalPages#]</text></page-footer>
          </report>)";
        const PreparedReport r = prepareReport(ReportTemplate::parse(xml), ReportData::fromJson(json), options());
        // 50 rows fit per page, so 120 rows need 3 pages. The "No" column header repeats on each
        // page, and `[TotalPages#]` already prints 3 on page 1.
        QCOMPARE(r.pageCount(), 3);
        // Splitting on the "--- page N ---" markers gives exactly three pieces, so markers appear
        // only between pages. The single `\d` is enough for pages 2 and 3.
        const QStringList pages = r.plainText().split(QRegularExpression("--- page \\d ---\n"));
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[0].startsWith("Başlık\nNo\n1\n2\n"));
        QVERIFY(pages[0].endsWith("49\n50\nSayfa 1/3\n"));
        QVERIFY(pages[1].startsWith("Başlık\nNo\n51\n"));
        QVERIFY(pages[1].endsWith("100\nSayfa 2/3\n"));
        QVERIFY(pages[2].startsWith("Başlık\nNo\n101\n"));
        QVERIFY(pages[2].endsWith("120\nSayfa 3/3\n"));
        // The footer sits at the foot of the page.
        for (const PreparedItem& it : r.pages[0].items)
            if (it.band == BandKind::PageFooter)
                QCOMPARE(it.rect.bottom(), 297.0 - 10.0);
    }

    void rollPaperFollowsContent()
    {
        const QByteArray xml = R"(<report><page paper="roll80" margin="3"/>
            <data source="ds_Dataset1"><row height="5"><text x="0" y="0" width="70" height="5">[N]</text></row></data>
          </report>)";
        // Builds `rows` identical rows and returns the height of the single prepared page.
        auto heightFor = [&](int rows) {
            QByteArray json = R"({"ds_Dataset1": [)";
            for (int i = 0; i < rows; ++i)
                json += QByteArray(i ? "," : "") + R"({"N": 1})";
            json += "]}";
            const PreparedReport r = prepareReport(ReportTemplate::parse(xml), ReportData::fromJson(json), options());
            // QCOMPARE returns from the enclosing function when it fails, so it runs inside a void
            // lambda called at once rather than in this lambda, which returns a double.
            [&] { QCOMPARE(r.pageCount(), 1); QCOMPARE(r.pages[0].size.width(), 80.0); }();
            return r.pages[0].size.height();
        };
        // A roll page is 80 mm wide and as tall as its content: 3 mm margin + 2 rows × 5 mm + 3 mm
        // = 16. With 200 rows it is 1006, still on one page.
        QCOMPARE(heightFor(2), 3 + 10 + 3.0);
        QCOMPARE(heightFor(200), 3 + 1000 + 3.0);
    }

    void stretchGrowsBandAndPushesObjectsBelow()
    {
        const QByteArray xml = R"(<report><page paper="roll80"/>
            <data source="ds_Dataset1"><row height="5">
              <text x="0" y="0" width="30" height="5" stretch="true">[AD]</text>
              <text x="0" y="5" width="30" height="4">alt</text>
            </row></data></report>)";
        // The long name wraps to several lines inside the 30 mm wide stretching text object.
        const QByteArray json = R"({"ds_Dataset1": [{"AD": "Çok uzun bir ürün adı ki üç satıra sığmaz ve taşar"}]})";
        const PreparedReport r = prepareReport(ReportTemplate::parse(xml), ReportData::fromJson(json), options());
        const auto& items = r.pages[0].items;
        QCOMPARE(items.size(), size_t(2));
        // The stretched text is checked to be taller than 9 mm, the combined height of both
        // objects as designed.
        QVERIFY(items[0].rect.height() > 9);
        // The object below is pushed down so it starts right where the stretched text ends,
        // keeping the original zero gap.
        QCOMPARE(items[1].rect.top(), items[0].rect.bottom());
    }

    void hiddenObjectsCloseUp()
    {
        // With a zero margin, the page height equals the title band height.
        const QByteArray xml = R"(<report><page paper="roll80" margin="0"/><title height="15">
            <text x="0" y="0" width="30" height="5">Ara toplam</text>
            <text x="0" y="5" width="30" height="5" when="ds_Dataset1.ISK > 0">İndirim</text>
            <text x="30" y="5" width="30" height="5" when="ds_Dataset1.ISK > 0">[ds_Dataset1.ISK]</text>
            <text x="0" y="10" width="30" height="5">Toplam</text>
          </title></report>)";
        auto layout = [&](const QByteArray& json) {
            return prepareReport(ReportTemplate::parse(xml), ReportData::fromJson(json), options());
        };
        const PreparedReport with = layout(R"({"ds_Dataset1": [{"ISK": 5}]})");
        // When ISK > 0 every object shows, "Toplam" stays at y=10 and the band keeps its 15 mm.
        QCOMPARE(with.pages[0].items.back().rect.top(), 10.0);
        QCOMPARE(with.pages[0].size.height(), 15.0);
        const PreparedReport without = layout(R"({"ds_Dataset1": [{"ISK": 0}]})");
        // With ISK = 0 both conditional objects in the y=5 strip are removed, "Toplam" moves up to
        // 5, and the band and page shrink to 10 mm.
        QCOMPARE(without.pages[0].items.size(), size_t(2));
        QCOMPARE(without.pages[0].items.back().rect.top(), 5.0);
        QCOMPARE(without.pages[0].size.height(), 10.0);
    }

    void noDataBandWhenFilterLeavesNothing()
    {
        const QByteArray xml = R"(<report><data source="ds_Dataset2" filter="YAZDIR_KALAN > 0">
            <header height="5"><text x="0" y="0" width="50" height="5">Ürün</text></header>
            <row height="5"><text x="0" y="0" width="50" height="5">[STOK_ADI]</text></row>
            <no-data height="5"><text x="0" y="0" width="50" height="5">Gönderilecek ürün yok</text></no-data>
          </data></report>)";
        // The filter removes the only row, so neither the header nor any row prints, only the
        // no-data band.
        QCOMPARE(render(xml, R"({"ds_Dataset2": [{"STOK_ADI": "Çay", "YAZDIR_KALAN": 0}]})"),
                 QString::fromUtf8("Gönderilecek ürün yok\n"));
    }

    // A bar is its share of the rectangle's width, over the rows its section prints; an empty,
    // zero or negative share draws nothing, a share above 1 the whole width.
    void barsAreTheirShareOfTheWidth()
    {
        // The `)x` raw-string delimiter lets the `#2e86c1` fill sit inside it. The section filter
        // keeps the K='A' rows: V = 40, 10, 0, -5, null.
        const QByteArray xml = R"x(<report><data source="ds_Dataset1" filter="K = 'A'">
            <row height="5"><rect x="10" y="1" width="80" height="3" line-width="0" fill="#2e86c1" bar="V / MAX(V)"/>
              <rect x="0" y="1" width="8" height="3" bar="V / 10"/></row>
          </data></report>)x";
        const PreparedReport r = prepareReport(
            ReportTemplate::parse(xml),
            ReportData::fromJson(R"({"ds_Dataset1": [{"K": "A", "V": 40}, {"K": "A", "V": 10}, {"K": "A", "V": 0},
                                                     {"K": "A", "V": -5}, {"K": "A", "V": null}, {"K": "B", "V": 400}]})"),
            options());
        QList<double> bars, small;
        // With the 10 mm page margin, the 80 mm bars start at 20 and the small ones at 10, so a
        // left edge of 15 tells them apart. Only rows with a positive share add an item.
        for (const PreparedItem& it : r.pages[0].items)
            (it.rect.left() > 15 ? bars : small) << it.rect.width();  // the page margin is 10
        // MAX(V) is taken over the filtered rows, so the maximum is 40, not the filtered-out 400:
        // 40/40×80 = 80 and 10/40×80 = 20.
        QCOMPARE(bars, (QList<double>{80, 20}));   // 400 is filtered out, so 40 is the longest
        QCOMPARE(small, (QList<double>{8, 8}));    // 40 / 10 and 10 / 10: at most the whole width
        // An incomplete bar expression is rejected when the template is parsed, not when the
        // report is prepared.
        QVERIFY(errorOf([] { ReportTemplate::parse(R"(<report><title height="5"><rect x="0" y="0" width="5" height="5" bar="V /"/></title></report>)"); })
                    .contains("Şablon"));
    }

    void dateFormats()
    {
        // The object's date-format applies to every date value. A mask after '|' replaces it for
        // that field, a null date prints as empty, and `[Time]` comes from the fixed clock.
        const QByteArray xml = R"(<report><title height="5">
            <text x="0" y="0" width="150" height="5" date-format="dd.MM.yyyy">[ds_Dataset1."T1"]|[ds_Dataset1."T2"]|[ds_Dataset1."T1"|HH:mm]|[ds_Dataset1."T3"]|[Time]</text>
          </title></report>)";
        QCOMPARE(render(xml, R"({"ds_Dataset1": [{"T1": "2024-05-01T08:05:00", "T2": "2024-05-31", "T3": null}]})"),
                 QStringLiteral("01.05.2024|31.05.2024|08:05||21:30\n"));
    }

    void currentRowOutsideDataBands()
    {
        auto mem = std::make_shared<MemoryDataSource>(QStringList{"MASA_ADI"});
        mem->addRow({QStringLiteral("Bahçe 1")});
        mem->addRow({QStringLiteral("Salon 4")});
        // Outside any data band, a slot field reads the source's current row, here row 1, "Salon
        // 4".
        mem->setCurrentRow(1);
        ReportData d;
        // Binding by index 0 fills the same slot that the name ds_Dataset1 refers to in the
        // template.
        d.bind(0, mem);
        const auto t = ReportTemplate::parse(R"(<report><title height="5">
            <text x="0" y="0" width="50" height="5">Masa: [ds_Dataset1."MASA_ADI"]</text></title></report>)");
        QCOMPARE(prepareReport(t, d, options()).plainText(), QStringLiteral("Masa: Salon 4\n"));
    }

    void templateErrors_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        // Each row is a broken template and a fragment its message must contain. The cases include
        // malformed XML, a wrong root, a DOCTYPE, unknown elements and attributes, a non-numeric
        // height, an unclosed field bracket, an unknown function, a bad filter, a data section
        // without a row, an absolute picture path and a report without bands.
        QTest::newRow("not xml") << QByteArray("<report><title>") << "satır";
        QTest::newRow("wrong root") << QByteArray("<rapor/>") << "<report>";
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE r [<!ENTITY x \"y\">]><report/>") << "DOCTYPE";
        QTest::newRow("unknown element") << QByteArray("<report><script/></report>") << "<script>";
        QTest::newRow("unknown attribute")
            << QByteArray(R"(<report><title height="5" onload="x"/></report>)") << "onload";
        QTest::newRow("bad number") << QByteArray(R"(<report><title height="beş"/></report>)") << "sayı";
        QTest::newRow("unclosed bracket")
            << QByteArray(R"(<report><title height="5"><text x="0" y="0" width="5" height="5">[ds_Dataset1."A"</text></title></report>)")
            << "kapanmayan";
        QTest::newRow("unknown function")
            << QByteArray(R"(<report><title height="5"><text x="0" y="0" width="5" height="5">[EXEC(A)]</text></title></report>)")
            << "EXEC";
        QTest::newRow("bad filter")
            << QByteArray(R"(<report><data source="ds_Dataset1" filter="A &gt;"><row height="1"/></data></report>)")
            << "koşul";
        QTest::newRow("data without row") << QByteArray(R"(<report><data source="ds_Dataset1"/></report>)") << "<row>";
        QTest::newRow("absolute picture")
            << QByteArray(R"(<report><title height="5"><picture x="0" y="0" width="5" height="5" file="/etc/passwd"/></title></report>)")
            << "program klasörüne";
        QTest::newRow("no bands") << QByteArray("<report><page/></report>") << "bant yok";
    }
    void templateErrors()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        // The file name given to `parse` must appear at the start of every message, inside the
        // fixed prefix checked below.
        const QString err = errorOf([&] { ReportTemplate::parse(xml, "x.xml"); });
        QVERIFY2(err.startsWith(QString::fromUtf8("Şablon hatası (x.xml")) && err.contains(message), qPrintable(err));
    }

    void templateDataMismatch_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        // Each template parses, and the mismatch surfaces only in `prepareReport`, when it is
        // checked against one slot with only STOK_ADI.
        QTest::newRow("unknown field")
            << QByteArray(R"(<report><data source="ds_Dataset1"><row height="5"><text x="0" y="0" width="5" height="5">[STOK_AD]</text></row></data></report>)")
            << "\"STOK_AD\" alanı yok";
        // A bare field name is allowed only inside a data band. Elsewhere the message points to
        // the slot-qualified form.
        QTest::newRow("bare field outside data")
            << QByteArray(R"(<report><title height="5"><text x="0" y="0" width="5" height="5">[STOK_ADI]</text></title></report>)")
            << "ds_DatasetN";
        QTest::newRow("unknown slot")
            << QByteArray(R"(<report><data source="ds_Dataset9"><row height="5"/></data></report>)") << "ds_Dataset9";
        QTest::newRow("unknown sort field")
            << QByteArray(R"(<report><data source="ds_Dataset1" sort="FIYAT"><row height="5"/></data></report>)")
            << "\"FIYAT\"";
    }
    void templateDataMismatch()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        const auto t = ReportTemplate::parse(xml);
        const ReportData d = ReportData::fromJson(R"({"ds_Dataset1": [{"STOK_ADI": "Çay"}]})");
        const QString err = errorOf([&] { prepareReport(t, d, options()); });
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    void missingTemplatePrintsNothing()
    {
        QTemporaryDir dir;
        // The empty temporary directory holds no rapor/mutfakfisi.xml, so `load` fails and names
        // the path it looked for.
        Report report(dir.path());
        CapturePrintSink sink({QStringLiteral("Mutfak")});
        const QString err = errorOf([&] { report.load(QStringLiteral("mutfakfisi")); });
        QVERIFY2(err.contains(QString::fromUtf8("Rapor şablonu bulunamadı")) && err.contains("rapor/mutfakfisi.xml"),
                 qPrintable(err));
        // After a failed load, printing also throws, and the sink checked next receives no job.
        QVERIFY(errorOf([&] { report.print(QStringLiteral("Mutfak"), 1, &sink); }) != QLatin1String("<no error>"));
        QVERIFY(sink.jobs.empty());
    }

    void printing()
    {
        QTemporaryDir dir;
        // Templates are looked up under the rapor folder of the directory handed to `Report`, as
        // rapor/fis.xml.
        QDir(dir.path()).mkpath("rapor");
        QFile f(dir.filePath("rapor/fis.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"(<report><page paper="roll80"/><title height="5"><text x="0" y="0" width="70" height="5">Masa [ds_Dataset1."MASA_ADI"]</text></title></report>)");
        f.close();

        Report report(dir.path());
        report.load(QStringLiteral("fis"));
        report.data() = ReportData::fromJson(R"({"ds_Dataset1": [{"MASA_ADI": "Bahçe 2"}]})");
        // The capture sink knows only these two printer names and has no default printer.
        CapturePrintSink sink({QStringLiteral("Kasa Yazıcı"), QStringLiteral("Mutfak")});

        // An unknown printer, or none on a workstation without a default one, is an error and
        // nothing is sent.
        QCOMPARE(errorOf([&] { report.print(QStringLiteral("Yok"), 1, &sink); }), QString::fromUtf8("Yazıcı bulunamadı: Yok"));
        // Printer names match with case: "mutfak" does not find "Mutfak".
        QCOMPARE(errorOf([&] { report.print(QStringLiteral("mutfak"), 1, &sink); }), QString::fromUtf8("Yazıcı bulunamadı: mutfak"));
        QCOMPARE(errorOf([&] { report.print(QString(), 1, &sink); }),
                 QString::fromUtf8("Yazıcı seçilmemiş ve bu bilgisayarın varsayılan yazıcısı yok"));
        QVERIFY(sink.jobs.empty());
        // none chosen: the workstation's default printer
        CapturePrintSink withDefault({QStringLiteral("Kasa Yazıcı"), QStringLiteral("Mutfak")}, QStringLiteral("Mutfak"));
        // A name made only of spaces counts as no name, so the job goes to the default printer.
        report.print(QStringLiteral("  "), 1, &withDefault);
        QCOMPARE(withDefault.jobs.size(), size_t(1));
        QCOMPARE(withDefault.jobs[0].printer, QStringLiteral("Mutfak"));

        report.print(QString::fromUtf8("Kasa Yazıcı"), 3, &sink);
        // Zero copies sends no job, so only the "Kasa Yazıcı" job with 3 copies is recorded.
        report.print(QStringLiteral("Mutfak"), 0, &sink);  // no copies: nothing
        QCOMPARE(sink.jobs.size(), size_t(1));
        QCOMPARE(sink.jobs[0].printer, QString::fromUtf8("Kasa Yazıcı"));
        QCOMPARE(sink.jobs[0].copies, 3);
        QCOMPARE(sink.jobs[0].pages, 1);
        QCOMPARE(sink.jobs[0].text, QString::fromUtf8("Masa Bahçe 2\n"));

        // The default sink can be swapped for the whole program (the data module's tests).
        setDefaultPrintSink(&sink);
        // Without a sink argument, `print` uses the program-wide default sink and one copy.
        report.print(QStringLiteral("Mutfak"));
        // Clears the global pointer before the local sink goes out of scope, so later prints
        // cannot reach a destroyed object.
        setDefaultPrintSink(nullptr);
        QCOMPARE(sink.jobs.size(), size_t(2));
        QCOMPARE(sink.jobs[1].copies, 1);
    }

    void saveAndLoadGiveTheSameTemplate()
    {
        // The template sets every page, band and object attribute, including escaped '&quot;' and
        // '&gt;' in conditions and the '[[' and ']]' escapes in text.
        const QByteArray xml = R"(<report name="t" caption="Deneme"><page paper="custom" width="100" height="150" orientation="landscape" margin="5" font="DejaVu Serif" font-size="8"/>
            <title height="12" when="ds_Dataset1.&quot;A&quot; &gt; 0"><text x="1" y="2" width="30" height="5" size="12" bold="true" italic="true" align="center" valign="middle" stretch="true" frame="true" mask="0.00" date-format="dd.MM" color="#ff0000" fill="#eeeeee" when="A">x [[ [ds_Dataset1."A"] ]]</text>
              <line x1="0" y1="1" x2="50" y2="1" line-width="0.5"/><rect x="0" y="0" width="10" height="10" fill="#00ff00" bar="ds_Dataset1.A / 2"/>
              <picture x="0" y="0" width="5" height="5" file="image.jpg"/></title>
            <page-header height="5"/>
            <data source="ds_Dataset1" filter="A &gt; 1" sort="A desc"><header height="4" repeat="false"/>
              <group field="B"><header height="3"/><footer height="3"/></group>
              <row height="5"/><footer height="2"/><no-data height="2"/></data>
            <summary height="3"/><page-footer height="4"/></report>)";
        const ReportTemplate a = ReportTemplate::parse(xml);
        // Writing the template back to XML and parsing it again must give an equal template, so
        // `toXml` keeps every attribute.
        const ReportTemplate b = ReportTemplate::parse(a.toXml());
        QVERIFY(a == b);
        QCOMPARE(b.sections[0].groups[0].field, QStringLiteral("B"));
        // The doubled brackets stay as written in the object's text rather than being turned into
        // field references.
        QCOMPARE(b.title->objects[0].text, QStringLiteral("x [[ [ds_Dataset1.\"A\"] ]]"));
        QVERIFY(!b.sections[0].header->repeat);
    }
};

// Creates the application object and runs every private slot of TestEngine.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
