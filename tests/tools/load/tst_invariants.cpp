// The load tool's checker: silent on a database that holds what the terminals were told, and
// naming the right invariant for each kind of fault a run exists to find.
#include "invariants.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using namespace sv;

namespace {

// A small service on a fresh demo restaurant: check A closed in cash (two lines, one raised and
// sent to the kitchen), check B open (a line sent, a line cancelled), check C cancelled.
struct Service {
    QTemporaryDir dir;
    QString db;
    fb::Connection connection;
    load::RunStart start;
    std::map<std::string, int> ids;  // "A", "B", "C", "L1" … "L5"
    load::Journal told;

    Service()
    {
        db = test::freshMainDatabase(dir.path(), test::Fixture::Demo);
        connection.open(db, test::credentials());
        start = load::readRunStart(connection);
        fb::Transaction tr(connection);
        auto insert = [&](const QString& sql) {
            fb::Statement st(tr, sql);
            st.execute();
            return st.value(0).toInt();
        };
        for (auto [name, masa] : {std::pair{"A", 1}, {"B", 2}, {"C", 3}})
            ids[name] = insert(QStringLiteral("INSERT INTO T_ADISYON (MASA_ID, TURU_ID) VALUES (%1, 1) "
                                              "RETURNING ADISYON_ID").arg(masa));
        for (auto [line, check, stok] : {std::tuple{"L1", "A", 1}, {"L2", "A", 6}, {"L3", "B", 2}, {"L4", "B", 3},
                                         {"L5", "C", 4}})
            ids[line] = insert(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) "
                                              "VALUES (%1, %2, 2) RETURNING SN").arg(ids[check]).arg(stok));
        for (const char* sql : {
                 "UPDATE T_STOK_HAREKET SET MIKTAR = 2, YAZDIR_CIKAN = 2 WHERE SN = {L1}",
                 "UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = 1 WHERE SN = {L3}",
                 "UPDATE T_STOK_HAREKET SET IPTAL_ID = 2, ACIK_KAPALI = 1 WHERE SN = {L4}",
                 "UPDATE T_ADISYON SET ACIK_KAPALI = 1, TAHSILAT_ID = 1, "
                 "  TUTAR = (SELECT SUM(TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}), "
                 "  ARA_TUTAR = (SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = {A}) "
                 "WHERE ADISYON_ID = {A}",
                 "INSERT INTO T_KASA_HAREKET (GIREN, TURU_ID, KASA_ID, ISLEM_TIPI, ADISYON_ID) "
                 "  SELECT ARA_TUTAR, 1, 1, 'ADISYON', ADISYON_ID FROM T_ADISYON WHERE ADISYON_ID = {A}",
                 "UPDATE T_ADISYON SET ACIK_KAPALI = 1, IPTAL_ID = 2 WHERE ADISYON_ID = {C}"})
            tr.execute(expand(QLatin1String(sql)));
        tr.commit();

        const int l1 = ids["L1"];
        told.changes = {{l1, 1, true, 1000, 1010}, {l1, 1, false, 1100, 1110}, {ids["L2"], 1, true, 1000, 1010},
                        {ids["L3"], 1, true, 1200, 1210}, {ids["L4"], 1, true, 1300, 1310},
                        {ids["L5"], 1, true, 1400, 1410}};
        told.cancelledLines = {ids["L4"]};
        told.closedChecks = {{ids["A"], amount("A")}};
        told.cancelledChecks = {ids["C"]};
        told.printed = {{l1, 2, 1200, "MUTFAK"}, {ids["L3"], 1, 1300, "MUTFAK"}};
    }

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
    void run(const QString& sql)
    {
        fb::Transaction tr(connection);
        tr.execute(expand(sql));
        tr.commit();
    }
    double amount(const char* check)
    {
        fb::Transaction tr(connection);
        return tr.selectValue(QStringLiteral("SELECT ARA_TUTAR FROM T_ADISYON WHERE ADISYON_ID = %1").arg(ids[check]))
            .toDouble();
    }
    std::vector<load::Violation> check() { return load::checkInvariants(connection, start, told); }
};

QString describe(const std::vector<load::Violation>& violations)
{
    QStringList out;
    for (const load::Violation& v : violations)
        out << QStringLiteral("%1: %2").arg(v.invariant).arg(v.what);
    return out.join("\n");
}

bool names(const std::vector<load::Violation>& violations, int invariant)
{
    return std::any_of(violations.begin(), violations.end(),
                       [&](const load::Violation& v) { return v.invariant == invariant; });
}

}  // namespace

class TestLoadInvariants : public QObject {
    Q_OBJECT

private slots:
    void whatWasToldHolds()
    {
        Service s;
        const auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));
    }

    void eachFaultIsNamed()
    {
        struct Fault {
            const char* name;
            int invariant;
            std::function<void(Service&)> apply;  // to the database, or to what the terminals were told
        };
        const Fault faults[] = {
            {"check closed on a stale sum", 1, [](Service& s) {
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
            {"closed check that is still open", 2, [](Service& s) { s.told.closedChecks.push_back({s.ids["B"], 0}); }},
            {"line left open on a cancelled check", 3, [](Service& s) {
                 s.run("UPDATE T_STOK_HAREKET SET ACIK_KAPALI = 2 WHERE SN = {L5}");
             }},
            {"+1 written from a cached quantity", 4, [](Service& s) {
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
                 s.run("UPDATE T_STOK_HAREKET SET YAZDIR_CIKAN = 1 WHERE SN = {L1}");
             }},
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

    // A later run on the same database counts the lines of the checks still open from their
    // quantity and sent mark at its start.
    void laterRunCountsFromItsStart()
    {
        Service s;
        s.start = load::readRunStart(s.connection);
        s.told = {};
        s.run("UPDATE T_STOK_HAREKET SET MIKTAR = 3, YAZDIR_CIKAN = 3 WHERE SN = {L3}");
        s.told.changes = {{s.ids["L3"], 1, false, 1000, 1010}, {s.ids["L3"], 1, false, 1100, 1110}};
        s.told.printed = {{s.ids["L3"], 2, 1200, "MUTFAK"}};
        auto violations = s.check();
        QVERIFY2(violations.empty(), qPrintable(describe(violations)));

        s.told.printed.push_back({s.ids["L3"], 1, 1300, "MUTFAK"});  // one more than it ever had to send
        violations = s.check();
        QVERIFY2(names(violations, 5), qPrintable(describe(violations)));
    }
};

QTEST_GUILESS_MAIN(TestLoadInvariants)
#include "tst_invariants.moc"
