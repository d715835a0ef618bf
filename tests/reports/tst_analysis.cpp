// The analyses: which lines the sales and waiter analyses count and how they average, the sales
// chart's rows and bars, the waiter prefix, the income and expense summary, the logs of what was
// taken back, the period the templates are told, the windows' options, and the spreadsheet a
// preview exports.
#include "accounts/u_L_GelirGider.h"
#include "data/u_Degiskenler.h"
#include "platform/report/render.h"
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "reports/analysis.h"
#include "reports/u_r_GelirGider.h"
#include "reports/u_r_Garson.h"
#include "reports/u_r_LOG.h"
#include "reports/u_r_SatisAnaliz.h"
#include "settlement/checkclose.h"
#include "settlement/savedchecks.h"
#include "tables/lineops.h"
#include "tables/orderentry.h"
#include "workstation.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

using namespace sv;
using reports::LogKind;
using reports::Period;

namespace {

// key -> "quantity/average/gross/discount/net"
using Rows = QMap<QString, QString>;

// Formats one row as the Rows value. The caller names the quantity, discount and net columns
// because the sales and waiter queries name them differently, while AVG_FIYAT and T_TUTAR are read
// from both. QString::arg(double) prints the shortest form, so 70.0 becomes "70".
QString figures(ds::Dataset& q, const char* qty, const char* disc, const char* net)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(q.field(QLatin1String(qty)).asFloat())
        .arg(q.field("AVG_FIYAT").asFloat())
        .arg(q.field("T_TUTAR").asFloat())
        .arg(q.field(QLatin1String(disc)).asFloat())
        .arg(q.field(QLatin1String(net)).asFloat());
}

// The key joins group and product, so KÖFTE sold under IZGARA and under ANA YEMEK gives two rows.
// A key met twice would keep only the later row, because QMap::insert replaces.
Rows salesRows(ds::Dataset& q)
{
    Rows r;
    for (q.first(); !q.eof(); q.next())
        r.insert(q.field("GRUBU").asString() + '/' + q.field("STOK_ADI").asString(),
                 figures(q, "T_CIKAN", "T_INDIRIM", "T_ARATUTAR"));
    return r;
}

Rows waiterRows(ds::Dataset& q)
{
    Rows r;
    for (q.first(); !q.eof(); q.next())
        r.insert((q.field("GARSON").isNull() ? QStringLiteral("-") : q.field("GARSON").asString()) + '/' +
                     q.field("STOK_ADI").asString(),
                 figures(q, "T_MIKTAR", "T_ISKONTO", "T_ARA_TUTAR"));
    return r;
}

// The chart's rows: "SAAT 13" / "GRUP IZGARA" -> net.
QMap<QString, double> chartRows(ds::Dataset& q)
{
    QMap<QString, double> r;
    for (q.first(); !q.eof(); q.next())
        r.insert(q.field("GRAFIK").asString() + ' ' +
                     (q.field("GRAFIK").asString() == "SAAT" ? q.field("SAAT").asString() : q.field("GRUBU").asString()),
                 q.field("T_ARATUTAR").asFloat());
    return r;
}

QDate may(int day) { return QDate(2024, 5, day); }
// An ISO string without an offset is read as local time.
QDateTime at(const QString& iso) { return QDateTime::fromString(iso, Qt::ISODate); }

// The cells of the first sheet of a workbook, row by row (numbers as the sheet stores them).
QList<QStringList> readSheet(const QString& path)
{
    // unzip -p writes one archive member to standard output. If unzip or the member is missing,
    // the read is empty and that member yields nothing.
    auto unzip = [&](const char* member) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QLatin1String(member)});
        p.waitForFinished();
        return p.readAllStandardOutput();
    };
    QStringList shared;
    QXmlStreamReader s(unzip("xl/sharedStrings.xml"));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("si"))
            shared << s.readElementText(QXmlStreamReader::IncludeChildElements);
    QList<QStringList> rows;
    QXmlStreamReader x(unzip("xl/worksheets/sheet1.xml"));
    // Holds the t attribute of the latest cell. "s" makes its value an index into the shared
    // strings; anything else keeps the text as stored, such as "105" for a number.
    QString type;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("row"))
            rows.append(QStringList());
        else if (x.name() == QLatin1String("c"))
            type = x.attributes().value("t").toString();
        else if (x.name() == QLatin1String("v") && !rows.isEmpty()) {
            const QString v = x.readElementText();
            rows.last() << (type == QLatin1String("s") ? shared.value(v.toInt()) : v);
        }
    }
    return rows;
}

}  // namespace

// QFETCH needs these types registered with the meta-type system.
Q_DECLARE_METATYPE(Period)
Q_DECLARE_METATYPE(Rows)

class TestAnalysis : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    // As the tests read them, dataset 7 holds an analysis's rows and dataset 8 holds the sales
    // chart's rows.
    std::unique_ptr<data::WorkQueries> work;

    data::Tdm& dm() { return w->dm(); }

    // Left at its defaults, a line is closed, not cancelled, not deleted, of type 1 and
    // undiscounted; init's comments mark what each changed number means. Fields are filled by
    // position, so the order stok, grubu, garson, fiyat, miktar, tarih, acikKapali, iptal, silme,
    // turu, iskonto matters.
    struct Line {
        const char *stok, *grubu, *garson;
        double fiyat, miktar;
        const char* tarih;
        int acikKapali = 1, iptal = 1, silme = 1, turu = 1;
        double iskonto = 0;
    };
    // Writes a line straight into T_STOK_HAREKET in the main transaction, bypassing order entry. A
    // null garson is bound as an empty QVariant, so the column is NULL.
    void line(const Line& l)
    {
        fb::Statement st(dm().IBTransaction1,
                         "INSERT INTO T_STOK_HAREKET (STOK_ADI, GRUBU, GARSON, SATIS_FIYATI, MIKTAR, TARIH, ACIK_KAPALI, "
                         "IPTAL_ID, SILME_ID, TURU_ID, ISKONTO) VALUES (:S, :G, :W, :F, :M, :T, :A, :I, :D, :K, :O)");
        st.setParameter("S", QString::fromUtf8(l.stok));
        st.setParameter("G", QString::fromUtf8(l.grubu));
        st.setParameter("W", l.garson ? QVariant(QString::fromUtf8(l.garson)) : QVariant());
        st.setParameter("F", l.fiyat);
        st.setParameter("M", l.miktar);
        st.setParameter("T", at(QLatin1String(l.tarih)));
        st.setParameter("A", l.acikKapali);
        st.setParameter("I", l.iptal);
        st.setParameter("D", l.silme);
        st.setParameter("K", l.turu);
        st.setParameter("O", l.iskonto);
        st.execute();
    }
    void movement(const char* table, const char* tarih, int turu, const char* tipi, double giren, double cikan,
                  int silme = 1)
    {
        // on register or bank account 1: a movement always has its account
        const bool cash = QByteArray(table) == "T_KASA_HAREKET";
        const QLatin1String account(cash ? "KASA_ID" : "BANKA_ID");
        // UPDATE OR INSERT with MATCHING keeps a single account 1, however many movements are
        // added.
        dm().IBTransaction1.execute(cash ? QStringLiteral("UPDATE OR INSERT INTO T_KASA (KASA_ID, KASA_ADI) VALUES (1, 'KASA') MATCHING (KASA_ID)")
                                         : QStringLiteral("UPDATE OR INSERT INTO T_BANKA (BANKA_ID, BANKA_ADI, HESAP_TIPI) "
                                                          "VALUES (1, 'POS', 'POS') MATCHING (BANKA_ID)"));
        // Only the table and account column names are spliced into the SQL; all values are bound
        // as parameters.
        fb::Statement st(dm().IBTransaction1, QStringLiteral("INSERT INTO %1 (TARIH, TURU_ID, ISLEM_TIPI, GIREN, CIKAN, "
                                                             "SILME_ID, %2) VALUES (:T, :K, :P, :G, :C, :S, 1)")
                                                  .arg(QLatin1String(table), account));
        st.setParameter("T", at(QLatin1String(tarih)));
        st.setParameter("K", turu);
        st.setParameter("P", QString::fromUtf8(tipi));
        st.setParameter("G", giren);
        st.setParameter("C", cikan);
        st.setParameter("S", silme);
        st.execute();
    }
    // The prepare functions store the period they print in T_Ayar's TARIH_1 and TARIH_2; this
    // reads a column of T_Ayar's current row.
    QVariant ayar(const char* column) { return dm().T_Ayar->field(QLatin1String(column)).value(); }

private slots:
    // Set once for the whole run, the Turkish locale gives the formats checked later, such as
    // "10.05.2024" and "350,00".
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        // Each test gets a fresh empty workstation, so rows written by one test never reach
        // another.
        w = std::make_unique<test::Workstation>(QString(), test::Fixture::Empty);
        work = std::make_unique<data::WorkQueries>(dm());
        // T_Ayar is opened here because the prepare functions write the period into it.
        dm().T_Ayar->open();
        // 10 May 2024, lines carrying their own names, prices and waiters
        line({"KÖFTE", "IZGARA", "Ali", 10, 1, "2024-05-10T12:00:00"});
        line({"KÖFTE", "IZGARA", "Ali", 20, 3, "2024-05-10T13:00:00"});
        line({"KÖFTE", "IZGARA", "Ali", 10, 5, "2024-05-10T13:10:00", 1, 2});        // cancelled
        line({"KÖFTE", "IZGARA", nullptr, 10, 7, "2024-05-10T13:20:00", 1, 1, 2}); // a deleted document line
        line({"KÖFTE", "IZGARA", nullptr, 10, 9, "2024-05-10T13:30:00", 1, 1, 1, 3}); // a receipt document's line
        line({"KÖFTE", "ANA YEMEK", "Alp", 10, 2, "2024-05-10T19:00:00"});           // the product moved group
        line({"ÇAY", "İÇECEK", "Ali", 5, 1, "2024-05-10T12:30:00", 2});              // a check still open
        line({"ÇAY", "İÇECEK", "Al'i", 5, 2, "2024-05-11T00:00:00", 1, 1, 1, 2, 10}); // the midnight ending the 10th
        line({"ÇAY", "İÇECEK", nullptr, 5, 1, "2024-05-11T00:01:00"});                // the next day
        line({"ÇAY", "İÇECEK", "Veli", 5, 4, "2024-05-09T23:59:00", 1, 1, 1, 4});     // the day before, an issue
        dm().commitMain();
    }
    void cleanup()
    {
        // The queries are destroyed before the workstation whose data module they were built on,
        // the reverse of the order init made them.
        work.reset();
        w.reset();
    }

    void salesAnalysisCountsValidSaleLines_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("design");
        QTest::addColumn<Rows>("expected");
        const Period day{"Tarih", may(10), may(10)};
        // Day 10 counts KÖFTE's lines of 1 at 10 and 3 at 20: quantity 4, gross 10 + 60 = 70, and
        // average 15, which is the mean of the two unit prices rather than 70 / 4. ÇAY takes the
        // open check's 1 at 5 and the midnight line's 2 at 5 with iskonto 10, giving gross 15,
        // discount 1 and net 14.
        QTest::newRow("day") << day << false
                             << Rows{{"IZGARA/KÖFTE", "4/15/70/0/70"},
                                     {"ANA YEMEK/KÖFTE", "2/10/20/0/20"},
                                     {"İÇECEK/ÇAY", "3/5/15/1/14"}};
        // All time adds the 00:01 line and the 9th's line to ÇAY: quantity 1 + 2 + 1 + 4 = 8 and
        // gross 40. KÖFTE's cancelled, deleted and receipt-document lines still stay out.
        QTest::newRow("all") << Period{"Tümü", may(10), may(10)} << false
                             << Rows{{"IZGARA/KÖFTE", "4/15/70/0/70"},
                                     {"ANA YEMEK/KÖFTE", "2/10/20/0/20"},
                                     {"İÇECEK/ÇAY", "8/5/40/1/39"}};
        // An empty kind is treated as all time, so the 12 May dates are ignored.
        QTest::newRow("nothing chosen is all") << Period{"", may(12), may(12)} << false
                                               << Rows{{"IZGARA/KÖFTE", "4/15/70/0/70"},
                                                       {"ANA YEMEK/KÖFTE", "2/10/20/0/20"},
                                                       {"İÇECEK/ÇAY", "8/5/40/1/39"}};
        QTest::newRow("empty day") << Period{"Tarih", may(12), may(12)} << false << Rows{};
        // the designer sees every line of the period, cancelled, deleted and document lines too
        QTest::newRow("design") << day << true
                                << Rows{{"IZGARA/KÖFTE", "25/12/280/0/280"},
                                        {"ANA YEMEK/KÖFTE", "2/10/20/0/20"},
                                        {"İÇECEK/ÇAY", "3/5/15/1/14"}};
    }
    void salesAnalysisCountsValidSaleLines()
    {
        QFETCH(Period, period);
        QFETCH(bool, design);
        QFETCH(Rows, expected);
        // The designer's query takes every IZGARA KÖFTE line of the day: quantity 1 + 3 + 5 + 7 +
        // 9 = 25, gross 10 + 60 + 50 + 70 + 90 = 280, and average 12 over the five prices.
        if (design)
            reports::prepareSalesAnalysisDesign(dm(), *work, period);
        else
            reports::prepareSalesAnalysisPrint(dm(), *work, period);
        // Both prepare functions leave their rows in dataset 7.
        ds::Dataset& q = (*work)[7];
        QCOMPARE(salesRows(q), expected);
        QStringList groups;
        for (q.first(); !q.eof(); q.next())
            groups << q.field("GRUBU").asString();
        // Rows come ordered by group with ANA YEMEK first; for an empty result, value(0) gives an
        // empty string.
        QCOMPARE(groups.value(0), expected.isEmpty() ? QString() : QString("ANA YEMEK"));
        // The template's first dataset is the analysis, its second is the T_Ayar row carrying the
        // period, and its third is dataset 8, the chart.
        QCOMPARE(dm().Report.dt_Dataset1, &q);
        QCOMPARE(dm().Report.dt_Dataset2, dm().T_Ayar);
        QCOMPARE(dm().Report.dt_Dataset3, &(*work)[8]);
        // the period the template prints: the chosen days, or nothing for all time
        QCOMPARE(ayar("TARIH_1").toDateTime(), period.byDate() ? at("2024-05-10T00:00:00").addDays(period.start.day() - 10)
                                                               : QDateTime());
        // TARIH_1, checked above, is midnight of the start day; for example, may(12) gives
        // 2024-05-12T00:00:00 through addDays(2). TARIH_2 is null exactly when the period is not
        // by date.
        QCOMPARE(ayar("TARIH_2").isNull(), !period.byDate());
    }

    // The chart: net sales by hour of the day and by group, over the same lines.
    void salesChartRows()
    {
        reports::prepareSalesAnalysisPrint(dm(), *work, {"Tarih", may(10), may(10)});
        // Hour 12 holds KÖFTE's 10 plus the open check's tea at 5. Hour 13 holds only 3 at 20,
        // leaving out the cancelled, deleted and receipt lines. The midnight tea falls in hour 0
        // with net 9, and the group rows repeat the analysis's nets.
        QCOMPARE(chartRows((*work)[8]), (QMap<QString, double>{{"SAAT 12", 15}, {"SAAT 13", 60}, {"SAAT 19", 20},
                                                                 {"SAAT 0", 9}, {"GRUP IZGARA", 70},
                                                                 {"GRUP ANA YEMEK", 20}, {"GRUP İÇECEK", 14}}));
    }

    void waiterAnalysisByPrefix_data()
    {
        QTest::addColumn<QString>("garson");
        QTest::addColumn<Period>("period");
        QTest::addColumn<Rows>("expected");
        // The waiter analysis filters differently from sales: "-/KÖFTE" is the deleted line's 7
        // plus the receipt line's 9, giving 16 at 10, while Ali's tea on the open check is absent.
        const Period all{"Tümü", may(10), may(10)};
        // closed, uncancelled lines only: Ali's open tea is not counted, a deleted line is
        QTest::newRow("everyone") << "" << all
                                  << Rows{{"Ali/KÖFTE", "4/15/70/0/70"}, {"Alp/KÖFTE", "2/10/20/0/20"},
                                          {"Al'i/ÇAY", "2/5/10/1/9"}, {"Veli/ÇAY", "4/5/20/0/20"},
                                          {"-/KÖFTE", "16/10/160/0/160"}, {"-/ÇAY", "1/5/5/0/5"}};
        // The text is a prefix, so Al matches Ali, Alp and Al'i.
        QTest::newRow("prefix") << "Al" << all
                                << Rows{{"Ali/KÖFTE", "4/15/70/0/70"}, {"Alp/KÖFTE", "2/10/20/0/20"},
                                        {"Al'i/ÇAY", "2/5/10/1/9"}};
        // The quote is matched as an ordinary character, so only Al'i starts with Al'.
        QTest::newRow("prefix with a quote") << "Al'" << all << Rows{{"Al'i/ÇAY", "2/5/10/1/9"}};
        // The whole text is compared as a prefix, and no waiter starts with it.
        QTest::newRow("quote is only text") << "' OR ''='" << all << Rows{};
        QTest::newRow("prefix and day") << "Al" << Period{"Tarih", may(10), may(10)}
                                        << Rows{{"Ali/KÖFTE", "4/15/70/0/70"}, {"Alp/KÖFTE", "2/10/20/0/20"},
                                                {"Al'i/ÇAY", "2/5/10/1/9"}};
        // The 9th holds only Veli's line at 23:59.
        QTest::newRow("day before") << "" << Period{"Tarih", may(9), may(9)} << Rows{{"Veli/ÇAY", "4/5/20/0/20"}};
    }
    void waiterAnalysisByPrefix()
    {
        QFETCH(QString, garson);
        QFETCH(Period, period);
        QFETCH(Rows, expected);
        // An empty garson string selects every waiter.
        reports::prepareWaiterAnalysis(dm(), *work, period, garson);
        QCOMPARE(waiterRows((*work)[7]), expected);
        QCOMPARE(dm().Report.dt_Dataset2, dm().T_Ayar);
        QCOMPARE(ayar("TARIH_1").isNull(), !period.byDate());
    }

    // Money in and out per kind and type; a renamed type shows under both names; deleted
    // movements are left out.
    void incomeExpenseSummary()
    {
        // Type 2 movements are listed under GİDER and type 1 under GELİR in the TURU column.
        movement("T_KASA_HAREKET", "2024-05-10T09:00:00", 2, "KİRA", 0, 1000);
        movement("T_KASA_HAREKET", "2024-05-10T10:00:00", 2, "KİRA GİDERİ", 0, 200);  // the type renamed
        // Midnight of the 11th belongs to day 10, as it does for the sales lines.
        movement("T_BANKA_HAREKET", "2024-05-11T00:00:00", 1, "FAİZ", 30, 0);
        movement("T_KASA_HAREKET", "2024-05-10T11:00:00", 1, "FAİZ", 70, 0, 2);  // deleted
        movement("T_BANKA_HAREKET", "2024-05-12T10:00:00", 2, "KİRA", 0, 5);
        dm().commitMain();
        auto summary = [this] {
            QMap<QString, QString> r;
            ds::Dataset& q = (*work)[7];
            for (q.first(); !q.eof(); q.next())
                r.insert(q.field("TURU").asString() + '/' + q.field("ISLEM_TIPI").asString(),
                         QStringLiteral("%1/%2").arg(q.field("T_GIREN").asFloat()).arg(q.field("T_CIKAN").asFloat()));
            return r;
        };
        // For day 10, the rename keeps KİRA and KİRA GİDERİ apart, the deleted 70 is absent, and
        // the bank's 5 on the 12th is outside the period.
        reports::prepareIncomeExpense(dm(), *work, {"Tarih", may(10), may(10)});
        QCOMPARE(summary(), (QMap<QString, QString>{{"GİDER/KİRA", "0/1000"}, {"GİDER/KİRA GİDERİ", "0/200"},
                                                    {"GELİR/FAİZ", "30/0"}}));
        // The end day is stored as its midnight.
        QCOMPARE(ayar("TARIH_2").toDateTime(), at("2024-05-10T00:00:00"));
        reports::prepareIncomeExpense(dm(), *work, {"Tümü", may(10), may(10)});
        // All time adds the bank's 5 on the 12th to the cash 1000, giving 1005.
        QCOMPARE(summary().value("GİDER/KİRA"), QString("0/1005"));
        QVERIFY(ayar("TARIH_1").isNull() && ayar("TARIH_2").isNull());
        // the designer: every movement, the stored period left alone
        reports::prepareIncomeExpense(dm(), *work, {"Tarih", may(1), may(1)}, true);
        QCOMPARE(summary().size(), 3);
        QVERIFY(ayar("TARIH_1").isNull());
    }

    // The type list through its buttons: the input boxes, an empty or cancelled answer, the
    // deletion question; each change committed.
    void incomeExpenseTypes()
    {
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        TL_GelirGider f(dm(), w->folder());
        auto types = [this] {
            // Reads the types through test::committed from the main database, so a change shows
            // here only once it has been committed.
            return test::committed(w->mainDb(), "SELECT LIST(TIPI || ':' || TIPI_ID, ',') FROM "
                                                "(SELECT TIPI, TIPI_ID FROM T_GELIR_GIDER ORDER BY TIPI_ID)")
                .toString();
        };
        // One new expense and three new incomes: KİRA and FAİZ are added, while the empty answer
        // and the cancelled box add nothing.
        p.answerInput("KİRA", "Gider Tipi : ").answerInput("FAİZ", "Gelir Tipi : ").answerInput("", "Gelir Tipi : ");
        p.answerInput(std::nullopt, "Gelir Tipi : ");
        QTest::mouseClick(f.btn_YeniGider, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(f.btn_YeniGelir, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(types(), QString("FAİZ:1,KİRA:2"));
        // locate makes KİRA the current row, which is the row the edit and delete buttons then act
        // on.
        QVERIFY(dm().Q_GelirGider->locate("TIPI", "KİRA"));
        // cancelling the box keeps the old name, an empty answer changes nothing
        p.answerInput("KİRA GİDERİ", "Tip").answerInput(std::nullopt, "Tip").answerInput("", "Tip");
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(f.btn_Duzelt, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(types(), QString("FAİZ:1,KİRA GİDERİ:2"));
        QStringList captions;
        for (const auto& shown : p.shown())
            captions << shown.title;
        // Each prompt is titled after the button that opened it: four new entries and three edits.
        QCOMPARE(captions, (QStringList{"Yeni", "Yeni", "Yeni", "Yeni", "Düzelt", "Düzelt", "Düzelt"}));
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            f.show();
            QApplication::processEvents();
            f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/gelirgidertip.png");
        }
        // The first confirmation is declined and leaves both types; the second is accepted and
        // removes the current type.
        p.answerQuestion(false, "Tip kalıcı olarak silinecek! Onaylıyor musunuz?")
            .answerQuestion(true, "Tip kalıcı olarak silinecek! Onaylıyor musunuz?");
        QTest::mouseClick(f.btn_Sil, Qt::LeftButton);
        QCOMPARE(types(), QString("FAİZ:1,KİRA GİDERİ:2"));
        QTest::mouseClick(f.btn_Sil, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QCOMPARE(types(), QString("FAİZ:1"));
    }

    // Cancelled lines, a deleted check with its cash movement and a changed line, from the
    // operations that make them, each in its own log; the check's lines stay in the sales.
    void logsOfWhatWasTakenBack()
    {
        // Built without init's Empty fixture, this workstation has the products, table 5 and the
        // MERKEZ KASA register that the steps below use.
        test::Workstation shop;
        shop.setAyar("KULLANICI_ADI", "admin");
        shop.setAyar("NAKIT_FIS_FT", "False");
        shop.setAyar("GARSON_OPSIYON", "False");
        data::Tdm& dm = shop.dm();
        data::WorkQueries work(dm);
        dm.T_Ayar->open();
        dm.Q_Kullanici->open();
        dm.Q_Kullanici->locate("KULLANICI_ID", 1);
        data::Tdegiskenler(dm, work).SatisTablolariAc();
        // The name is spliced into the SQL; only the fixed product names below pass through it.
        auto stok = [&](const char* name) {
            return dm.IBTransaction1.selectValue(
                QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'").arg(QString::fromUtf8(name))).toInt();
        };
        QVERIFY(dm.Q_Masa->locate("MASA_ID", 5));
        tables::AddProductLine(dm, work, stok("ADANA KEBAP"));
        tables::AddProductLine(dm, work, stok("ÇAY"));
        // Adding one to the tea line makes two teas, which the changed-lines log lists.
        QVERIFY(tables::addOne(dm));       // 2 teas: a changed line
        tables::AddProductLine(dm, work, stok("AYRAN"));
        QVERIFY(tables::cancelLine(dm));   // the ayran cancelled
        const int check = dm.Q_Adisyon->field("ADISYON_ID").asInteger();
        settlement::openRegisterList(work);
        // The check totals 320 + 2 × 15 = 350. Closing it in cash writes the register movement,
        // and deleting the check then turns that movement into the "350,00" of the deleted cash
        // movements log.
        const auto closed = settlement::closeCheckInCash(dm, work, settlement::registerByName(work, "MERKEZ KASA"));
        QCOMPARE(closed.outcome, settlement::CashCloseResult::Outcome::Closed);
        QCOMPARE(settlement::deleteSavedCheck(dm, check), settlement::SavedCheckOutcome::Done);

        const Period today{"Tarih", QDate::currentDate(), QDate::currentDate()};
        // listed returns {"-"} when prepareLog refuses, which tells an unprepared log apart from a
        // log with no rows.
        auto listed = [&](LogKind kind, const Period& period, const char* column) {
            QStringList values;
            if (!reports::prepareLog(dm, work, kind, period))
                return QStringList{"-"};
            ds::Dataset& q = work[7];
            for (q.first(); !q.eof(); q.next())
                values << q.field(QLatin1String(column)).asString();
            return values;
        };
        // each kind's template takes its query's rows
        QDir().mkpath(shop.folder() + "/rapor");
        // Report.prepare finds templates under the program folder's rapor directory, so each
        // kind's template is copied there first.
        dm.setProgramFolder(shop.folder());
        for (const auto& [kind, shows] : std::initializer_list<std::pair<LogKind, const char*>>{
                 {LogKind::CancelledLines, "AYRAN"}, {LogKind::DeletedChecks, "MASA 5"},
                 {LogKind::DeletedCashMovements, "350,00"}, {LogKind::ChangedLines, "ÇAY"}}) {
            const QString name = reports::logTemplate(kind);
            QVERIFY(QFile::copy(SV_TEMPLATES "/" + name + ".xml", shop.folder() + "/rapor/" + name + ".xml"));
            QVERIFY(reports::prepareLog(dm, work, kind, today));
            const QString text = dm.Report.prepare(name).plainText();
            QVERIFY2(text.contains(QString::fromUtf8(shows)), qPrintable(name + ": " + text));
        }
        QCOMPARE(listed(LogKind::CancelledLines, today, "STOK_ADI"), QStringList{"AYRAN"});
        QCOMPARE(listed(LogKind::DeletedChecks, today, "ADISYON_ID"), QStringList{QString::number(check)});
        QCOMPARE(listed(LogKind::DeletedCashMovements, today, "ADISYON_ID"), QStringList{QString::number(check)});
        QCOMPARE(listed(LogKind::ChangedLines, today, "STOK_ADI"), QStringList{"ÇAY"});
        QCOMPARE(listed(LogKind::None, today, "SN"), QStringList{"-"});
        // By date, yesterday lists nothing, while "Tümü" with the same dates lists today's one row
        // because its dates are ignored.
        const Period yesterday{"Tarih", QDate::currentDate().addDays(-1), QDate::currentDate().addDays(-1)};
        for (LogKind kind : {LogKind::CancelledLines, LogKind::DeletedChecks, LogKind::DeletedCashMovements,
                             LogKind::ChangedLines}) {
            QVERIFY(listed(kind, yesterday, "TARIH").isEmpty());
            QCOMPARE(listed(kind, {"Tümü", yesterday.start, yesterday.end}, "TARIH").size(), 1);
        }
        // The logs leave the report's second dataset unset.
        QCOMPARE(dm.Report.dt_Dataset2, nullptr);
        // the deleted check's valid lines, from a main check, still count as sales
        reports::prepareSalesAnalysisPrint(dm, work, today);
        // The deleted check's lines still count as sales: 2 teas at 15 make 30 and ADANA KEBAP
        // makes 320, while the cancelled AYRAN is absent.
        QCOMPARE(salesRows(work[7]), (Rows{{"SICAK İÇECEKLER/ÇAY", "2/15/30/0/30"}, {"IZGARALAR/ADANA KEBAP", "1/320/320/0/320"}}));
    }

    // A check cancelled as a whole sold nothing: its waiter is not credited for it, and the log
    // of what was taken back lists its lines, at the time it was cancelled, by who cancelled it.
    void cancelledCheckIsNoSale()
    {
        test::Workstation shop;
        shop.setAyar("KULLANICI_ADI", "admin");
        shop.setAyar("NAKIT_FIS_FT", "False");
        shop.setAyar("GARSON_OPSIYON", "False");
        data::Tdm& dm = shop.dm();
        data::WorkQueries work(dm);
        dm.T_Ayar->open();
        dm.Q_Kullanici->open();
        dm.Q_Kullanici->locate("KULLANICI_ID", 1);
        data::Tdegiskenler(dm, work).SatisTablolariAc();
        // Puts a product on the table, sets Ali as waiter on every line of that check, and
        // commits.
        auto sell = [&](int masa, const char* product) {
            QVERIFY(dm.Q_Masa->locate("MASA_ID", masa));
            tables::AddProductLine(dm, work, dm.IBTransaction1.selectValue(
                QStringLiteral("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = '%1'").arg(QString::fromUtf8(product))).toInt());
            dm.IBTransaction1.execute(QStringLiteral("UPDATE T_STOK_HAREKET SET GARSON = 'Ali' WHERE ADISYON_ID = %1")
                                          .arg(dm.Q_Adisyon->field("ADISYON_ID").asInteger()));
            dm.commitMain();
        };
        sell(6, "ADANA KEBAP");
        // Cancelling the whole check removes table 6's sale, so Ali is credited only with table
        // 7's tea.
        QCOMPARE(tables::cancelCheck(dm), tables::CheckCancel::Cancelled);
        sell(7, "ÇAY");
        settlement::openRegisterList(work);
        QCOMPARE(settlement::closeCheckInCash(dm, work, settlement::registerByName(work, "MERKEZ KASA")).outcome,
                 settlement::CashCloseResult::Outcome::Closed);
        const Period today{"Tarih", QDate::currentDate(), QDate::currentDate()};
        reports::prepareWaiterAnalysis(dm, work, today, QString());
        QCOMPARE(waiterRows(work[7]), (Rows{{"Ali/ÇAY", "1/15/15/0/15"}}));
        QVERIFY(reports::prepareLog(dm, work, LogKind::CancelledLines, today));
        ds::Dataset& log = work[7];
        QCOMPARE(log.recordCount(), 1);
        QCOMPARE(log.field("STOK_ADI").asString(), QString("ADANA KEBAP"));
        // The log row records the whole-check cancel, the user who made it, and a time within ten
        // minutes of now.
        QCOMPARE(log.field("IPTAL_TURU").asString(), QString("ADISYON"));
        QCOMPARE(log.field("I_KULLANICI").asString(), QString("admin"));
        QVERIFY(log.field("TARIH").asDateTime().secsTo(QDateTime::currentDateTime()) < 600);
        const Period yesterday{"Tarih", QDate::currentDate().addDays(-1), QDate::currentDate().addDays(-1)};
        QVERIFY(reports::prepareLog(dm, work, LogKind::CancelledLines, yesterday));
        // For a day without cancellations, prepareLog still succeeds and returns no rows.
        QCOMPARE(work[7].recordCount(), 0);
    }

    // The waiter analysis keeps its choice apart from the order-entry waiter prompt; the log
    // window's period is the sales analysis's.
    void windowsKeepTheirOptions()
    {
        // GARSON_OPSIYON is set to True so that the check below can show the waiter window leaves
        // it unchanged.
        w->setAyar("GARSON_OPSIYON", "True");
        {
            Tr_Garson f(dm(), *work);
            QCOMPARE(f.cxDateEdit1->date(), QDate::currentDate());
            QCOMPARE(f.cxDBRadioGroup1->itemText(), QString("Tarih"));
            f.cxDBRadioGroup1->button(1)->click();
            // edt_Masa carries the waiter prefix here, and button 1 selects "Tümü", as the stored
            // GARSON_RAPOR_OP confirms.
            f.edt_Masa->setText("Al'");
            QVERIFY(f.prepare());
            QCOMPARE(waiterRows((*work)[7]), (Rows{{"Al'i/ÇAY", "2/5/10/1/9"}}));
            if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
                f.show();
                QApplication::processEvents();
                f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/garson.png");
            }
        }
        // Read after the window has been destroyed: its choice is stored in GARSON_RAPOR_OP, and
        // GARSON_OPSIYON is still True.
        QCOMPARE(test::committed(w->folder() + "/DB_AYAR.GDB", "SELECT GARSON_RAPOR_OP || ':' || GARSON_OPSIYON FROM T_AYAR")
                     .toString(),
                 QString("Tümü:True"));
        {
            Tr_LOG f(dm(), *work);
            QCOMPARE(f.cxRadioGroup1->itemIndex(), -1);
            QVERIFY(!f.prepare());  // no kind chosen: nothing
            f.cxRadioGroup1->button(1)->click();
            // Button 1 of this period group is the choice Tr_SatisAnaliz then shows as "Tümü".
            f.cxDBRadioGroup1->button(1)->click();
            QVERIFY(f.prepare());
            if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
                f.show();
                QApplication::processEvents();
                f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/log.png");
            }
        }
        Tr_SatisAnaliz s(dm(), *work);
        QCOMPARE(s.cxDBRadioGroup1->itemText(), QString("Tümü"));
        // the business summary's option is the end-of-day window's
        Tr_GelirGider g(dm(), *work);
        g.cxDBRadioGroup1->button(1)->click();
        QCOMPARE(dm().ayar("GUNSONU_RAPOR_OP1"), QString("Tümü"));
        QCOMPARE(dm().ayar("SATISANALIZ_RAPOR_OP"), QString("Tümü"));
        // Tr_GelirGider's buttons write GUNSONU_RAPOR_OP1 only, so SATISANALIZ_RAPOR_OP keeps
        // "Tümü" either way.
        g.cxDBRadioGroup1->button(0)->click();
        QCOMPARE(dm().ayar("GUNSONU_RAPOR_OP1"), QString("Tarih"));
        QCOMPARE(dm().ayar("SATISANALIZ_RAPOR_OP"), QString("Tümü"));
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            for (QDialog* d : std::initializer_list<QDialog*>{&s, &g}) {
                d->show();
                QApplication::processEvents();
                d->grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + '/' + d->objectName() + ".png");
            }
        }
    }

    // The printed analyses: "Tümü" prints no range, the chart's bars are as long as their share
    // of the longest, and the spreadsheet export carries the same totals as numbers.
    void printedAndExported()
    {
        QDir().mkpath(w->folder() + "/rapor");
        for (const char* t : {"satisanalizozet", "garsonanaliz", "gelirgiderozet"})
            QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/%1.xml").arg(QLatin1String(t)),
                                w->folder() + QStringLiteral("/rapor/%1.xml").arg(QLatin1String(t))));
        reports::prepareSalesAnalysisPrint(dm(), *work, {"Tarih", may(10), may(10)});
        report::PreparedReport sales = dm().Report.prepare("satisanalizozet");
        // A by-date period prints both days in the locale's date format.
        QVERIFY2(sales.plainText().contains("Dönem: 10.05.2024 – 10.05.2024"), qPrintable(sales.plainText()));
        QVERIFY(sales.plainText().contains("13:00"));
        // the hour bars: 13:00 (60) is the longest, 12:00 (15) a quarter of it
        QList<double> bars;
        for (const auto& page : sales.pages)
            for (const auto& it : page.items)
                if (it.kind == report::ObjectKind::Rect && it.fill == QColor("#2e86c1"))
                    bars << it.rect.width();
        std::sort(bars.begin(), bars.end());
        // There are four bars, one for each hour with sales: 12, 13, 19 and 0.
        QCOMPARE(bars.size(), 4);
        QCOMPARE(bars.last(), 139.0);
        // Hour 0, with net 9, is the shortest bar at 139 × 9 / 60 = 20.85, against the 60 of hour
        // 13, which takes the full 139.
        QCOMPARE(bars.first(), 139.0 * 9 / 60);
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS"))
            report::exportReport(sales, qEnvironmentVariable("SV_SCREENSHOTS") + "/satisanalizozet.png");

        reports::prepareSalesAnalysisPrint(dm(), *work, {"Tümü", may(10), may(10)});
        sales = dm().Report.prepare("satisanalizozet");
        QVERIFY2(sales.plainText().contains("Dönem: Tümü"), qPrintable(sales.plainText()));

        // QSKIP ends the test here; the checks above have already run.
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            QSKIP("unzip is needed to read the workbook back");
        struct Case {
            std::function<void()> prepare;
            const char* name;
            QStringList totals;
        };
        // Sales for the 10th total 4 + 2 + 3 = 9 pieces, 70 + 20 + 15 = 105 gross, 1 discount and
        // 104 net. The Al waiters total 4 + 2 + 2 = 8, 100 gross, 1 discount and 99 net.
        const QList<Case> cases = {
            {[&] { reports::prepareSalesAnalysisPrint(dm(), *work, {"Tarih", may(10), may(10)}); }, "satisanalizozet",
             {"9", "105", "1", "104"}},
            {[&] { reports::prepareWaiterAnalysis(dm(), *work, {"Tarih", may(10), may(10)}, "Al"); }, "garsonanaliz",
             {"8", "100", "1", "99"}},
        };
        for (const Case& c : cases) {
            c.prepare();
            const QString file = w->folder() + QStringLiteral("/%1.xlsx").arg(QLatin1String(c.name));
            report::exportReport(dm().Report.prepare(QLatin1String(c.name)), file);
            QStringList total;
            // The row labelled GENEL TOPLAM holds the totals after its label, kept as plain number
            // strings such as "105".
            for (const QStringList& row : readSheet(file))
                if (row.value(0) == "GENEL TOPLAM")
                    total = row.mid(1);
            QCOMPARE(total, c.totals);
        }
    }
};

QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
