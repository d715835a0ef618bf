// The load tool's checker: silent on a database that holds what the terminals were told, and
// naming the right invariant for each kind of fault a run exists to find.
#include "invariants.h"
#include "testdb.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using namespace sv;

namespace {

// A small service on a fresh demo restaurant: check A closed in cash (two lines, one raised and
// sent to the kitchen), check B open (a line sent, a line cancelled), check C cancelled.
struct Service {
    // Declared first, so by C++ member order it outlives the connection; the connection is
    // destroyed before the folder and its database are removed.
    QTemporaryDir dir;
    QString db;
    fb::Connection connection;
    // Read before any row of the service is inserted; checkInvariants measures the run against
    // this snapshot.
    load::RunStart start;
    std::map<std::string, int> ids;  // "A", "B", "C", "L1" … "L5"
    // The journal the terminals would report. Tests edit it, as well as the database, to plant
    // faults.
    load::Journal told;

    // Builds the service in a single transaction, commits it, and only then records what the
    // terminals were told, so amount("A") reads A's committed closing sum.
    Service()
    {
        db = test::freshMainDatabase(dir.path(), test::Fixture::Demo);
        connection.open(db, test::credentials());
        start = load::readRunStart(connection);
        fb::Transaction tr(connection);
        // Runs one INSERT … RETURNING and gives back the returned id; each statement ends before
        // the next one is made.
        auto insert = [&](const QString& sql) {
            fb::Statement st(tr, sql);
            st.execute();
            return st.value(0).toInt();
        };
        // Checks A, B and C are opened on tables 1, 2 and 3.
        for (auto [name, masa] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}})
            ids[name] = insert(QStringLiteral("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (%1, 1) "
                                              "RETURNING ADISYON_ID").arg(masa));
        // Five lines: L1 and L2 on A, L3 and L4 on B, L5 on C, each with its own stock id.
        for (auto [line, check, stok] : {std::tuple{"L1", "A", 1}, {"L2", "A", 6}, {"L3", "B", 2}, {"L4", "B", 3},
                                         {"L5", "C", 4}})
            ids[line] = insert(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) "
                                              "VALUES (%1, %2, 2) RETURNING SN").arg(ids[check]).arg(stok));
        // Each {name} is replaced by its id before execution. L1 becomes 2 units with 2 sent and
        // L3 has one unit sent. L4 gets IPTAL_ID 2, the cancelled line. A is closed with its sums
        // taken from its lines, and K_TUTAR carries the whole due. Table 2's total is set from B's
        // lines with IPTAL_ID 1, which leaves out L4. A register movement of A's due is added, and
        // C is cancelled.
        for (const char* sql : {
                 "UPDATE T_STOK_HAREKET SET MIKTAR = 2, YAZDIR_CIKAN = 2 WHERE SN = {L1}",
                 "UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = 1 WHERE SN = {L3}",
                 "UPDATE T_STOK_HAREKET SET IPTAL_ID = 2, ACIK_KAPALI = 1 WHERE SN = {L4}",
                 "UPDATE T_ADISYON SET ACIK_KAPALI = 1, TAHSILAT_ID = 1, "
                 "  TUTAR = (SELECT SUM(TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}), "
                 "  ARA_TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}), "
                 "  K_TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}) "
                 "WHERE ADISYON_ID = {A}",
                 "UPDATE T_MASA SET TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {B} "
                 "  AND IPTAL_ID = 1) WHERE MASA_ID = 2",
                 "INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ISLEM_TIPI, ADISYON_ID) "
                 "  SELECT ARA_TUTAR, 1, 1, 'ADISYON', ADISYON_ID FROM T_ADISYON WHERE ADISYON_ID = {A}",
                 "UPDATE T_ADISYON SET ACIK_KAPALI = 1, IPTAL_ID = 2 WHERE ADISYON_ID = {C}"})
            tr.execute(expand(QLatin1String(sql)));
        tr.commit();

        const int l1 = ids["L1"];
        // L1 is told as two +1 changes, 1000–1010 and 1100–1110, which match its quantity of 2;
        // its first entry has the flag true, the second false. Every other line is told once, with
        // the flag true.
        told.changes = {{l1, 1, true, 1000, 1010}, {l1, 1, false, 1100, 1110}, {ids["L2"], 1, true, 1000, 1010},
                        {ids["L3"], 1, true, 1200, 1210}, {ids["L4"], 1, true, 1300, 1310},
                        {ids["L5"], 1, true, 1400, 1410}};
        told.cancelledLines = {ids["L4"]};
        // A is told closed at 1150 for its stored due. That is after L1's last change ended at
        // 1110; the "raised after close" fault moves it to 1050.
        told.closedChecks = {{ids["A"], amount("A"), "cash", 1150}};
        told.cancelledChecks = {{ids["C"], 1450}};
        // Printed units match the stored sent marks: 2 for L1 at 1200 and 1 for L3 at 1300.
        told.printed = {{l1, 2, 1200, "MUTFAK"}, {ids["L3"], 1, 1300, "MUTFAK"}};
    }

    // Replaces each {name} with its id; for example, with A = 7, "WHERE ADISYON_ID = {A}" becomes
    // "WHERE ADISYON_ID = 7". The braces keep {L1} from matching any longer name, and a
    // placeholder missing from ids is left as it is.
    QString expand(QString sql)
    {
        for (const auto& [name, id] : ids)
            sql.replace(QLatin1Char('{') + QString::fromStdString(name) + QLatin1Char('}'), QString::number(id));
        return sql;
    }
    // A new line of one unit on a check; its SN.
    int line(const char* check, int stok)
    {
        fb::Transaction tr(connection);
        int sn = 0;
        {
            fb::Statement st(tr, QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) "
                                                "VALUES (%1, %2, 2) RETURNING SN").arg(ids[check]).arg(stok));
            st.execute();
            sn = st.value(0).toInt();
        }
        tr.commit();
        return sn;
    }
    // A receipt of `units` of a stock good, tagged as a terminal tags it.
    void document(const char* tag, double units)
    {
        fb::Transaction tr(connection);
        int id = 0;
        {
            fb::Statement st(tr, QStringLiteral("INSERT INTO T_FATURA (KAYIT_ID, TURU_ID, FIS_NO) VALUES (1, 1, '%1') "
                                                "RETURNING FATURA_ID").arg(QLatin1String(tag)));
            st.execute();
            id = st.value(0).toInt();
        }
        tr.execute(QStringLiteral("INSERT INTO T_STOK_HAREKET (FATURA_ID, STOK_ID, KAYIT_ID, MIKTAR_2) VALUES (%1, 7, 1, %2)")
                       .arg(id).arg(units));
        tr.commit();
    }
    void run(const QString& sql)
    {
        fb::Transaction tr(connection);
        tr.execute(expand(sql));
        tr.commit();
    }
    // Reads the check's stored ARA_TUTAR in a separate transaction, so it sees only committed
    // values.
    double amount(const char* check)
    {
        fb::Transaction tr(connection);
        return tr.selectValue(QStringLiteral("SELECT ARA_TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(ids[check]))
            .toDouble();
    }
    // Checks the current database against the start snapshot and the told journal, whatever state
    // the test has left them in.
    std::vector<load::Violation> check() { return load::checkInvariants(connection, start, told); }
};

// Joins the violations as "invariant: what" lines for failure messages; no violations give an
// empty string.
QString describe(const std::vector<load::Violation>& violations)
{
    QStringList out;
    for (const load::Violation& v : violations)
        out << QStringLiteral("%1: %2").arg(v.invariant).arg(v.what);
    return out.join("\n");
}

// True when at least one violation carries that invariant number; other violations in the list do
// not matter.
bool names(const std::vector<load::Violation>& violations, int invariant)
{
    return std::any_of(violations.begin(), violations.end(),
                       [&](const load::Violation& v) { return v.invariant == invariant; });
}

}  // namespace

class TestLoadInvariants : public QObject {
    Q_OBJECT

private slots:
    // The untouched service must raise nothing, so any violation in the fault tests comes from the
    // fault that was applied.
    void whatWasToldHolds()
    {
        Service s;
        const auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));
    }

    // A split takes line L3's one unit, already sent, to a new check with its sent mark; the
    // emptied line is raised again and its new unit sent. Each unit reached the kitchen once:
    // nothing to report. One more ticket of it is still a fault.
    void unitMovedOffThenOrderedAgain()
    {
        // Check D is opened on table 4 to receive the unit split off from L3.
        Service s;
        {
            fb::Transaction tr(s.connection);
            fb::Statement st(tr, QStringLiteral("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (4, 1) RETURNING ADISYON_ID"));
            st.execute();
            s.ids["D"] = st.value(0).toInt();
            tr.commit();
        }
        const int moved = s.line("D", 2);
        // The moved line points back at L3 through SN_TUT and keeps the sent mark it had.
        s.run(QStringLiteral("UPDATE T_STOK_HAREKET SET SN_TUT = {L3}, YAZDIR_CIKAN = 1 WHERE SN = %1").arg(moved));
        // L3 is emptied and unsent, then raised to 1, then marked sent, in three separate commits,
        // as the split and the new order would be.
        s.run("UPDATE T_STOK_HAREKET SET MIKTAR = 0, YAZDIR_CIKAN = 0 WHERE SN = {L3}");
        s.run("UPDATE T_STOK_HAREKET SET MIKTAR = 1 WHERE SN = {L3}");
        s.run("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = 1 WHERE SN = {L3}");
        // Table 4's total is refreshed from D's lines, so the table-total invariant stays quiet.
        s.run("UPDATE T_MASA SET TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET "
              "WHERE ADISYON_ID = {D} AND IPTAL_ID = 1) WHERE MASA_ID = 4");
        const int l3 = s.ids["L3"];
        // The move is told as +1 on the new line and -1 on L3 in the same window, 1500–1510, and
        // L3's new unit as +1 at 1600–1610.
        s.told.changes.push_back({moved, 1, true, 1500, 1510, 1});
        s.told.changes.push_back({l3, -1, false, 1500, 1510, -1});
        s.told.changes.push_back({l3, 1, false, 1600, 1610});
        s.told.printed.push_back({l3, 1, 1700, "MUTFAK"});
        const auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));

        // A second ticket at 1800 puts L3's printed units above the units it had to send, which
        // invariant 5 must name.
        s.told.printed.push_back({l3, 1, 1800, "MUTFAK"});
        QVERIFY(names(s.check(), 5));
    }

    // Each fault gets a new Service, so faults never mix. The test only needs the expected
    // invariant to be among those named; others may appear as well.
    void eachFaultIsNamed()
    {
        struct Fault {
            const char* name;
            int invariant;
            std::function<void(Service&)> apply;  // to the database, or to what the terminals were told
        };
        const Fault faults[] = {
            {"check closed on a stale sum", 1, [](Service& s) {
                 // Lowers A's stored sums by 75, so they no longer match the sum of A's lines.
                 s.run("UPDATE T_ADISYON SET TUTAR = TUTAR - 75, ARA_TUTAR = ARA_TUTAR - 75 WHERE ADISYON_ID = {A}");
             }},
            {"second movement", 2, [](Service& s) {
                 s.run("INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ADISYON_ID) VALUES (1, 1, 1, {A})");
             }},
            {"movement for an open check", 2, [](Service& s) {
                 s.run("INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ADISYON_ID) VALUES (1, 1, 1, {B})");
             }},
            {"cashier told another amount", 2, [](Service& s) { s.told.closedChecks[0].amount += 5; }},
            {"closed by two terminals", 2, [](Service& s) { s.told.closedChecks.push_back(s.told.closedChecks[0]); }},
            {"closed check that is still open", 2, [](Service& s) { s.told.closedChecks.push_back({s.ids["B"], 0, "card", 0}); }},
            {"parts short of the due", 2, [](Service& s) {
                 // Takes 5 off the cash part, so the parts add up to less than A's due.
                 s.run("UPDATE T_ADISYON SET K_TUTAR = K_TUTAR - 5 WHERE ADISYON_ID = {A}");
             }},
            {"card part with no bank movement", 2, [](Service& s) {
                 // Moves 5 to the card part while no bank movement is stored for A.
                 s.run("UPDATE T_ADISYON SET K_TUTAR = K_TUTAR - 5, B_TUTAR = 5 WHERE ADISYON_ID = {A}");
             }},
            {"saved check deleted, its money kept", 2, [](Service& s) {
                 s.run("UPDATE T_ADISYON SET SILME_ID = 2 WHERE ADISYON_ID = {A}");
             }},
            {"customer voucher for a cancelled check", 2, [](Service& s) {
                 s.run("INSERT INTO T_DEKONT_HAREKET (CARI_ID, GIREN, ADISYON_ID) VALUES (1, 10, {C})");
             }},
            {"line left open on a cancelled check", 3, [](Service& s) {
                 s.run("UPDATE T_STOK_HAREKET SET ACIK_KAPALI = 2 WHERE SN = {L5}");
             }},
            {"+1 written from a cached quantity", 4, [](Service& s) {
                 // An extra +1 on L3 at 1500, so the told changes add up to more than its stored
                 // quantity of 1.
                 s.told.changes.push_back({s.ids["L3"], 1, false, 1500, 1510});
             }},
            {"line no terminal was told of", 4, [](Service& s) { s.line("B", 5); }},
            {"added line lost", 4, [](Service& s) { s.run("DELETE FROM T_STOK_HAREKET WHERE SN = {L3}"); }},
            {"cancel not stored", 4, [](Service& s) { s.told.cancelledLines.push_back(s.ids["L3"]); }},
            {"cancelled behind the terminals' back", 4, [](Service& s) {
                 s.run("UPDATE T_STOK_HAREKET SET IPTAL_ID = 2 WHERE SN = {L3}");
             }},
            {"unit printed twice", 5, [](Service& s) { s.told.printed.push_back({s.ids["L3"], 1, 1400, "MUTFAK"}); }},
            {"printed but not marked", 5, [](Service& s) {
                 // L1 is told printed twice but now marks only 1 sent.
                 s.run("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = 1 WHERE SN = {L1}");
             }},
            {"register movement no terminal was told of", 7, [](Service& s) {
                 // The tag T1 is stored in ACIKLAMA, but no booking with that tag was told.
                 s.run("INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ACIKLAMA) VALUES (10, 1, 1, 'T1')");
             }},
            {"movement stored with another amount", 7, [](Service& s) {
                 s.run("INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ACIKLAMA) VALUES (10, 1, 1, 'T1')");
                 // T1 is told booked for 12 but stored with 10.
                 s.told.bookings.push_back({"T1", "movement", 12, false, 1000});
             }},
            {"movement deleted but kept", 7, [](Service& s) {
                 s.run("INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ACIKLAMA) VALUES (10, 1, 1, 'T1')");
                 s.told.bookings.push_back({"T1", "movement", 10, false, 1000});
                 // T1 is told saved for 10 and then deleted at 1100, yet its row stays.
                 s.told.bookings.push_back({"T1", "movement", 0, true, 1100});
             }},
            {"bank movement of a check not of the run", 7, [](Service& s) {
                 // 999999 names a check that this run never created.
                 s.run("INSERT INTO T_BANKA_HAREKET (GIREN, TURU_ID, BANKA_ID, ADISYON_ID) VALUES (10, 1, 1, 999999)");
             }},
            {"document told saved is missing", 7, [](Service& s) {
                 s.told.bookings.push_back({"D1", "document", 3, false, 1000});
             }},
            {"document stored with other units", 7, [](Service& s) {
                 // D1 is stored with 2 units but told saved with 3.
                 s.document("D1", 2);
                 s.told.bookings.push_back({"D1", "document", 3, false, 1000});
             }},
            {"line raised after its check was closed", 8, [](Service& s) { s.told.closedChecks[0].atMs = 1050; }},
            {"kitchen cooks a cancelled check", 8, [](Service& s) {
                 s.told.printed.push_back({s.ids["L5"], 1, 1500, "MUTFAK"});
             }},
            {"second open check on a table", 9, [](Service& s) {
                 // A second open check on table 2, where B is still open.
                 s.run("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (2, 1)");
             }},
            {"table total written from a stale sum", 9, [](Service& s) {
                 // Puts table 2's total 75 above the sum of B's lines that count.
                 s.run("UPDATE T_MASA SET TUTAR = TUTAR + 75 WHERE MASA_ID = 2");
             }},
            {"a panel behind the database", 10, [](Service& s) { s.told.stalePanels.push_back("terminal 1: stale"); }},
            {"stock row off", 6, [](Service& s) { s.run("UPDATE T_STOK_MIKTAR SET CIKAN = CIKAN + 1 WHERE STOK_ID = 2"); }},
            {"counter off", 6, [](Service& s) { s.run("UPDATE T_HABERLESME_SAYAC SET TT = TT + 1"); }},
        };
        for (const Fault& f : faults) {
            Service s;
            f.apply(s);
            const auto violations = s.check();
            QVERIFY2(names(violations, f.invariant),
                     qPrintable(QStringLiteral("%1: invariant %2 not named; got:\n%3")
                                    .arg(QLatin1String(f.name)).arg(f.invariant).arg(describe(violations))));
        }
    }

    // A terminal killed in the middle of an action: what that action wrote may be committed or
    // not, and either is sound; the same things without the unfinished action are faults.
    void unfinishedActionMayHaveWritten()
    {
        Service s;
        s.line("B", 5);  // an add on table 2 whose answer never came, committed with the table's total
        s.run("UPDATE T_MASA SET TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {B} "
              "AND IPTAL_ID = 1) WHERE MASA_ID = 2");
        s.run("INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ACIKLAMA) VALUES (10, 1, 1, 'T9')");
        // Before the unfinished actions are told, the unreported line is an invariant 4 fault and
        // the untold movement an invariant 7 fault.
        QVERIFY(names(s.check(), 4));
        QVERIFY(names(s.check(), 7));
        // An add on table 2 for check B and a movement-edit tagged T9, both told as unfinished,
        // account for both writes, so nothing is reported.
        s.told.unfinished = {{1, "add", 2, s.ids["B"], {}}, {2, "movement-edit", 0, 0, "T9"}};
        const auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));
    }

    // A document as told, and a deleted one, raise nothing.
    void documentsAsTold()
    {
        // D2 is saved, then deleted on both the document and its lines; the bookings tell D2
        // saved, then deleted at 1100.
        Service s;
        s.document("D1", 3);
        s.document("D2", 4);
        s.run("UPDATE T_FATURA SET SILME_ID = 2 WHERE FIS_NO = 'D2'");
        s.run("UPDATE T_STOK_HAREKET SET SILME_ID = 2 WHERE FATURA_ID = (SELECT FATURA_ID FROM T_FATURA WHERE FIS_NO = 'D2')");
        s.told.bookings = {{"D1", "document", 3, false, 1000}, {"D2", "document", 4, false, 1000},
                           {"D2", "document", 0, true, 1100}};
        const auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));
    }

    // A killed terminal's journal: what ended is read, the action begun last is named unfinished,
    // and a line cut off by the kill is no record.
    void journalOfAKilledTerminal()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("terminal-4.json");
        load::Journal done;
        done.actions = {{"add", 12, load::Outcome::Ok, {}, 2, 1000}};
        done.changes = {{7, 1, true, 990, 1000, 0}};
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The journal holds a begin record for an add, one complete record, a second begin for a
        // movement-edit, and a record cut off mid-word.
        f.write("{\"begin\":\"add\",\"table\":1,\"check\":0,\"tag\":\"\"}\n");
        f.write(QJsonDocument(done.toJson()).toJson(QJsonDocument::Compact) + "\n");
        f.write("{\"begin\":\"movement-edit\",\"table\":2,\"check\":5,\"tag\":\"L1-4-M3\"}\n");
        f.write("{\"actions\":[{\"kind\":\"movem");
        f.close();

        // The terminal number comes from the argument and is stamped on what is read.
        const load::Journal j = load::Journal::readLines(path, 4);
        // Only the complete record counts; the cut-off last line is dropped rather than read.
        QCOMPARE(j.actions.size(), size_t(1));
        QCOMPARE(j.actions[0].retries, qint64(2));
        QCOMPARE(j.changes.size(), size_t(1));
        QVERIFY(!j.finished);
        // The add's begin is followed by a complete record, so only the movement-edit, begun last,
        // is left unfinished, with its table, check and tag from its begin line.
        QCOMPARE(j.unfinished.size(), size_t(1));
        QCOMPARE(j.unfinished[0].kind, QStringLiteral("movement-edit"));
        QCOMPARE(j.unfinished[0].check, 5);
        QCOMPARE(j.unfinished[0].tag, QStringLiteral("L1-4-M3"));
        QCOMPARE(j.unfinished[0].terminal, 4);
    }

    // A later run on the same database counts the lines of the checks still open from their
    // quantity and sent mark at its start.
    void laterRunCountsFromItsStart()
    {
        // Takes a new snapshot after the service and clears the journal, so counting starts from
        // L3's state at this point: quantity 1 with 1 sent.
        Service s;
        s.start = load::readRunStart(s.connection);
        s.told = {};
        // L3 goes from 1 to 3 units with 3 sent. The two +1 changes and one ticket of 2 units
        // account for that rise exactly.
        s.run("UPDATE T_STOK_HAREKET SET MIKTAR = 3, YAZDIR_CIKAN = 3 WHERE SN = {L3}");
        s.told.changes = {{s.ids["L3"], 1, false, 1000, 1010}, {s.ids["L3"], 1, false, 1100, 1110}};
        s.told.printed = {{s.ids["L3"], 2, 1200, "MUTFAK"}};
        // Table 2's total is refreshed, so the table-total invariant stays quiet.
        s.run("UPDATE T_MASA SET TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {B} "
              "AND IPTAL_ID = 1) WHERE MASA_ID = 2");
        auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));

        s.told.printed.push_back({s.ids["L3"], 1, 1300, "MUTFAK"});  // one more than it ever had to send
        violations = s.check();
        QVERIFY2(names(violations, 5), qPrintable(describe(violations)));
    }
};

QTEST_GUILESS_MAIN(TestLoadInvariants)
#include "tst_invariants.moc"
