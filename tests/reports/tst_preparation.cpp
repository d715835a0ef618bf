// Preparation times per station and per product group, from tickets with known send and bump times.
#include "reports/preparation.h"
#include "reports/u_r_Hazirlik.h"
#include "workstation.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace sv;

class TestPreparation : public QObject {
    Q_OBJECT

private slots:
    void averageAndLongest()
    {
        test::Workstation w;
        // Each statement is committed on the main database, so preparationTimes sees it.
        auto exec = [&w](const QString& sql) { test::execCommitted(w.mainDb(), sql); };
        // A second station, BAR, with id 2. Station 1 is MUTFAK, as the first expected row shows.
        exec("INSERT INTO T_ISTASYON (ISTASYON_ID, ISTASYON, EKRAN) VALUES (2, 'BAR', 'True')");
        const int soups = test::committed(w.mainDb(), "SELECT GRUBU_ID FROM T_GRUBU WHERE GRUBU = 'ÇORBALAR'").toInt();
        const int drinks = test::committed(w.mainDb(), "SELECT GRUBU_ID FROM T_GRUBU WHERE GRUBU = 'SICAK İÇECEKLER'").toInt();
        // ticket: station, sent, bumped (minutes after 12:00), the groups on it
        constexpr int kOpen = -100000;
        struct Ticket {
            int station;
            int sent;
            int bumped;  // kOpen: still open
            std::vector<int> groups;
        };
        const std::vector<Ticket> tickets{
            {1, 0, 10, {soups, soups}},  // two soup lines: the group counts the ticket once
            {1, 5, 25, {soups}},
            {2, 0, 3, {drinks}},
            {2, 1, kOpen, {drinks}},     // not bumped yet: left out
            {1, -1500, -1490, {soups}},  // sent the day before
        };
        // Ticket ids run 1 to 5 in list order, and every ticket belongs to check 1.
        int id = 0;
        for (const Ticket& t : tickets) {
            ++id;
            // Offsets are minutes from 12:00 on the report day. %1 is filled separately for the
            // sent time and the bumped time.
            const QString at = QStringLiteral("DATEADD(%1 MINUTE TO TIMESTAMP '2026-12-01 12:00')");
            exec(QStringLiteral("INSERT INTO T_MUTFAK_FIS (FIS_ID, ISTASYON_ID, ADISYON_ID, TARIH, HAZIR_TARIHI) VALUES (%1, %2, 1, %3, %4)")
                     .arg(id).arg(t.station).arg(at.arg(t.sent), t.bumped == kOpen ? QStringLiteral("NULL") : at.arg(t.bumped)));
            // One ticket line per listed group; the first ticket gets two soup lines.
            for (int g : t.groups)
                exec(QStringLiteral("INSERT INTO T_MUTFAK_FIS_SATIR (FIS_ID, HAREKET_SN, GRUBU_ID, MIKTAR) VALUES (%1, 1, %2, 1)").arg(id).arg(g));
        }
        // The period runs from midnight to midnight of the report day. The ticket sent the day
        // before (−1500 to −1490 minutes) is outside it, and the unbumped one has no time to
        // measure.
        const auto r = reports::preparationTimes(w.dm(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                                                 QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
        QCOMPARE(r.byStation.size(), size_t(2));
        QCOMPARE(r.byStation[0].name, QStringLiteral("MUTFAK"));
        // MUTFAK has tickets 1 and 2 at 10 and 20 minutes: an average of 15 and a longest of 20.
        QCOMPARE(r.byStation[0].tickets, 2);
        QCOMPARE(r.byStation[0].averageMinutes, 15.0);  // 10 and 20
        QCOMPARE(r.byStation[0].longestMinutes, 20.0);
        QCOMPARE(r.byStation[1].name, QStringLiteral("BAR"));
        // BAR has only the 3-minute ticket; the open one is not counted.
        QCOMPARE(r.byStation[1].tickets, 1);
        QCOMPARE(r.byStation[1].averageMinutes, 3.0);
        QCOMPARE(r.byGroup.size(), size_t(2));
        QCOMPARE(r.byGroup[0].name, QStringLiteral("ÇORBALAR"));  // in Turkish order
        // Soups count tickets 1 and 2 once each, although ticket 1 has two soup lines, so the
        // figures match MUTFAK's.
        QCOMPARE(r.byGroup[0].tickets, 2);
        QCOMPARE(r.byGroup[0].averageMinutes, 15.0);
        QCOMPARE(r.byGroup[0].longestMinutes, 20.0);
        QCOMPARE(r.byGroup[1].name, QStringLiteral("SICAK İÇECEKLER"));
        QCOMPARE(r.byGroup[1].tickets, 1);
    }

    // The window over the period: "Tarih" takes today's tickets only, "Tümü" every bumped one;
    // the printed report lists the stations, then the groups, with their minutes.
    void windowReportsThePeriod()
    {
        // Before 00:31 the ticket sent 30 minutes ago falls on the previous day, and "Tarih" would
        // miss it.
        if (QTime::currentTime() < QTime(0, 31))
            QSKIP("the day's tickets would start yesterday");
        test::Workstation w;
        data::WorkQueries work(w.dm());
        auto exec = [&w](const QString& sql) { test::execCommitted(w.mainDb(), sql); };
        const int soups = test::committed(w.mainDb(), "SELECT GRUBU_ID FROM T_GRUBU WHERE GRUBU = 'ÇORBALAR'").toInt();
        // today: sent 30 and 10 minutes ago, bumped after 12 and 6 minutes; one from two days ago
        const std::tuple<int, int, int> tickets[] = {{1, 30, 18}, {2, 10, 4}, {3, 2 * 24 * 60, 2 * 24 * 60 - 40}};
        for (const auto& [id, sentAgo, bumpedAgo] : tickets) {
            // Times are relative to the database's LOCALTIMESTAMP, so the window's "today" covers
            // the first two tickets.
            exec(QStringLiteral("INSERT INTO T_MUTFAK_FIS (FIS_ID, ISTASYON_ID, ADISYON_ID, TARIH, HAZIR_TARIHI) VALUES "
                                "(%1, 1, 1, DATEADD(-%2 MINUTE TO LOCALTIMESTAMP), DATEADD(-%3 MINUTE TO LOCALTIMESTAMP))")
                     .arg(id).arg(sentAgo).arg(bumpedAgo));
            exec(QStringLiteral("INSERT INTO T_MUTFAK_FIS_SATIR (FIS_ID, HAREKET_SN, GRUBU_ID, MIKTAR) VALUES (%1, 1, %2, 1)")
                     .arg(id).arg(soups));
        }
        QVERIFY(QDir().mkpath(w.folder() + "/rapor"));
        QVERIFY(QFile::copy(QStringLiteral(SV_TEMPLATES "/hazirlamasureleri.xml"), w.folder() + "/rapor/hazirlamasureleri.xml"));

        Tr_Hazirlik window(w.dm(), work);
        window.show();
        QCOMPARE(window.cxDateEdit1->date(), QDate::currentDate());
        window.cxDBRadioGroup1->button(0)->click();  // "Tarih"
        QVERIFY(window.prepare());
        ds::Dataset& rows = work[7];
        // Each row is written as TUR/AD/FIS/average/longest, with one decimal. TUR 1 marks a
        // station row and 2 a group row, listed in that order.
        auto listed = [&rows] {
            QStringList out;
            for (rows.first(); !rows.eof(); rows.next())
                out << QStringLiteral("%1/%2/%3/%4/%5")
                           .arg(rows.field("TUR").asInteger())
                           .arg(rows.field("AD").asString())
                           .arg(rows.field("FIS").asInteger())
                           .arg(rows.field("ORT_DK").asFloat(), 0, 'f', 1)
                           .arg(rows.field("EN_UZUN_DK").asFloat(), 0, 'f', 1);
            return out;
        };
        // Today: (12 + 6) / 2 = 9.0 and longest 12.0, for the station and the soup group alike.
        QCOMPARE(listed(), (QStringList{"1/MUTFAK/2/9.0/12.0", "2/ÇORBALAR/2/9.0/12.0"}));
        const QString text = w.dm().Report.prepare(QStringLiteral("hazirlamasureleri")).plainText();
        QVERIFY2(text.contains(QStringLiteral("İstasyonlar")) && text.contains(QStringLiteral("Ürün grupları")), qPrintable(text));
        // The printed report uses the Turkish decimal comma.
        QVERIFY2(text.contains(QStringLiteral("9,0")) && text.contains(QStringLiteral("12,0")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Dönem: Tümü")));

        window.cxDBRadioGroup1->button(1)->click();  // "Tümü"
        QVERIFY(window.prepare());
        // All bumped tickets: (12 + 6 + 40) / 3 = 19.33, shown as 19.3, with a longest of 40.
        QCOMPARE(listed(), (QStringList{"1/MUTFAK/3/19.3/40.0", "2/ÇORBALAR/3/19.3/40.0"}));
        QVERIFY(w.dm().Report.prepare(QStringLiteral("hazirlamasureleri")).plainText().contains(QStringLiteral("Dönem: Tümü")));
    }
};

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
