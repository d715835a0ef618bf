// The end-of-day summary: which checks count, the period bounds of both windows, the table filter,
// what the template receives; and the typical event of a guest paying a tea in cash, end to end.
#include "platform/text/workstation.h"
#include "platform/ui/scriptedprompter.h"
#include "reports/endofday.h"
#include "reports/u_r_GunSonTime.h"
#include "reports/u_r_GunSonu.h"
#include "settlement/checkclose.h"
#include "platform/report/printing.h"
#include "platform/report/widgets/previewwindow.h"
#include "tables/kitchen.h"
#include "tables/orderentry.h"
#include "workstation.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

using namespace sv;
using reports::Bounds;
using reports::EndOfDayChoice;

namespace {

// MASA_ADI -> "kasa/banka/cari" as the summary gives them.
using Summary = QMap<QString, QString>;

// Builds the summary map with one entry per MASA_ADI. QMap::insert replaces, so a second row with
// the same table name would overwrite the first rather than add to it. Amounts go through
// QString::arg(double) in its default shortest form, so 120.0 is written "120" and 47.0 "47",
// which is how the expected maps spell them.
Summary read(ds::Dataset& q)
{
    Summary s;
    // Starts from first(), so a dataset already walked by an earlier call is read again from its
    // start. An empty dataset gives an empty map.
    for (q.first(); !q.eof(); q.next())
        s.insert(q.field("MASA_ADI").asString(), QStringLiteral("%1/%2/%3")
                                                     .arg(q.field("T_KASA").asFloat())
                                                     .arg(q.field("T_BANKA").asFloat())
                                                     .arg(q.field("T_CARI").asFloat()));
    return s;
}

QDateTime at(const QString& iso)
{
    // Parsed as local time with no zone. A malformed string gives an invalid QDateTime.
    return QDateTime::fromString(iso, Qt::ISODate);
}

}  // namespace

// QTest::addColumn and QFETCH need these three types declared as metatypes before they can be used
// as data columns.
Q_DECLARE_METATYPE(Summary)
Q_DECLARE_METATYPE(EndOfDayChoice)
Q_DECLARE_METATYPE(Bounds)

class TestEndOfDay : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Workstation> w;
    // Built over the workstation's data module in init() and released before it in cleanup(). Its
    // dataset at index 7 is where every test reads the summary rows.
    std::unique_ptr<data::WorkQueries> work;
    // Maps a table name to the MASA_ID given to it, so each name gets one T_MASA row however many
    // checks use it. It is cleared in init() because each test starts from a new database.
    QMap<QString, int> tables;

    data::Tdm& dm() { return w->dm(); }
    // A check as the database holds it after its close (or not closed, cancelled, deleted).
    void check(const QString& masa, const QString& opened, const QString& closed, double k, double b = 0, double v = 0,
               int acikKapali = 1, int iptal = 1, int silme = 1)
    {
        // the check takes its table's name from the table
        if (!tables.contains(masa)) {
            fb::Statement t(dm().IBTransaction1, "INSERT INTO T_MASA (MASA_ID, MASA_ADI) VALUES (:ID, :M)");
            // Ids run 1, 2, 3 in order of first use. The map's size plus one is taken before the
            // name is added, both here and in the map entry below, so the two agree.
            t.setParameter("ID", int(tables.size()) + 1);
            t.setParameter("M", masa);
            t.execute();
            tables.insert(masa, int(tables.size()) + 1);
        }
        // TURU_ID is fixed at 1, TARIH holds the opening time and TARIH_2 the closing time.
        // acikKapali, iptal and silme default to 1, which init() uses for a closed, valid check.
        // Passing 2 makes the check still open, cancelled or deleted respectively.
        fb::Statement st(dm().IBTransaction1,
                         "INSERT INTO T_ADISYON (MASA_ID, TARIH, TARIH_2, K_TUTAR, B_TUTAR, V_TUTAR, ACIK_KAPALI, "
                         "IPTAL_ID, SILME_ID, TURU_ID) VALUES (:M, :T1, :T2, :K, :B, :V, :A, :I, :S, 1)");
        st.setParameter("M", tables.value(masa));
        st.setParameter("T1", at(opened));
        // An empty closing time stores NULL, as for the check that is still open.
        st.setParameter("T2", closed.isEmpty() ? QVariant() : QVariant(at(closed)));
        st.setParameter("K", k);
        st.setParameter("B", b);
        st.setParameter("V", v);
        st.setParameter("A", acikKapali);
        st.setParameter("I", iptal);
        st.setParameter("S", silme);
        st.execute();
    }

private slots:
    // Turkish locale for the whole run. The preview is searched for "120,00" with a decimal comma,
    // and the windows show "15,00"-style amounts.
    void initTestCase() { text::setWorkstationLocale(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init()
    {
        // Empty fixture, so the only tables and checks are the ones inserted below and the
        // summaries can be compared exactly.
        w = std::make_unique<test::Workstation>(QString(), test::Fixture::Empty);
        tables.clear();
        work = std::make_unique<data::WorkQueries>(dm());
        // 10 May 2024; the checks carry table names only (no table rows needed)
        check("MASA 1", "2024-05-10T12:00:00", "2024-05-10T12:40:00", 100);
        check("MASA 1", "2024-05-10T19:00:00", "2024-05-10T20:00:00", 20, 30, 50);  // split payment
        check("MASA 2", "2024-05-10T23:50:00", "2024-05-11T00:30:00", 40);           // crosses midnight
        check("MASA 2", "2024-05-11T00:00:00", "2024-05-11T00:20:00", 7);            // the midnight that ends the 10th
        check("MASA 3", "2024-05-10T13:00:00", "2024-05-10T13:30:00", 0, 60);
        check("MASA 3", "2024-05-10T14:00:00", "", 999, 0, 0, 2);                   // still open
        check("MASA 3", "2024-05-10T15:00:00", "2024-05-10T15:10:00", 999, 0, 0, 1, 2);  // cancelled
        check("MASA 3", "2024-05-10T16:00:00", "2024-05-10T16:10:00", 999, 0, 0, 1, 1, 2);  // deleted
        check("Bahçe 1", "2024-05-09T18:30:00", "2024-05-09T19:00:00", 11);
        check("Bahçe 2", "2024-05-10T02:00:00", "2024-05-10T03:30:00", 13);
        check("Bah'çe", "2024-05-10T11:00:00", "2024-05-10T11:05:00", 17);
        check("BAR", "2024-05-12T09:00:00", "2024-05-12T09:30:00", 5);
        // Committed before any test body runs, so every summary is computed over these twelve
        // checks, three of which (open, cancelled, deleted) must never count.
        dm().commitMain();
    }
    void cleanup()
    {
        // The work queries are built on w's data module, so they go first.
        work.reset();
        w.reset();
    }

    void summaryCountsOnlyClosedValidChecks_data()
    {
        QTest::addColumn<EndOfDayChoice>("choice");
        QTest::addColumn<Bounds>("bounds");
        QTest::addColumn<Summary>("expected");
        const QDateTime day10 = at("2024-05-10T00:00:00");
        // An omitted masa means no table filter.
        auto choice = [](QString op1, QString op2, QDateTime s, QDateTime e, QString masa = {}) {
            return EndOfDayChoice{op1, op2, s, e, masa};
        };
        // Opening times on the report day, with the next midnight included. MASA 1 gets 100 + 20
        // cash, 30 bank and 50 on account. MASA 2 gets 40 + 7, because the check opened at exactly
        // 00:00 counts. MASA 3 keeps only its 60 bank check, since the open, cancelled and deleted
        // ones are left out. Bahçe 1 (the day before) and BAR (two days later) fall outside.
        QTest::newRow("opening day")
            << choice("Tarih", "Açılış", day10, day10) << Bounds::Days
            << Summary{{"MASA 1", "120/30/50"}, {"MASA 2", "47/0/0"}, {"MASA 3", "0/60/0"},
                       {"Bahçe 2", "13/0/0"}, {"Bah'çe", "17/0/0"}};
        // By closing time MASA 2 drops out entirely, because its checks closed at 00:30 and 00:20
        // after the report day's midnight.
        QTest::newRow("closing day")
            << choice("Tarih", "Kapanış", day10, day10) << Bounds::Days
            << Summary{{"MASA 1", "120/30/50"}, {"MASA 3", "0/60/0"},
                       {"Bahçe 2", "13/0/0"}, {"Bah'çe", "17/0/0"}};
        // With Bounds::Days only the dates count. A 15:00 start with a 01:00 end on the same day
        // gives the same whole-day window as the row above, even though the end is earlier than
        // the start.
        QTest::newRow("closing, later time of day ignored")
            << choice("Tarih", "Kapanış", at("2024-05-10T15:00:00"), at("2024-05-10T01:00:00")) << Bounds::Days
            << Summary{{"MASA 1", "120/30/50"}, {"MASA 3", "0/60/0"},
                       {"Bahçe 2", "13/0/0"}, {"Bah'çe", "17/0/0"}};
        // Bounds::Exact keeps the times. Closings from 18:00 to 04:00 next morning catch Bahçe 1
        // at 19:00 and Bahçe 2 at 03:30, and nothing from the daytime checks.
        QTest::newRow("night shift")
            << choice("Tarih", "Kapanış", at("2024-05-09T18:00:00"), at("2024-05-10T04:00:00")) << Bounds::Exact
            << Summary{{"Bahçe 1", "11/0/0"}, {"Bahçe 2", "13/0/0"}};
        // The exact upper bound is inclusive: the MASA 2 check opened at exactly 00:00 is counted
        // together with the one opened at 23:50, giving 40 + 7 = 47.
        QTest::newRow("exact, opening time")
            << choice("Tarih", "Açılış", at("2024-05-10T23:00:00"), at("2024-05-11T00:00:00")) << Bounds::Exact
            << Summary{{"MASA 2", "47/0/0"}};
        // "Tümü" ignores the dates, so every closed, valid check counts, from the day before
        // through BAR two days later.
        QTest::newRow("all") << choice("Tümü", "Kapanış", day10, day10) << Bounds::Days
                             << Summary{{"MASA 1", "120/30/50"}, {"MASA 2", "47/0/0"}, {"MASA 3", "0/60/0"},
                                        {"Bahçe 1", "11/0/0"}, {"Bahçe 2", "13/0/0"}, {"Bah'çe", "17/0/0"},
                                        {"BAR", "5/0/0"}};
        // Empty options behave as "Tümü".
        QTest::newRow("no option chosen means all")
            << choice("", "", day10, day10) << Bounds::Days
            << Summary{{"MASA 1", "120/30/50"}, {"MASA 2", "47/0/0"}, {"MASA 3", "0/60/0"},
                       {"Bahçe 1", "11/0/0"}, {"Bahçe 2", "13/0/0"}, {"Bah'çe", "17/0/0"}, {"BAR", "5/0/0"}};
        // The table filter is a prefix on MASA_ADI. "Bah" catches both Bahçe tables and Bah'çe,
        // but not MASA or BAR.
        QTest::newRow("table prefix") << choice("Tümü", "", day10, day10, "Bah") << Bounds::Days
                                      << Summary{{"Bahçe 1", "11/0/0"}, {"Bahçe 2", "13/0/0"}, {"Bah'çe", "17/0/0"}};
        // The apostrophe is matched as an ordinary character, so "Bah'" keeps only Bah'çe.
        QTest::newRow("prefix with a quote") << choice("Tümü", "", day10, day10, "Bah'") << Bounds::Days
                                             << Summary{{"Bah'çe", "17/0/0"}};
        // A filter shaped like an SQL condition is matched literally as a name prefix. No table
        // starts with it, so the summary is empty rather than listing every table.
        QTest::newRow("quote is only text") << choice("Tümü", "", day10, day10, "' OR ''='") << Bounds::Days
                                            << Summary{};
        // A filter longer than any table name is accepted and simply matches nothing.
        QTest::newRow("long prefix") << choice("Tümü", "", day10, day10, QString(20, 'M')) << Bounds::Days
                                     << Summary{};
    }
    void summaryCountsOnlyClosedValidChecks()
    {
        QFETCH(EndOfDayChoice, choice);
        QFETCH(Bounds, bounds);
        QFETCH(Summary, expected);
        // Besides the rows, the next lines check how the report is wired. Dataset 1 is the summary
        // at work index 7, and dataset 2 is the settings table, from which the template reads the
        // period.
        reports::prepareEndOfDayPrint(dm(), *work, choice, bounds);
        QCOMPARE(read((*work)[7]), expected);
        QCOMPARE(dm().Report.dt_Dataset1, &(*work)[7]);
        QCOMPARE(dm().Report.dt_Dataset2, dm().T_Ayar);
    }

    // What the template is told about the period, by window and button.
    void periodHandedToTheTemplate()
    {
        // A period crossing midnight, 18:00 to 04:00 the next morning, so whole days and exact
        // times hand over different values.
        const QDateTime s = at("2024-05-10T18:00:00"), e = at("2024-05-11T04:00:00");
        struct Case {
            QString op1;
            Bounds bounds;
            bool design;
            QVariant t1, t2;
        };
        // Whole days hand over both dates at midnight, here 00:00 of the start day and of the next
        // day. Exact hands over s and e unchanged. A printed "Tümü" leaves both NULL. The
        // designer, even with "Tümü", gets 00:00 of the start day and 00:00 of the day after the
        // end's day, two days later.
        const QList<Case> cases = {
            {"Tarih", Bounds::Days, false, at("2024-05-10T00:00:00"), at("2024-05-11T00:00:00")},
            {"Tarih", Bounds::Exact, false, s, e},
            {"Tümü", Bounds::Days, false, QVariant(), QVariant()},
            {"Tümü", Bounds::Days, true, at("2024-05-10T00:00:00"), at("2024-05-12T00:00:00")},
        };
        for (const Case& c : cases) {
            // The second option is fixed at "Kapanış" and there is no table filter.
            const EndOfDayChoice choice{c.op1, "Kapanış", s, e, {}};
            if (c.design)
                reports::prepareEndOfDayDesign(dm(), *work, choice);
            else
                reports::prepareEndOfDayPrint(dm(), *work, choice, c.bounds);
            // A NULL on either side becomes an invalid QDateTime, which is how the "Tümü" print
            // row expects both fields to be empty.
            QCOMPARE(dm().T_Ayar->field("TARIH_1").value().toDateTime(), c.t1.toDateTime());
            QCOMPARE(dm().T_Ayar->field("TARIH_2").value().toDateTime(), c.t2.toDateTime());
        }
    }

    // The designer's data: every table, sorted, the closing-time period ending at the end date's midnight.
    void designDataIsSortedUnfilteredAndEndsAtTheEndDate()
    {
        const QDateTime day10 = at("2024-05-10T00:00:00");
        // The design data ignores the "Bah" filter. It stops at 00:00 of the following day, so
        // MASA 2's checks closed at 00:20 and 00:30 are out, as are Bahçe 1 from the day before
        // and BAR.
        reports::prepareEndOfDayDesign(dm(), *work, {"Tarih", "Kapanış", day10, at("2024-05-11T00:00:00"), "Bah"});
        QStringList names;
        ds::Dataset& q = (*work)[7];
        for (q.first(); !q.eof(); q.next())
            names << q.field("MASA_ADI").asString();
        // the checks closed on the 11th after midnight are left out
        QStringList expected{"Bah'çe", "Bahçe 2", "MASA 1", "MASA 3"};
        // Compared as sets because the test leaves the relative place of "Bah'çe" and "Bahçe 2"
        // open. Only the two orders checked below are required.
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(expected.begin(), expected.end()));
        QVERIFY(names.indexOf("MASA 1") < names.indexOf("MASA 3"));
        QVERIFY(names.indexOf("Bahçe 2") < names.indexOf("MASA 1"));
        // A second design run over the same dataset with opening times. The 00:00 opening counts
        // again, so MASA 2 reads 47.
        reports::prepareEndOfDayDesign(dm(), *work, {"Tarih", "Açılış", day10, day10, {}});
        QCOMPARE(read(q).value("MASA 2"), QString("47/0/0"));
    }

    // The windows: what the controls hold goes into the query; the radio choices are kept.
    void windowsReadTheirControlsAndKeepTheChoices()
    {
        // Opened before the windows are built; their radio groups are read here and their choice
        // is stored in the settings table's GUNSONU_RAPOR options.
        dm().T_Ayar->open();
        {
            Tr_GunSonu f(dm(), *work);
            // The date fields start at today and the options at "Tarih" and "Kapanış".
            QCOMPARE(f.cxDateEdit1->date(), QDate::currentDate());
            QCOMPARE(f.cxDBRadioGroup1->itemText(), QString("Tarih"));
            QCOMPARE(f.cxDBRadioGroup2->itemText(), QString("Kapanış"));
            f.cxDateEdit1->setDate(QDate(2024, 5, 10));
            f.cxDateEdit2->setDate(QDate(2024, 5, 10));
            // Button 0 of the second group is the choice later found stored as "Açılış".
            f.cxDBRadioGroup2->button(0)->click();
            // With opening times and the "MASA" prefix, the summary holds MASA 1 to 3 only. MASA 2
            // reads 47 because of its 00:00 opening.
            f.edt_Masa->setText("MASA");
            f.prepare();
            QCOMPARE(read((*work)[7]), (Summary{{"MASA 1", "120/30/50"}, {"MASA 2", "47/0/0"}, {"MASA 3", "0/60/0"}}));
            // Only when SV_SCREENSHOTS names a folder is the window shown and its image saved
            // there.
            if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
                f.show();
                QApplication::processEvents();
                f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/gunsonu.png");
            }
            // Cancelled rather than confirmed, yet the radio choice is still stored, as the next
            // lines check.
            f.reject();
        }
        QCOMPARE(dm().ayar("GUNSONU_RAPOR_OP2"), QString("Açılış"));
        {
            // A separate connection to the settings database, which sees the value only once it
            // has been committed.
            fb::Connection c;  // committed when the window went away
            c.open(w->folder() + "/DB_AYAR.GDB", test::credentials());
            fb::Transaction t(c);
            QCOMPARE(t.selectValue("SELECT GUNSONU_RAPOR_OP2 FROM T_AYAR").toString(), QString("Açılış"));
        }
        Tr_GunSonTime f(dm(), *work);
        // The time-of-day window starts at the current time. Two minutes of slack cover a slow
        // start.
        QVERIFY(qAbs(f.cxDateEdit1->dateTime().secsTo(QDateTime::currentDateTime())) < 120);
        f.cxDBRadioGroup2->button(1)->click();
        f.cxDateEdit1->setDateTime(at("2024-05-09T18:00:00"));
        f.cxDateEdit2->setDateTime(at("2024-05-10T04:00:00"));
        // Whichever button of the second group is chosen, the 18:00–04:00 window holds only the
        // two Bahçe checks, because both opened and closed inside it.
        f.prepare();
        QCOMPARE(read((*work)[7]), (Summary{{"Bahçe 1", "11/0/0"}, {"Bahçe 2", "13/0/0"}}));
        if (!qEnvironmentVariableIsEmpty("SV_SCREENSHOTS")) {
            f.show();
            QApplication::processEvents();
            f.grab().save(qEnvironmentVariable("SV_SCREENSHOTS") + "/gunsontime.png");
        }
    }

    // "Yazdır" shows the summary in the preview; without its template the user is told and nothing shows.
    void printShowsThePreviewOrTheMissingTemplate()
    {
        // Prompts during this test go to p, which is told beforehand what to expect and is asked
        // afterwards through ok().
        ui::ScriptedPrompter p;
        ui::ScopedPrompter use(p);
        dm().T_Ayar->open();
        Tr_GunSonu f(dm(), *work);
        f.cxDateEdit1->setDate(QDate(2024, 5, 10));
        f.cxDateEdit2->setDate(QDate(2024, 5, 10));
        f.cxDBRadioGroup1->button(0)->click();
        // No template is in the workstation's rapor folder yet, so the first print is expected to
        // raise one error.
        p.expectError();
        QTest::mouseClick(f.btn_Yazdir, Qt::LeftButton);
        QVERIFY2(p.ok(), qPrintable(p.report()));
        QDir().mkpath(w->folder() + "/rapor");
        // SV_TEMPLATES is a string literal joined to the file name at compile time.
        QVERIFY(QFile::copy(SV_TEMPLATES "/gunsonuozet.xml", w->folder() + "/rapor/gunsonuozet.xml"));
        bool found = false, shown = false;
        // The preview is modal, so the click below returns only after it closes. This zero timer
        // fires inside that modal loop, searches the preview and rejects it. "120,00" is MASA 1's
        // cash, 100 + 20, in Turkish format.
        QTimer::singleShot(0, [&] {
            if (auto* preview = qobject_cast<report::PreviewWindow*>(QApplication::activeModalWidget())) {
                shown = true;
                found = preview->findNext("GENEL TOPLAM") && preview->findNext("120,00");
                preview->reject();
            }
        });
        QTest::mouseClick(f.btn_Yazdir, Qt::LeftButton);
        // shown fails if no modal preview appeared; found fails if the texts were missing.
        QVERIFY(shown);
        QVERIFY(found);
    }

    // A guest at table 5 orders tea and pays in cash; the evening's end-of-day sums it.
    void typicalEvent()
    {
        // A second workstation with the default fixture rather than init()'s empty one. Its
        // database supplies the tea and the register used below.
        test::Workstation shop;  // a fresh restaurant
        QDir().mkpath(shop.folder() + "/rapor");
        QVERIFY(QFile::copy(SV_TEMPLATES "/mutfakfisi.xml", shop.folder() + "/rapor/mutfakfisi.xml"));
        // Kitchen output is captured under the printer name MUTFAK, which YAZICI_2 then names as
        // the kitchen printer.
        report::CapturePrintSink kitchen(QStringList{"MUTFAK"});
        report::setDefaultPrintSink(&kitchen);
        shop.setAyar("YAZICI_2", "MUTFAK");
        shop.setAyar("KULLANICI_ADI", "admin");
        shop.setAyar("GARSON_OPSIYON", "False");
        shop.setAyar("NAKIT_FIS_FT", "False");
        data::Tdm& dm = shop.dm();
        data::WorkQueries work(dm);
        // User 1 is made current before the sales tables are opened.
        dm.Q_Kullanici->open();
        dm.Q_Kullanici->locate("KULLANICI_ID", 1);
        data::Tdegiskenler(dm, work).SatisTablolariAc();
        // 1. the table; 2. the tea; 3. the kitchen ticket
        QVERIFY(dm.Q_Masa->locate("MASA_ID", 5));
        // Table 5 starts with no check. Adding the tea opens one and marks the table 2, open.
        QVERIFY(dm.Q_Adisyon->isEmpty());
        const int tea = dm.IBTransaction1.selectValue("SELECT STOK_ID FROM T_STOK WHERE STOK_ADI = 'ÇAY'").toInt();
        tables::AddProductLine(dm, work, tea);
        QCOMPARE(dm.Q_Masa->field("ACIK_KAPALI").asInteger(), 2);
        QCOMPARE(tables::printKitchenTicket(dm), 1);
        // Cleared while kitchen is still alive, because the default sink is held by pointer.
        report::setDefaultPrintSink(nullptr);
        QCOMPARE(int(kitchen.jobs.size()), 1);
        QVERIFY(kitchen.jobs[0].text.contains("ÇAY"));
        // 5. cash close on the first register
        settlement::openRegisterList(work);
        // The register list is opened before a register is looked up by name.
        const auto closed = settlement::closeCheckInCash(dm, work, settlement::registerByName(work, "MERKEZ KASA"));
        QCOMPARE(closed.outcome, settlement::CashCloseResult::Outcome::Closed);
        // 15 is the tea's price. The table goes back to 1, closed.
        QCOMPARE(closed.amount, 15.0);
        QCOMPARE(dm.Q_Masa->field("ACIK_KAPALI").asInteger(), 1);
        // 6. the evening's end-of-day
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        // End-of-day for the current date, by closing time and whole days, since the close just
        // happened.
        reports::prepareEndOfDayPrint(dm, work, {"Tarih", "Kapanış", today, today, {}}, Bounds::Days);
        QCOMPARE(read(work[7]), (Summary{{"MASA 5", "15/0/0"}}));
        // The register's balance holds the same 15.
        QCOMPARE(dm.IBTransaction1.selectValue("SELECT BAKIYE FROM T_KASA").toDouble(), 15.0);
    }
};

QTEST_MAIN(TestEndOfDay)
#include "tst_endofday.moc"
