// Preparation times per station and per product group, from tickets with known send and bump times.
#include "reports/preparation.h"
#include "workstation.h"

#include <QtTest>

using namespace sv;

class TestPreparation : public QObject {
    Q_OBJECT

private slots:
    void averageAndLongest()
    {
        test::Workstation w;
        auto exec = [&w](const QString& sql) { test::execCommitted(w.mainDb(), sql); };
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
        int id = 0;
        for (const Ticket& t : tickets) {
            ++id;
            const QString at = QStringLiteral("DATEADD(%1 MINUTE TO TIMESTAMP '2026-12-01 12:00')");
            exec(QStringLiteral("INSERT INTO T_MUTFAK_FIS (FIS_ID, ISTASYON_ID, ADISYON_ID, TARIH, HAZIR_TARIHI) VALUES (%1, %2, 1, %3, %4)")
                     .arg(id).arg(t.station).arg(at.arg(t.sent), t.bumped == kOpen ? QStringLiteral("NULL") : at.arg(t.bumped)));
            for (int g : t.groups)
                exec(QStringLiteral("INSERT INTO T_MUTFAK_FIS_SATIR (FIS_ID, HAREKET_SN, GRUBU_ID, MIKTAR) VALUES (%1, 1, %2, 1)").arg(id).arg(g));
        }
        const auto r = reports::preparationTimes(w.dm(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                                                 QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
        QCOMPARE(r.byStation.size(), size_t(2));
        QCOMPARE(r.byStation[0].name, QStringLiteral("MUTFAK"));
        QCOMPARE(r.byStation[0].tickets, 2);
        QCOMPARE(r.byStation[0].averageMinutes, 15.0);  // 10 and 20
        QCOMPARE(r.byStation[0].longestMinutes, 20.0);
        QCOMPARE(r.byStation[1].name, QStringLiteral("BAR"));
        QCOMPARE(r.byStation[1].tickets, 1);
        QCOMPARE(r.byStation[1].averageMinutes, 3.0);
        QCOMPARE(r.byGroup.size(), size_t(2));
        QCOMPARE(r.byGroup[0].name, QStringLiteral("ÇORBALAR"));  // in Turkish order
        QCOMPARE(r.byGroup[0].tickets, 2);
        QCOMPARE(r.byGroup[0].averageMinutes, 15.0);
        QCOMPARE(r.byGroup[0].longestMinutes, 20.0);
        QCOMPARE(r.byGroup[1].name, QStringLiteral("SICAK İÇECEKLER"));
        QCOMPARE(r.byGroup[1].tickets, 1);
    }
};

QTEST_GUILESS_MAIN(TestPreparation)
#include "tst_preparation.moc"
