// Schema versions and upgrades: databases of the first release and of the last one before
// versions were recorded, with a day of sales in them, brought to the current version.
#include "data/databases.h"
#include "data/u_Degiskenler.h"
#include "data/upgrade.h"
#include "reports/analysis.h"
#include "testdb.h"
#include "workstation.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using sv::data::DatabaseKind;
using sv::data::UpgradeRefused;
using sv::data::UpgradeStep;
using sv::fb::Connection;
using sv::fb::Statement;
using sv::fb::Transaction;
using sv::test::SchemaOrigin;

// Both enums travel through QTest data columns, which hold their values as QVariant, so they must
// be declared as metatypes; without this, addColumn<SchemaOrigin> and QFETCH on these types do not
// compile.
Q_DECLARE_METATYPE(SchemaOrigin)
Q_DECLARE_METATYPE(DatabaseKind)

namespace {

// The database user: the embedded default, or the test server's for the test through it.
sv::fb::Credentials& creds()
{
    // Initialised once from the test defaults and handed out by reference, so every Session and
    // every upgrade call reads the same value, and the server test can swap in the server's user
    // for a while and put the embedded one back.
    static sv::fb::Credentials c = sv::test::credentials();
    return c;
}

// One connection with a transaction already started. The members are initialised in declaration
// order, so tr is built on db before the constructor body opens it. Nothing is committed unless a
// caller calls tr.commit(); fillDayOfSales does, the read-only helpers do not.
struct Session {
    Connection db;
    Transaction tr{db};
    explicit Session(const QString& path)
    {
        db.open(path, creds());
        tr.start();
    }
    // Runs inside the session's open transaction, so later reads in the same Session see the
    // change before any commit.
    void exec(const QString& sql) { tr.execute(sql); }
    QVariant value(const QString& sql) { return tr.selectValue(sql); }
    // The conversions are QVariant's, which give 0 when the value cannot be converted; a SUM over
    // no rows reads as 0.
    double number(const QString& sql) { return value(sql).toDouble(); }
    qint64 integer(const QString& sql) { return value(sql).toLongLong(); }
};

// A fresh connection for each call, so the version read reflects only what upgrades have already
// committed.
sv::data::SchemaVersion versionOf(const QString& db)
{
    Session s(db);
    return sv::data::readSchemaVersion(s.tr);
}

// A backup is requested only when a directory is given; an empty directory means no backup at all.
// steps is passed straight through, which is how the resume test appends its own steps after the
// current version.
sv::data::UpgradeResult upgrade(const QString& db, const QString& backupDir = {},
                                const std::vector<UpgradeStep>* steps = nullptr)
{
    sv::data::UpgradeOptions o;
    o.backup = !backupDir.isEmpty();
    o.backupDir = backupDir;
    o.steps = steps;
    return sv::data::upgradeDatabase(db, creds(), o);
}

// Every line of the schema that a program or a rule depends on, names the engine makes up
// replaced, in a stable order: relations and views with their columns (types, nullability,
// defaults, computed sources, order), indices with their segments, constraints, triggers and
// procedures with their sources, exceptions, sequences, roles and grants.
QStringList schemaSnapshot(const QString& db)
{
    // All catalogue queries share one transaction, so the snapshot is taken from a single
    // consistent view of the database.
    Session s(db);
    QStringList lines;
    // Each row becomes one line: the tag, then the values joined by " | ". Catalogue CHAR columns
    // come padded with blanks, hence trimmed(); NULLs become "<null>" so they stay distinct from
    // an empty value.
    auto collect = [&](const QString& tag, const QString& sql) {
        Statement q(s.tr, sql);
        q.open();
        while (q.fetch()) {
            QStringList values;
            for (int i = 0; i < int(q.columns().size()); ++i)
                values << (q.value(i).isValid() ? q.value(i).toString().trimmed() : QStringLiteral("<null>"));
            QString line = tag + QLatin1Char(' ') + values.join(QStringLiteral(" | "));
            // Engine-made names carry a counter that depends on how many objects were created
            // before, so a new and an upgraded database would differ only by these numbers. For
            // example "RDB$FOREIGN27", "INTEG_45" and "CHECK_3" all become "<auto>". The
            // expression is static, so it is compiled once.
            static const QRegularExpression madeUp(QStringLiteral(R"(\b(RDB\$(PRIMARY|FOREIGN)?\d+|INTEG_\d+|CHECK_\d+)\b)"));
            line.replace(madeUp, QStringLiteral("<auto>"));
            lines << line;
        }
    };
    // A template whose %1 is the alias of the catalogue table; it treats a NULL system flag as a
    // user object.
    const QString user = QStringLiteral("COALESCE(%1.RDB$SYSTEM_FLAG, 0) = 0");
    // Views are relations too; their source text is part of the line, so a changed view definition
    // shows up as a difference.
    collect("relation", "SELECT R.RDB$RELATION_NAME, COALESCE(R.RDB$RELATION_TYPE, 0), R.RDB$VIEW_SOURCE "
                        "FROM RDB$RELATIONS R WHERE " + user.arg("R"));
    // columns in their order: the rank, not the stored position (which may have gaps)
    {
        // Columns are read separately because each needs its rank within its relation, which no
        // catalogue column gives directly.
        Statement q(s.tr, "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, "
                          "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), F.RDB$FIELD_LENGTH, COALESCE(F.RDB$FIELD_SCALE, 0), "
                          "F.RDB$CHARACTER_LENGTH, COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID), "
                          "F.RDB$CHARACTER_SET_ID, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                          "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE), F.RDB$COMPUTED_SOURCE "
                          "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME WHERE " +
                              user.arg("R") + " ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION, RF.RDB$FIELD_NAME");
        q.open();
        QString relation;
        int rank = 0;
        while (q.fetch()) {
            const QString r = q.value(0).toString().trimmed();
            // The rank restarts at 0 on each new relation and counts up within it. Rows (T_A,
            // position 0), (T_A, position 3), (T_B, position 1) get ranks 0, 1, 0, so a gap in
            // stored positions left by a dropped column does not show as a difference.
            rank = r == relation ? rank + 1 : 0;
            relation = r;
            QStringList values{r, QString::number(rank)};
            // Starts at 1 because value 0, the relation name, is already the first entry; the
            // field name and everything after it follow the rank.
            for (int i = 1; i < int(q.columns().size()); ++i)
                values << (q.value(i).isValid() ? q.value(i).toString().trimmed() : QStringLiteral("<null>"));
            lines << QStringLiteral("column ") + values.join(QStringLiteral(" | "));
        }
    }
    // Joined to the segments, so each segment of an index is its own line and a changed segment
    // order shows as a difference.
    collect("index", "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                     "COALESCE(I.RDB$INDEX_TYPE, 0), COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$FOREIGN_KEY, "
                     "S.RDB$FIELD_POSITION, S.RDB$FIELD_NAME "
                     "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE " +
                         user.arg("I"));
    // NOT NULL constraints are left out: nullability is already in the column lines, and their
    // names are engine-made.
    collect("constraint", "SELECT C.RDB$CONSTRAINT_NAME, C.RDB$CONSTRAINT_TYPE, C.RDB$RELATION_NAME, C.RDB$INDEX_NAME, "
                          "RC.RDB$CONST_NAME_UQ, RC.RDB$UPDATE_RULE, RC.RDB$DELETE_RULE "
                          "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS RC "
                          "ON RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME WHERE C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'");
    // DISTINCT because a CHECK constraint is enforced by more than one system trigger carrying the
    // same source, and one line per constraint is enough.
    collect("check", "SELECT DISTINCT C.RDB$CONSTRAINT_NAME, T.RDB$TRIGGER_SOURCE FROM RDB$CHECK_CONSTRAINTS C "
                     "JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = C.RDB$TRIGGER_NAME");
    // Triggers behind CHECK constraints are excluded here, since the check lines above already
    // cover them.
    collect("trigger", "SELECT T.RDB$TRIGGER_NAME, T.RDB$RELATION_NAME, T.RDB$TRIGGER_TYPE, T.RDB$TRIGGER_SEQUENCE, "
                       "COALESCE(T.RDB$TRIGGER_INACTIVE, 0), T.RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS T WHERE " +
                           user.arg("T") +
                           " AND NOT EXISTS (SELECT 1 FROM RDB$CHECK_CONSTRAINTS C "
                           "WHERE C.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME)");
    collect("exception", "SELECT E.RDB$EXCEPTION_NAME, E.RDB$MESSAGE FROM RDB$EXCEPTIONS E WHERE " + user.arg("E"));
    collect("procedure", "SELECT P.RDB$PROCEDURE_NAME, P.RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES P WHERE " + user.arg("P"));
    collect("parameter", "SELECT PP.RDB$PROCEDURE_NAME, PP.RDB$PARAMETER_NAME, PP.RDB$PARAMETER_TYPE, "
                         "PP.RDB$PARAMETER_NUMBER, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, COALESCE(F.RDB$FIELD_SCALE, 0) "
                         "FROM RDB$PROCEDURE_PARAMETERS PP JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = PP.RDB$FIELD_SOURCE "
                         "WHERE " + user.arg("PP"));
    collect("sequence", "SELECT G.RDB$GENERATOR_NAME FROM RDB$GENERATORS G WHERE " + user.arg("G"));
    collect("role", "SELECT R.RDB$ROLE_NAME FROM RDB$ROLES R WHERE " + user.arg("R"));
    // Grants on system tables, monitoring tables and security objects are excluded, so only
    // privileges on the program's own objects are compared.
    collect("grant", "SELECT P.RDB$USER, P.RDB$USER_TYPE, P.RDB$PRIVILEGE, COALESCE(P.RDB$GRANT_OPTION, 0), "
                     "P.RDB$RELATION_NAME, P.RDB$FIELD_NAME, P.RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES P "
                     "WHERE P.RDB$RELATION_NAME NOT STARTING WITH 'RDB$' AND P.RDB$RELATION_NAME NOT STARTING WITH 'MON$' "
                     "AND P.RDB$RELATION_NAME NOT STARTING WITH 'SEC$'");
    // Sorting makes the comparison independent of the order in which the engine returns catalogue
    // rows.
    lines.sort();
    return lines;
}

// What one side has and the other lacks, for a failure message.
QString difference(const QStringList& fresh, const QStringList& upgraded)
{
    // Set differences in both directions; each line is cut to 300 characters, because trigger and
    // procedure sources would otherwise flood the failure message.
    const QSet<QString> a(fresh.begin(), fresh.end()), b(upgraded.begin(), upgraded.end());
    QStringList out;
    for (const QString& l : a - b)
        out << "only in a new database:      " + l.left(300);
    for (const QString& l : b - a)
        out << "only in an upgraded one:     " + l.left(300);
    out.sort();
    return out.join('\n');
}

// A day of sales as the old programs wrote it: checks opened on tables, lines stored without
// their time or kind, a quantity raised, a line cancelled, checks closed in cash, by card and to
// a customer with their movements, a stock receipt, a deleted cash movement, and one check still
// running at the end of the day.
struct Day {
    // cash, card and credit are the amounts booked by closes of each kind; net also includes the
    // check left open, because it is added before that check is skipped.
    double cash = 0, card = 0, credit = 0, net = 0;  // what the closes booked; net of every valid sold line
    // Every stored check line is counted, the cancelled one included: 6 checks of 3 lines each
    // give 18.
    int lines = 0;
    qint64 openCheck = 0;
};

// Writes everything in one transaction and commits it only at the end, so a failure partway leaves
// no half day in the database.
Day fillDayOfSales(const QString& db, const QDate& day)
{
    Session s(db);
    Day d;
    // Builds timestamps on the given day, so the whole day falls within one date for the sales
    // analysis.
    auto at = [&](int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    // Binds each entry of the map as a named parameter, for example :T or :A, before executing.
    auto exec = [&](const QString& sql, const QVariantMap& params) {
        Statement st(s.tr, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            st.setParameter(it.key(), it.value());
        st.execute();
    };
    // The customer who takes the credit closes; MAX(CARI_ID) reads back the row just inserted in
    // the same transaction.
    s.exec("INSERT INTO T_CARI (CARI_ADI) VALUES ('MÜŞTERİ VERESİYE')");
    const qint64 cari = s.integer("SELECT MAX(CARI_ID) FROM T_CARI");
    // The first register and bank in the database receive the cash and card movements.
    const qint64 kasa = s.integer("SELECT MIN(KASA_ID) FROM T_KASA");
    const qint64 banka = s.integer("SELECT MIN(BANKA_ID) FROM T_BANKA");
    // The first six tables take one check each, and the first five priced products are rotated
    // over their lines.
    const QList<qint64> tables = [&] {
        QList<qint64> t;
        Statement q(s.tr, "SELECT FIRST 6 MASA_ID FROM T_MASA ORDER BY MASA_ID");
        q.open();
        while (q.fetch())
            t << q.value(0).toLongLong();
        return t;
    }();
    const QList<qint64> products = [&] {
        QList<qint64> p;
        Statement q(s.tr, "SELECT FIRST 5 STOK_ID FROM T_STOK WHERE SATIS_FIYATI > 0 ORDER BY STOK_ID");
        q.open();
        while (q.fetch())
            p << q.value(0).toLongLong();
        return p;
    }();
    // Q_ASSERT is compiled out when QT_NO_DEBUG is defined, so in such builds this precondition is
    // not checked here.
    Q_ASSERT(tables.size() == 6 && products.size() == 5 && kasa > 0 && banka > 0);

    // a stock receipt in the morning
    exec("INSERT INTO T_FATURA (TARIH, TURU_ID, TURU, KAYIT_ID, E_KULLANICI) VALUES (:T, 3, 'ALIŞ', 1, 'admin')",
         {{"T", at(9, 0)}});
    // The receipt just inserted, read back by MAX within this transaction.
    const qint64 fatura = s.integer("SELECT MAX(FATURA_ID) FROM T_FATURA");
    // One line of the receipt for the first product, linked to the receipt by FATURA_ID.
    exec("INSERT INTO T_STOK_HAREKET (FATURA_ID, STOK_ID, KAYIT_ID, MIKTAR_2, SATIS_FIYATI) VALUES (:F, :S, 1, 50, 3)",
         {{"F", fatura}, {"S", products[0]}});

    // Check i opens at (11+i):05, so check 0 opens at 11:05 and check 5 at 16:05.
    for (int i = 0; i < 6; ++i) {
        exec("INSERT INTO T_ADISYON (MASA_ID, TURU_ID, TURU, TARIH, E_KULLANICI) VALUES (:M, 1, 'Adisyon', :T, 'admin')",
             {{"M", tables[i]}, {"T", at(11 + i, 5)}});
        const qint64 a = s.integer("SELECT MAX(ADISYON_ID) FROM T_ADISYON");
        // Products rotate as (i+k) % 5, so check 4 gets products 4, 0 and 1. The lines give no
        // quantity, time or kind, as the old programs stored them.
        for (int k = 0; k < 3; ++k) {
            exec("INSERT INTO T_STOK_HAREKET (ADISYON_ID, MASA_ID, STOK_ID, KAYIT_ID, E_KULLANICI, GARSON) "
                 "VALUES (:A, :M, :S, 2, 'admin', 'ALİ')",
                 {{"A", a}, {"M", tables[i]}, {"S", products[(i + k) % 5]}});
            ++d.lines;
        }
        // the waiter raises one line and cancels another
        exec("UPDATE T_STOK_HAREKET SET MIKTAR = MIKTAR + 1 WHERE SN = (SELECT MIN(SN) FROM T_STOK_HAREKET WHERE ADISYON_ID = :A)",
             {{"A", a}});
        // Only check 2 has a line cancelled: its last line, MAX(SN), while the raise went to its
        // first line, MIN(SN), so the raised and the cancelled line are never the same row.
        if (i == 2)
            exec("UPDATE T_STOK_HAREKET SET IPTAL_ID = 2, I_KULLANICI = 'admin' "
                 "WHERE SN = (SELECT MAX(SN) FROM T_STOK_HAREKET WHERE ADISYON_ID = :A)",
                 {{"A", a}});
        // The due counts only valid lines (IPTAL_ID = 1), after the raise, so the cancelled line
        // is left out.
        const double due = s.number(QStringLiteral("SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE ADISYON_ID = %1 "
                                                   "AND IPTAL_ID = 1").arg(a));
        d.net += due;
        // Check 5 stays open: it is counted in net but closed in no way, which leaves exactly one
        // table in use.
        if (i == 5) {  // still running when the day ends
            d.openCheck = a;
            continue;
        }
        // i % 3 picks the way of closing: checks 0 and 3 go to cash, 1 and 4 to card, 2 to the
        // customer; TAHSILAT_ID is way + 1.
        const int way = i % 3;  // cash, card, customer
        // The check is closed with its amounts and its way; CARI_ID is set only for a customer
        // close and is NULL otherwise.
        exec("UPDATE T_ADISYON SET ACIK_KAPALI = 1, TUTAR = :D, ARA_TUTAR = :D, TARIH_2 = :T, TAHSILAT_ID = :W, "
             "CARI_ID = :C WHERE ADISYON_ID = :A",
             {{"D", due}, {"T", at(12 + i, 0)}, {"W", way + 1}, {"C", way == 2 ? QVariant(cari) : QVariant()}, {"A", a}});
        if (way == 0) {
            exec("INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN, TARIH, TURU_ID, ISLEM_TIPI, ADISYON_ID) "
                 "VALUES (:K, :D, :T, 1, 'ADISYON', :A)",
                 {{"K", kasa}, {"D", due}, {"T", at(12 + i, 0)}, {"A", a}});
            d.cash += due;
        } else if (way == 1) {
            exec("INSERT INTO T_BANKA_HAREKET (BANKA_ID, GIREN, TARIH, TURU_ID, ISLEM_TIPI, ADISYON_ID) "
                 "VALUES (:B, :D, :T, 1, 'ADISYON', :A)",
                 {{"B", banka}, {"D", due}, {"T", at(12 + i, 0)}, {"A", a}});
            d.card += due;
        } else {
            exec("INSERT INTO T_DEKONT_HAREKET (CARI_ID, GIREN, TARIH, TURU_ID, ISLEM_TIPI, ADISYON_ID) "
                 "VALUES (:C, :D, :T, 1, 'ADISYON', :A)",
                 {{"C", cari}, {"D", due}, {"T", at(12 + i, 0)}, {"A", a}});
            d.credit += due;
        }
    }
    // an expense entered by mistake and deleted
    exec("INSERT INTO T_KASA_HAREKET (KASA_ID, CIKAN, TARIH, TURU_ID, ISLEM_TIPI) VALUES (:K, 99, :T, 2, 'KİRA')",
         {{"K", kasa}, {"T", at(18, 0)}});
    // The expense is marked deleted through SILME_ID and the stamp columns rather than removed, so
    // the deleted row is still there for the upgrade to carry over.
    exec("UPDATE T_KASA_HAREKET SET SILME_ID = 2, S_KULLANICI = 'admin', S_TARIH = :T WHERE CIKAN = 99",
         {{"T", at(18, 5)}});
    // A single commit for the whole day.
    s.tr.commit();
    return d;
}

// What the day left in the database, read the same way before and after the upgrade.
struct Totals {
    // Every figure is read from the database itself, so the same reading before and after the
    // upgrade compares what the upgrade kept.
    double kasa, banka, cari, envanter, lines;
    qint64 checks, openTables;
    bool operator==(const Totals& o) const
    {
        // qFuzzyCompare does not work when a value is 0.0, so the customer balance is shifted by 1
        // on both sides before comparing.
        return qFuzzyCompare(kasa, o.kasa) && qFuzzyCompare(banka, o.banka) && qFuzzyCompare(cari + 1, o.cari + 1) &&
               qFuzzyCompare(envanter, o.envanter) && qFuzzyCompare(lines, o.lines) && checks == o.checks &&
               openTables == o.openTables;
    }
};

// All the figures come from one Session, so they are read from one view of the database;
// openTables counts tables whose ACIK_KAPALI is 2.
Totals totals(const QString& db)
{
    Session s(db);
    return {s.number("SELECT SUM(BAKIYE) FROM T_KASA"),
            s.number("SELECT SUM(BAKIYE) FROM T_BANKA"),
            s.number("SELECT SUM(BAKIYE) FROM T_CARI"),
            s.number("SELECT SUM(ENVANTER) FROM T_STOK"),
            s.number("SELECT SUM(ARA_TUTAR) FROM T_STOK_HAREKET WHERE IPTAL_ID = 1"),
            s.integer("SELECT COUNT(*) FROM T_ADISYON"),
            s.integer("SELECT COUNT(*) FROM T_MASA WHERE ACIK_KAPALI = 2")};
}

}  // namespace

// tmp lives as long as the test object and holds every database, backup and restore the tests
// make.
class TestUpgrade : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    // An existing file of the same name is removed first, because data rows reuse names such as
    // "recognised.fdb". demo is used only for a main database.
    QString oldDatabase(SchemaOrigin origin, DatabaseKind kind, const QString& name, bool demo = true)
    {
        const QString path = QDir(tmp.path()).filePath(name);
        QFile::remove(path);
        if (kind == DatabaseKind::Main)
            sv::test::createOldMainDatabase(origin, path, demo);
        else
            sv::test::createOldSettingsDatabase(origin, path);
        return path;
    }

    // A database of the last release before versions were recorded, with its version recorded.
    QString recordedDatabase(const QString& name)
    {
        // Upgrading once records the version, so the tests built on this start from a database
        // whose version is already stored; no backup is taken.
        const QString db = oldDatabase(SchemaOrigin::BeforeVersions, DatabaseKind::Main, name);
        upgrade(db);
        return db;
    }

private slots:
    // Every path below lives in tmp, so nothing else can run without it.
    void initTestCase() { QVERIFY(tmp.isValid()); }

    void newDatabasesRecordTheCurrentVersion()
    {
        const QString main = tmp.filePath("new-main.fdb"), settings = tmp.filePath("new-settings.fdb");
        // Each new database must record its kind and the current version of that kind right at
        // creation.
        sv::data::createMainDatabase(main, sv::test::credentials(), {false, "pw"});
        sv::data::createSettingsDatabase(settings, sv::test::credentials());
        for (const auto& [db, kind] : {std::pair{main, DatabaseKind::Main}, std::pair{settings, DatabaseKind::Settings}}) {
            const auto v = versionOf(db);
            QVERIFY(v.kind == kind);
            QVERIFY(v.recorded);
            QCOMPARE(v.version, sv::data::currentVersion(kind));
            QVERIFY(sv::data::isCurrent(v));
        }
        // nothing to do on a current database, and no backup taken for it
        const auto r = upgrade(main, tmp.filePath("none"));
        QVERIFY(r.applied.isEmpty());
        QVERIFY(r.backupFile.isEmpty());
    }

    // A database made before versions were recorded is told by its schema.
    void oldDatabasesAreRecognised_data()
    {
        // version is the number the schema alone must reveal, since these databases have no
        // recorded version.
        QTest::addColumn<SchemaOrigin>("origin");
        QTest::addColumn<DatabaseKind>("kind");
        QTest::addColumn<int>("version");
        QTest::newRow("first release, main") << SchemaOrigin::FirstRelease << DatabaseKind::Main << 1;
        QTest::newRow("first release, settings") << SchemaOrigin::FirstRelease << DatabaseKind::Settings << 1;
        QTest::newRow("before versions, main") << SchemaOrigin::BeforeVersions << DatabaseKind::Main << 5;
        QTest::newRow("before versions, settings") << SchemaOrigin::BeforeVersions << DatabaseKind::Settings << 3;
    }
    void oldDatabasesAreRecognised()
    {
        QFETCH(SchemaOrigin, origin);
        QFETCH(DatabaseKind, kind);
        QFETCH(int, version);
        // No demo data here: only the schema tells the version.
        const QString db = oldDatabase(origin, kind, "recognised.fdb", false);
        const auto v = versionOf(db);
        QVERIFY(v.kind == kind);
        QVERIFY(!v.recorded);
        QCOMPARE(v.version, version);
        QVERIFY(!sv::data::isCurrent(v));
    }

    // The test that catches a schema change without its step: an upgraded database has exactly
    // the schema of a new one.
    void upgradedSchemaEqualsNewSchema_data()
    {
        QTest::addColumn<SchemaOrigin>("origin");
        QTest::addColumn<DatabaseKind>("kind");
        QTest::newRow("first release, main") << SchemaOrigin::FirstRelease << DatabaseKind::Main;
        QTest::newRow("first release, settings") << SchemaOrigin::FirstRelease << DatabaseKind::Settings;
        QTest::newRow("before versions, main") << SchemaOrigin::BeforeVersions << DatabaseKind::Main;
        QTest::newRow("before versions, settings") << SchemaOrigin::BeforeVersions << DatabaseKind::Settings;
    }
    void upgradedSchemaEqualsNewSchema()
    {
        QFETCH(SchemaOrigin, origin);
        QFETCH(DatabaseKind, kind);
        // The fresh database is rebuilt for each data row so it has the kind of that row.
        const QString fresh = tmp.filePath("fresh.fdb");
        QFile::remove(fresh);
        if (kind == DatabaseKind::Main)
            sv::data::createMainDatabase(fresh, sv::test::credentials(), {false, "pw"});
        else
            sv::data::createSettingsDatabase(fresh, sv::test::credentials());
        const QString old = oldDatabase(origin, kind, "old.fdb", false);
        // The upgraded database must also record the current version, not only end up with the
        // right schema.
        const auto r = upgrade(old);
        QCOMPARE(r.to, sv::data::currentVersion(kind));
        const auto v = versionOf(old);
        QVERIFY(v.recorded);
        QCOMPARE(v.version, sv::data::currentVersion(kind));

        const QStringList a = schemaSnapshot(fresh), b = schemaSnapshot(old);
        // Guards against an empty snapshot on both sides, which would compare equal without
        // proving anything.
        QVERIFY(a.size() > 20);
        QVERIFY2(a == b, qPrintable("\n" + difference(a, b)));
    }

    // The day's sales, money and stock are all there after the upgrade, the current rules hold on
    // them, and the reports find them.
    void dayOfSalesSurvivesTheUpgrade_data()
    {
        QTest::addColumn<SchemaOrigin>("origin");
        QTest::newRow("first release") << SchemaOrigin::FirstRelease;
        QTest::newRow("before versions") << SchemaOrigin::BeforeVersions;
    }
    void dayOfSalesSurvivesTheUpgrade()
    {
        QFETCH(SchemaOrigin, origin);
        // today: the last release stamps a line with the time it is stored
        const QDate day = QDate::currentDate();
        const QString db = oldDatabase(origin, DatabaseKind::Main, "day.fdb");
        const Day d = fillDayOfSales(db, day);
        const Totals before = totals(db);
        const auto oldVersion = versionOf(db);

        // A backup directory per origin, so each data row's first backup gets the plain name that
        // the check below expects.
        const QString backups = tmp.filePath("backups-" + sv::test::originName(origin));
        QDir().mkpath(backups);
        const auto r = upgrade(db, backups);
        QCOMPARE(r.to, sv::data::currentVersion(DatabaseKind::Main));
        QCOMPARE(r.backupFile, QDir(backups).filePath("day-before-upgrade.fbk"));
        QVERIFY(QFile::exists(r.backupFile));
        // One step per version: applied size equals current minus old. From version 5, for
        // example, a current version of 12 would apply 7 steps.
        QCOMPARE(r.applied.size(), sv::data::currentVersion(DatabaseKind::Main) - oldVersion.version);

        const Totals after = totals(db);
        // Balances, stock, line totals, check count and tables in use must all read the same after
        // the upgrade.
        QVERIFY(after == before);
        QCOMPARE(after.kasa, d.cash);
        QCOMPARE(after.banka, d.card);
        QCOMPARE(after.cari, d.credit);
        // The one table in use is the one holding check 5, left running.
        QCOMPARE(after.openTables, 1);

        // the backup holds the database as it was: restorable, still of the old version
        const QString restored = tmp.filePath("restored.fdb");
        QFile::remove(restored);
        // The backup restores to a database still at the old version, with the day's figures as
        // they were before the upgrade.
        sv::test::restoreBackup(r.backupFile, restored);
        const auto restoredVersion = versionOf(restored);
        QVERIFY(!restoredVersion.recorded);
        QCOMPARE(restoredVersion.version, oldVersion.version);
        QVERIFY(totals(restored) == before);
        // a second upgrade's backup never overwrites the first
        QCOMPARE(sv::data::upgradeBackupFile(db, backups), QDir(backups).filePath("day-before-upgrade-2.fbk"));

        {
            // Everything done in this Session is rolled back at the end, so the analysis below
            // reads the database as the upgrade left it.
            Session s(db);
            // every line has its time and its kind, as the current rule gives new ones
            QCOMPARE(s.integer("SELECT COUNT(*) FROM T_STOK_HAREKET WHERE TARIH IS NULL OR TURU_ID IS NULL"), 0);
            // Receipt lines must carry their receipt's date, not the time the upgrade ran.
            QCOMPARE(s.integer("SELECT COUNT(*) FROM T_STOK_HAREKET H JOIN T_FATURA F ON F.FATURA_ID = H.FATURA_ID "
                               "WHERE H.TARIH <> F.TARIH"), 0);
            // the change counter still equals its definition
            QCOMPARE(s.integer("SELECT TT FROM STOK_HAREKET_COUNT"), s.integer("SELECT SUM(HABERLESME_ID) FROM T_STOK_HAREKET"));
            // a closed check's lines keep their quantity; the running check takes a new line and closes
            const qint64 closedLine = s.integer(QStringLiteral("SELECT MIN(SN) FROM T_STOK_HAREKET WHERE ADISYON_ID <> %1 "
                                                               "AND ADISYON_ID IS NOT NULL").arg(d.openCheck));
            // The current rule refuses any change to a line of a closed check, including a line
            // written by the old program.
            try {
                s.exec(QStringLiteral("UPDATE T_STOK_HAREKET SET MIKTAR = 9 WHERE SN = %1").arg(closedLine));
                QFAIL("a line of a closed check was changed");
            } catch (const sv::fb::Error& e) {
                QVERIFY2(sv::data::isCheckClosed(e), qPrintable(e.message()));
            }
            // The line is inserted without a time; the rule must give it one, as the next check
            // reads back.
            s.exec(QStringLiteral("INSERT INTO T_STOK_HAREKET (ADISYON_ID, STOK_ID, KAYIT_ID) "
                                  "VALUES (%1, (SELECT MIN(STOK_ID) FROM T_STOK), 2)").arg(d.openCheck));
            QVERIFY(s.value("SELECT TARIH FROM T_STOK_HAREKET WHERE SN = (SELECT MAX(SN) FROM T_STOK_HAREKET)").isValid());
            // Closing the last running check frees its table, leaving no table in use.
            s.exec(QStringLiteral("UPDATE T_ADISYON SET ACIK_KAPALI = 1 WHERE ADISYON_ID = %1").arg(d.openCheck));
            QCOMPARE(s.integer("SELECT COUNT(*) FROM T_MASA WHERE ACIK_KAPALI = 2"), 0);
            // Rolled back, so the new line, the close and the refused update leave nothing behind.
            s.tr.rollback();
        }

        // the day's sales analysis finds every sold line of the day
        sv::test::Workstation ws(db);
        // The sales analysis fills the work queries; the loop sums T_ARATUTAR over every row the
        // preparation left in work[7], which must equal net, the open check's lines included.
        sv::data::WorkQueries work(ws.dm());
        sv::reports::prepareSalesAnalysisPrint(ws.dm(), work, {QStringLiteral("Tarih"), day, day});
        double net = 0;
        for (work[7].first(); !work[7].eof(); work[7].next())
            net += work[7].field("T_ARATUTAR").asFloat();
        QCOMPARE(net, d.net);
    }

    // Each step commits with its version: a step that fails leaves what it did undone and the
    // steps before it recorded, and the next run goes on from there.
    void interruptedUpgradeResumesWhereItStopped()
    {
        const QString db = recordedDatabase("resume.fdb");
        const int current = sv::data::currentVersion(DatabaseKind::Main);
        // The rows in T_SURUM before the custom steps run; the end of the test expects exactly two
        // more.
        const int recorded = sv::test::committed(db, "SELECT COUNT(*) FROM T_SURUM").toInt();
        bool failNext = true;
        std::vector<UpgradeStep> steps = sv::data::upgradeSteps(DatabaseKind::Main);
        // A step one version past the current one that always succeeds.
        steps.push_back({current + 1, "yeni tablo", {}, [](Transaction& tr) { tr.execute("CREATE TABLE T_YENI (X INTEGER)"); }});
        // The step after it creates an index and then throws while failNext is true, standing in
        // for a run that stops partway through a step.
        steps.push_back({current + 2, "yeni dizin", {}, [&](Transaction& tr) {
                             tr.execute("CREATE INDEX IX_YENI ON T_STOK (STOK_KODU)");
                             if (failNext)
                                 throw sv::fb::Error("elektrik kesildi");
                         }});
        try {
            upgrade(db, {}, &steps);
            QFAIL("the failing step passed");
        } catch (const sv::fb::Error& e) {
            // The message must carry current + 1, the version reached before the failure, together
            // with the thrown text.
            QVERIFY2(e.message().contains(QString::number(current + 1)) && e.message().contains("elektrik kesildi"),
                     qPrintable(e.message()));
        }
        // The first step's table stays committed with its version; the failing step's index is
        // gone, so its work was undone as one unit.
        QCOMPARE(versionOf(db).version, current + 1);
        QVERIFY(sv::test::committed(db, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_YENI'").isValid());
        QVERIFY(!sv::test::committed(db, "SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_YENI'").isValid());

        // The same steps run again without the failure: the run starts from current + 1 and
        // applies only the step that failed.
        failNext = false;
        const auto r = upgrade(db, {}, &steps);
        QCOMPARE(r.from.version, current + 1);
        QCOMPARE(r.applied.size(), 1);
        QCOMPARE(versionOf(db).version, current + 2);
        QVERIFY(sv::test::committed(db, "SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_YENI'").isValid());
        // Each custom step is recorded once, the failed attempt adding no row.
        QCOMPARE(sv::test::committed(db, "SELECT COUNT(*) FROM T_SURUM").toInt(), recorded + 2);  // each step once
    }

    // Data standing in the way of a new key are named, and nothing is dropped to make room.
    // A duplicate user name or a movement on a register that is gone blocks the step that adds
    // the unique name and the movements' foreign keys: named, nothing changed, the version kept.
    void rowsBlockingANewKeyAreNamed()
    {
        const QString db = oldDatabase(SchemaOrigin::BeforeVersions, DatabaseKind::Main, "unique.fdb");
        // Two users with the same name block the step that makes user names unique.
        sv::test::execCommitted(db, "INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('kasiyer')");
        sv::test::execCommitted(db, "INSERT INTO T_KULLANICI (KULLANICI_ADI) VALUES ('kasiyer')");
        try {
            upgrade(db);
            QFAIL("a duplicate user name did not stop the step");
        } catch (const UpgradeRefused& e) {
            // The refusal names the duplicate value with its row count and the table, so the user
            // can find and fix the rows.
            QVERIFY2(e.message().contains("'kasiyer' (2 satır)") && e.message().contains("T_KULLANICI"),
                     qPrintable(e.message()));
        }
        // The steps before the refused one stay recorded, and neither duplicate row was removed.
        QCOMPARE(versionOf(db).version, 8);  // the steps before it stand
        QCOMPARE(sv::test::committed(db, "SELECT COUNT(*) FROM T_KULLANICI WHERE KULLANICI_ADI = 'kasiyer'").toInt(), 2);

        // Renaming one duplicate clears the first block; the movement on register 77 then blocks
        // the foreign key step.
        sv::test::execCommitted(db, "UPDATE T_KULLANICI SET KULLANICI_ADI = 'kasiyer2' WHERE KULLANICI_ID = "
                                    "(SELECT MAX(KULLANICI_ID) FROM T_KULLANICI)");
        sv::test::execCommitted(db, "INSERT INTO T_KASA_HAREKET (KASA_ID, GIREN) VALUES (77, 5)");
        try {
            upgrade(db);
            QFAIL("a movement of a missing register did not stop the step");
        } catch (const UpgradeRefused& e) {
            QVERIFY2(e.message().contains("'77'"), qPrintable(e.message()));
        }
        QCOMPARE(versionOf(db).version, 8);
        // With the movement gone, the next run goes on from the stored version to the current one.
        sv::test::execCommitted(db, "DELETE FROM T_KASA_HAREKET WHERE KASA_ID = 77");
        QCOMPARE(upgrade(db).to, sv::data::currentVersion(DatabaseKind::Main));  // resumed where it stopped
    }

    void newerDatabaseAndOtherConnectionsAreRefused()
    {
        const QString db = recordedDatabase("newer.fdb");
        {
            // An open Session counts as another connection, and the refusal quotes how many there
            // are.
            Session other(db);  // a workstation still working
            try {
                upgrade(db);
                QFAIL("upgraded under another connection");
            } catch (const UpgradeRefused& e) {
                QVERIFY2(e.message().contains("1 başka bağlantı"), qPrintable(e.message()));
            }
        }
        // Recording a version above the current one makes the database newer than the program.
        sv::test::execCommitted(db, "INSERT INTO T_SURUM (SURUM, ACIKLAMA) VALUES (99, 'gelecek')");
        const QStringList before = schemaSnapshot(db);
        try {
            upgrade(db, tmp.filePath("x"));
            QFAIL("a newer database was upgraded");
        } catch (const UpgradeRefused& e) {
            QVERIFY2(e.message().contains("99") && e.message().contains(QString::number(sv::data::currentVersion(DatabaseKind::Main))),
                     qPrintable(e.message()));
        }
        // The refusal comes before any change: the schema is the same and the backup directory was
        // never created.
        QCOMPARE(schemaSnapshot(db), before);
        QVERIFY(!QDir(tmp.filePath("x")).exists());
    }

    // Through the server: the first release's database with a day of sales is upgraded by its
    // host:path, and then carries several workstations' work.
    void serverDatabaseUpgradesAndCarriesTheLoad()
    {
        const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
        if (server.isEmpty())
            QSKIP("no Firebird test server (./test.sh starts one)");
        // The Firebird client reads ISC_USER and ISC_PASSWORD as default credentials, which the
        // load tool's terminals use.
        qputenv("ISC_USER", qgetenv("SERVINOLA_TEST_SERVER_USER"));  // for the load's terminals
        qputenv("ISC_PASSWORD", qgetenv("SERVINOLA_TEST_SERVER_PASSWORD"));
        const sv::fb::Credentials embedded = creds();
        // creds() is swapped to the server's user for every Session and upgrade here, and
        // qScopeGuard puts the embedded one back on any exit, a failed check included.
        creds() = {qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"), qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        auto restore = qScopeGuard([&] { creds() = embedded; });
        // A millisecond timestamp in the file name keeps runs from meeting an earlier database on
        // the server.
        const QString file = qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") + "/upgrade-" +
                             QString::number(QDateTime::currentMSecsSinceEpoch()) + ".fdb";
        const QString db = server + ':' + file;
        sv::test::createOldMainDatabase(SchemaOrigin::FirstRelease, db, true, creds());
        // Yesterday's date, so the day's sales lie wholly before the load tool's work.
        fillDayOfSales(db, QDate::currentDate().addDays(-1));
        const auto r = upgrade(db, tmp.path());
        QVERIFY(QFile::exists(r.backupFile));
        QVERIFY(sv::data::isCurrent(versionOf(db)));

        QProcess load;
        load.setProcessChannelMode(QProcess::MergedChannels);
        // Two terminals work the upgraded database for five seconds; the process gets up to 120
        // seconds to finish.
        load.start(QStringLiteral(SV_LOAD_TOOL), {"--database", db, "--terminals", "2", "--seconds", "5"});
        QVERIFY(load.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(load.readAll());
        // The load must end normally with exit code 0; its merged output goes into the failure
        // message.
        QVERIFY2(load.exitStatus() == QProcess::NormalExit && load.exitCode() == 0, qPrintable(out));
        QFile::remove(file);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
