// Tests of the Firebird wrapper against real databases: embedded files in a temporary folder,
// and the test server when SERVINOLA_TEST_SERVER is set.
#include "platform/fb/fb.h"
#include "platform/fb/sqltext.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <optional>

using namespace sv::fb;

namespace {

// Runs fn and returns a copy of the sv::fb::Error it throws, or nullopt when fn returns normally.
// Exceptions of any other type are not caught and so fail the test. Callers use the result as a
// yes/no check and also read its message and codes.
template <typename Fn>
std::optional<Error> errorOf(Fn&& fn)
{
    try {
        fn();
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

// Sets or clears an environment variable for one scope.
class EnvScope {
public:
    // Saves whether the variable was set, and its old value, before changing it. A null QByteArray
    // (as from QByteArray()) means "unset". A non-null empty array would instead set the variable
    // to an empty string.
    EnvScope(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts back the state seen at construction. Nested scopes on the same name unwind in reverse
    // order, so the outermost saved value is the one that finally comes back.
    ~EnvScope()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// T_TYPES has one column per SQL type. The round-trip and bad-value tests fill only ID and one
// other column per row. T_ROWS is the small table that several transaction tests clear and refill.
const char* const schema = R"(
CREATE TABLE T_TYPES (ID INTEGER NOT NULL PRIMARY KEY, SI SMALLINT, I INTEGER, BI BIGINT,
  D DOUBLE PRECISION, N NUMERIC(15,2), VC VARCHAR(40), CH CHAR(5), TS TIMESTAMP, DT DATE,
  TM TIME, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE 0);
CREATE TABLE T_ROWS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20));
)";

}  // namespace

// Qt Test runs the private slots in declaration order, after initTestCase. Most tests share db_,
// so they keep apart by ID: round-trip rows use ascending IDs from nextId_, while other tests use
// negative IDs or clear T_ROWS first.
class TstFb : public QObject {
    Q_OBJECT

private:
    // Removed together with the test object, so every embedded database and backup file created
    // through newPath goes with it.
    QTemporaryDir dir_;
    QString db_;  // shared database with the schema above
    // Advances once per valuesRoundTrip data row. Those rows are committed, so reusing an ID would
    // break the primary key on T_TYPES.
    int nextId_ = 1;

    // Builds a path inside the temporary folder; nothing is created until a test uses it.
    QString newPath(const QString& name) const { return dir_.filePath(name); }

    // Uses its own short transaction, so it counts only what is committed at that moment. The
    // tests call it on a second connection to show when another transaction's rows become visible.
    static int count(Connection& c, const QString& table)
    {
        Transaction t(c);
        return t.selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Commits the delete, so a test that starts with it sees an empty table whatever earlier tests
    // left behind.
    static void clear(Connection& c, const QString& table)
    {
        Transaction t(c);
        t.execute(QStringLiteral("DELETE FROM ") + table);
        t.commit();
    }

private slots:
    // Creates the shared database and loads the schema once, before any test slot runs. The
    // connection closes when c goes out of scope, but the tables stay in the file.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        db_ = newPath(QStringLiteral("shared.fdb"));
        Connection::createDatabase(db_, Credentials::defaults());
        Connection c;
        c.open(db_, Credentials::defaults());
        c.executeScript(QString::fromUtf8(schema));
    }

    // The rows fix the expected rule: a colon alone does not mark a server. A single letter before
    // it reads as a drive, and a colon after the first slash belongs to the path. A host,
    // optionally with /port, before the first colon, followed by a path or an alias, does mark a
    // server.
    void connectionStringKinds_data()
    {
        QTest::addColumn<QString>("cs");
        QTest::addColumn<bool>("server");
        QTest::newRow("absolute path") << "/var/db/x.fdb" << false;
        QTest::newRow("relative path") << "x.fdb" << false;
        QTest::newRow("drive letter") << "C:\\db\\x.fdb" << false;
        QTest::newRow("drive letter, slash") << "c:/db/x.fdb" << false;
        QTest::newRow("colon in a path") << "/data/a:b.fdb" << false;
        QTest::newRow("host and path") << "localhost:/var/db/x.fdb" << true;
        QTest::newRow("host, port and path") << "srv/3051:/var/db/x.fdb" << true;
        QTest::newRow("host and alias") << "srv:main" << true;
    }
    void connectionStringKinds()
    {
        QFETCH(QString, cs);
        QFETCH(bool, server);
        QCOMPARE(isServerConnectionString(cs), server);
    }

    // Unsets both variables first, so the defaults come from the code and not from the machine
    // running the tests.
    void credentials()
    {
        EnvScope noUser("ISC_USER", QByteArray());
        EnvScope noPassword("ISC_PASSWORD", QByteArray());
        const QString conf = newPath(QStringLiteral("servinola.conf"));

        // A settings file that does not exist falls back to the same user and password as
        // Credentials::defaults().
        Credentials c = Credentials::fromSettings(conf);  // no file yet
        QCOMPARE(c.user, Credentials::defaults().user);
        QCOMPARE(c.password, Credentials::defaults().password);

        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // Lines starting with # are skipped, and keys and values are trimmed. The value is
        // everything after the first '=', so "  user = KASA1 " gives KASA1 and "password=a#b=c"
        // gives a#b=c.
        f.write("# workstation settings\n  user = KASA1 \n#password=commented\npassword=a#b=c\n");
        f.close();
        c = Credentials::fromSettings(conf);
        QCOMPARE(c.user, QStringLiteral("KASA1"));
        QCOMPARE(c.password, QStringLiteral("a#b=c"));

        {
            // ISC_USER overrides only the user from the file; the password still comes from the
            // file. Leaving this block unsets ISC_USER again, so the last check tests ISC_PASSWORD
            // on its own.
            EnvScope user("ISC_USER", "ENVUSER");
            c = Credentials::fromSettings(conf);
            QCOMPARE(c.user, QStringLiteral("ENVUSER"));
            QCOMPARE(c.password, QStringLiteral("a#b=c"));
        }
        EnvScope password("ISC_PASSWORD", "envpw");
        QCOMPARE(Credentials::fromSettings(conf).password, QStringLiteral("envpw"));
    }

    // Each :name becomes ? and its name is upper-cased. names lists each distinct name once, in
    // order of first use. positions has one entry per ?, with "" for a plain ?. For example :a,
    // :Bee, :A gives names A,BEE and positions A,BEE,A.
    void parameterParsing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("parsed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("positions");
        QTest::newRow("repeated, case-insensitive")
            << "UPDATE T SET A = :a, B = :Bee WHERE A = :A" << "UPDATE T SET A = ?, B = ? WHERE A = ?"
            << QStringList{"A", "BEE"} << QStringList{"A", "BEE", "A"};
        // A colon inside a string literal is not a parameter. The doubled quote keeps the scanner
        // inside the literal, so only :Y is replaced.
        QTest::newRow("literal with doubled quote")
            << "SELECT 'it''s :X', :Y FROM R" << "SELECT 'it''s :X', ? FROM R" << QStringList{"Y"}
            << QStringList{"Y"};
        // The quoted identifier ":X" is left alone. Parameter names may contain digits, _ and $,
        // so the whole X_1$ is taken as one name.
        QTest::newRow("quoted identifier") << "SELECT \":X\" FROM R WHERE A=:X_1$"
                                           << "SELECT \":X\" FROM R WHERE A=?" << QStringList{"X_1$"}
                                           << QStringList{"X_1$"};
        // Both block and line comments are copied unchanged, colons included.
        QTest::newRow("comments") << "SELECT /* :A */ B -- :C\nFROM R WHERE D=:D"
                                  << "SELECT /* :A */ B -- :C\nFROM R WHERE D=?" << QStringList{"D"}
                                  << QStringList{"D"};
        // A ? already in the text takes a position with an empty name, so later named parameters
        // keep their true index.
        QTest::newRow("plain ? keeps its place") << "VALUES (?, :A)" << "VALUES (?, ?)"
                                                 << QStringList{"A"} << QStringList{"", "A"};
    }
    void parameterParsing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, parsed);
        QFETCH(QStringList, names);
        QFETCH(QStringList, positions);
        const auto p = sv::fb::detail::parseParameters(sql);
        QCOMPARE(p.sql, parsed);
        QCOMPARE(p.names, names);
        // positionNames is copied into a QStringList so QCOMPARE can compare it with the data
        // column.
        QCOMPARE(QStringList(p.positionNames.begin(), p.positionNames.end()), positions);
    }

    void createdDatabaseIsTurkishWin1254()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        QCOMPARE(t.selectValue("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").toString(),
                 QStringLiteral("WIN1254"));
        QCOMPARE(t.selectValue("SELECT MON$SQL_DIALECT FROM MON$DATABASE").toInt(), 3);
        // Turkish collation by default: dotted and dotless i upper-case apart.
        t.execute("INSERT INTO T_ROWS (ID, NAME) VALUES (-1, 'ıi')");
        QCOMPARE(t.selectValue("SELECT UPPER(NAME) FROM T_ROWS WHERE ID = -1").toString(),
                 QStringLiteral("Iİ"));
        // Undoes the ID -1 row so the shared table is left as it was.
        t.rollback();

        // Creating over an existing file must fail rather than overwrite it, and the server
        // message must mention "exists".
        const auto e = errorOf([&] { Connection::createDatabase(db_, Credentials::defaults()); });
        QVERIFY(e);
        QVERIFY2(e->message().contains(QStringLiteral("exists")), qPrintable(e->message()));
    }

    // A failed open carries GDS status codes and leaves the connection closed.
    void openingMissingFileFails()
    {
        Connection c;
        const auto e = errorOf([&] { c.open(newPath("missing.fdb"), Credentials::defaults()); });
        QVERIFY(e);
        QVERIFY(!e->gdsCodes().empty());
        QVERIFY(!c.isOpen());
    }

    // The script mixes SET TERM with a PSQL trigger body, and a comment and string literals that
    // contain semicolons. The :X inside a literal must not become a parameter. It also has a
    // COMMIT in the middle and a final statement with no terminator.
    void scriptWithTerminatorsAndTrigger()
    {
        const QString path = newPath("script.fdb");
        Connection::createDatabase(path, Credentials::defaults());
        Connection c;
        c.open(path, Credentials::defaults());
        c.executeScript(QStringLiteral(R"(
/* a leading comment; with a semicolon */
CREATE TABLE NOTES (ID INTEGER NOT NULL, BODY VARCHAR(60), STAMP VARCHAR(10));
CREATE SEQUENCE G_NOTES;
SET TERM ^ ;
CREATE TRIGGER NOTES_BI FOR NOTES BEFORE INSERT AS
BEGIN
  -- PSQL inside: ';' ends statements of the body, not of the script
  NEW.ID = NEXT VALUE FOR G_NOTES;
  NEW.STAMP = 'trg;ok';
END^
SET TERM ; ^
INSERT INTO NOTES (ID, BODY) VALUES (0, 'it''s; fine :X');
COMMIT;
INSERT INTO NOTES (ID, BODY) VALUES (0, 'ikinci')  -- last one, no terminator
)"));
        // The trigger replaces the inserted 0 IDs with sequence values, so the two rows read back
        // as 1 and 2 in insert order.
        Transaction t(c);
        Statement s(t, "SELECT ID, BODY, STAMP FROM NOTES ORDER BY ID");
        s.open();
        QVERIFY(s.fetch());
        QCOMPARE(s.value("ID").toInt(), 1);
        QCOMPARE(s.value("BODY").toString(), QStringLiteral("it's; fine :X"));
        QCOMPARE(s.value("STAMP").toString(), QStringLiteral("trg;ok"));
        QVERIFY(s.fetch());
        QCOMPARE(s.value("ID").toInt(), 2);
        QVERIFY(!s.fetch());
        t.commit();

        // A failing statement names itself and undoes the uncommitted part of the script.
        const auto e = errorOf([&] {
            c.executeScript("INSERT INTO NOTES (BODY) VALUES ('lost');\n\nINSERT INTO NO_SUCH (X)\n VALUES (1);");
        });
        QVERIFY(e);
        QVERIFY2(e->message().contains("line 3") && e->message().contains("INSERT INTO NO_SUCH (X)") &&
                     e->message().contains("Table unknown"),
                 qPrintable(e->message()));
        // Still 2 rows, so the 'lost' insert that ran before the failure was undone together with
        // the failing statement.
        QCOMPARE(count(c, "NOTES"), 2);
    }

    // :N and :n are one parameter, while ':N' is a literal. setParameter matches names
    // case-insensitively and throws on a name that is not in the statement.
    void namedParameters()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        Statement ins(t, "INSERT INTO T_TYPES (ID, I, BI, VC) VALUES (:ID, :N, :n, ':N')");
        QCOMPARE(ins.parameterNames(), (QStringList{"ID", "N"}));
        QVERIFY(ins.hasParameter("id"));
        QVERIFY(errorOf([&] { ins.setParameter("VC", 1); }));
        ins.setParameter("id", 900);
        ins.setParameter("N", 7);
        // execute returns the number of affected rows.
        QCOMPARE(ins.execute(), 1);

        // One setParameter("N", 7) fills both positions where :N appears.
        Statement sel(t, "SELECT I, BI, VC FROM T_TYPES WHERE ID = :ID AND I = :N AND BI = :N");
        sel.setParameter("ID", 900);
        sel.setParameter("N", 7);
        sel.open();
        QVERIFY(sel.fetch());
        QCOMPARE(sel.value(0).toInt(), 7);
        QCOMPARE(sel.value(1).toLongLong(), 7);
        QCOMPARE(sel.value(2).toString(), QStringLiteral(":N"));
        QVERIFY(!sel.fetch());

        // Cleared parameters are NULL: nothing equals NULL.
        sel.clearParameters();
        // After clearParameters every parameter is NULL and ID = NULL is never true, so the
        // reopened cursor returns no row.
        sel.open();
        QVERIFY(!sel.fetch());
        t.rollback();
    }

    // "in" is what is bound and "out" is what reading back must give, including the QVariant type.
    // For example "12" in INTEGER reads as int 12, 2.675001 in NUMERIC(15,2) reads as 2.68, and
    // "çğ" in CHAR(5) comes back padded to five characters.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        const QString turkish = QStringLiteral("ÇĞİÖŞÜ çğıöşü");
        const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 59, 123));
        QTest::newRow("smallint") << "SI" << QVariant(-1234) << QVariant(-1234);
        QTest::newRow("integer") << "I" << QVariant(2147483647) << QVariant(2147483647);
        QTest::newRow("integer from text") << "I" << QVariant("12") << QVariant(12);
        QTest::newRow("bigint 2^40") << "BI" << QVariant(qlonglong(1) << 40) << QVariant(qlonglong(1) << 40);
        QTest::newRow("bigint from int") << "BI" << QVariant(5) << QVariant(qlonglong(5));
        QTest::newRow("double") << "D" << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("numeric from double") << "N" << QVariant(1234.56) << QVariant(1234.56);
        QTest::newRow("numeric from text") << "N" << QVariant("-0.5") << QVariant(-0.5);
        QTest::newRow("numeric rounds") << "N" << QVariant(2.675001) << QVariant(2.68);
        QTest::newRow("varchar Turkish") << "VC" << QVariant(turkish) << QVariant(turkish);
        QTest::newRow("varchar from int") << "VC" << QVariant(42) << QVariant("42");
        QTest::newRow("char padded") << "CH" << QVariant("çğ") << QVariant("çğ   ");
        QTest::newRow("timestamp ms") << "TS" << QVariant(stamp) << QVariant(stamp);
        QTest::newRow("date") << "DT" << QVariant(QDate(1999, 12, 31)) << QVariant(QDate(1999, 12, 31));
        QTest::newRow("time") << "TM" << QVariant(QTime(23, 59, 58, 7)) << QVariant(QTime(23, 59, 58, 7));
        QTest::newRow("text blob") << "MEMO" << QVariant(turkish.repeated(3000)) << QVariant(turkish.repeated(3000));
        QTest::newRow("binary blob") << "BIN" << QVariant(QByteArray("\x00\xff\x80z", 4))
                                     << QVariant(QByteArray("\x00\xff\x80z", 4));
        // Adds a NULL row for each listed column. BIN is not in the list.
        for (const char* col : {"SI", "I", "BI", "D", "N", "VC", "CH", "TS", "DT", "TM", "MEMO"})
            QTest::newRow(qPrintable(QStringLiteral("null %1").arg(QLatin1String(col)))) << col << QVariant() << QVariant();
        // An invalid QDate is bound as NULL and so reads back as a null QVariant.
        QTest::newRow("null date value") << "DT" << QVariant(QDate()) << QVariant();
    }
    // The insert is committed and read back in a new transaction, so the value makes a full trip
    // through storage. The type is compared first, so a right value of the wrong type still fails.
    void valuesRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        const int id = nextId_++;
        Statement ins(t, QStringLiteral("INSERT INTO T_TYPES (ID, %1) VALUES (:ID, :V)").arg(column));
        ins.setParameter("ID", id);
        ins.setParameter("V", in);
        ins.execute();
        t.commit();

        Transaction r(c);
        Statement sel(r, QStringLiteral("SELECT %1 FROM T_TYPES WHERE ID = :ID").arg(column));
        sel.setParameter("ID", id);
        sel.open();
        QVERIFY(sel.fetch());
        const QVariant got = sel.value(0);
        QCOMPARE(got.typeId(), out.typeId());
        QCOMPARE(got, out);
    }

    // The 13 characters (6 letters, a space, 6 letters) take one byte each in both VARCHAR and
    // BLOB TEXT, so both columns report 13 octets.
    void turkishTextIsStoredAsWin1254()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        Statement ins(t, "INSERT INTO T_TYPES (ID, VC, MEMO) VALUES (-2, :T, :T)");
        ins.setParameter("T", QStringLiteral("ÇĞİÖŞÜ çğıöşü"));
        ins.execute();
        // One byte a character in WIN1254; the same text as a literal sent in UTF-8.
        QCOMPARE(t.selectValue("SELECT OCTET_LENGTH(VC) || ' ' || OCTET_LENGTH(MEMO) FROM T_TYPES WHERE ID = -2"),
                 QVariant("13 13"));
        // The same text written as an SQL literal must equal the bound value, and the blob cast
        // back to VARCHAR must equal the VARCHAR column.
        QCOMPARE(t.selectValue("SELECT COUNT(*) FROM T_TYPES WHERE ID = -2 AND VC = 'ÇĞİÖŞÜ çğıöşü' "
                               "AND CAST(MEMO AS VARCHAR(20)) = VC"),
                 QVariant(1));
        // Rollback keeps ID -2 out of the shared table.
        t.rollback();
    }

    // .1239 s reads back as 123 ms: the last digit is cut, not rounded up to 124.
    void timestampKeepsEngineMilliseconds()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        // The engine stores 1/10000 s; the fourth decimal does not survive into QTime.
        QCOMPARE(t.selectValue("SELECT CAST('2024-01-02 03:04:05.1239' AS TIMESTAMP) FROM RDB$DATABASE"),
                 QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 123))));
    }

    // Each row must fail: non-numeric text for INTEGER, 2^40 which is beyond INTEGER, 41
    // characters for VARCHAR(40), a character WIN1254 cannot hold, and a QVariant type the binder
    // does not accept.
    void badValuesFail_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("in");
        QTest::newRow("text to integer") << "I" << QVariant("12a");
        QTest::newRow("integer overflow") << "I" << QVariant(qlonglong(1) << 40);
        QTest::newRow("text too long") << "VC" << QVariant(QString(41, u'x'));
        QTest::newRow("outside WIN1254") << "VC" << QVariant(QStringLiteral("漢"));
        QTest::newRow("unsupported type") << "VC" << QVariant(QStringList{"a"});
    }
    // setParameter sits outside errorOf, so binding must not throw; the failure is expected only
    // from execute.
    void badValuesFail()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, in);
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        Statement ins(t, QStringLiteral("INSERT INTO T_TYPES (ID, %1) VALUES (-5, :V)").arg(column));
        ins.setParameter("V", in);
        const auto e = errorOf([&] { ins.execute(); });
        QVERIFY(e);
        QVERIFY(!e->message().isEmpty());
    }

    // name is the alias and field the base column. NUMERIC(15,2) is reported as Double with scale
    // -2. columnIndex ignores case and returns -1 for an unknown name.
    void describesColumns()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        Statement s(t, "SELECT ID AS \"Key\", VC, N, BI FROM T_TYPES");
        QVERIFY(s.isSelect());
        const auto& cols = s.columns();
        QCOMPARE(cols.size(), size_t(4));
        QCOMPARE(cols[0].name, QStringLiteral("Key"));
        QCOMPARE(cols[0].field, QStringLiteral("ID"));
        QCOMPARE(cols[0].relation, QStringLiteral("T_TYPES"));
        QVERIFY(!cols[0].nullable);
        QCOMPARE(cols[1].type, ColumnInfo::Type::Text);
        QCOMPARE(cols[1].length, 40);
        QCOMPARE(cols[2].type, ColumnInfo::Type::Double);
        QCOMPARE(cols[2].scale, -2);
        QCOMPARE(cols[3].type, ColumnInfo::Type::BigInt);
        QCOMPARE(s.columnIndex("bi"), 3);
        QCOMPARE(s.columnIndex("nope"), -1);
        QVERIFY(!Statement(t, "DELETE FROM T_ROWS").isSelect());
    }

    // With RETURNING, execute still reports 1 row and value(0) holds the returned expression: IDs
    // 1, 2, 3 give 10, 20, 30. The UPDATE then matches IDs 2 and 3, so it reports 2.
    void executeCountsRowsAndReturns()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        Statement ins(t, "INSERT INTO T_ROWS (ID, NAME) VALUES (:ID, 'r') RETURNING ID * 10");
        for (int id : {1, 2, 3}) {
            ins.setParameter("ID", id);
            QCOMPARE(ins.execute(), 1);
            QCOMPARE(ins.value(0).toInt(), id * 10);
        }
        QCOMPARE(Statement(t, "UPDATE T_ROWS SET NAME = 'x' WHERE ID >= 2").execute(), 2);
        t.rollback();
    }

    // The unknown table is reported while the Statement is constructed, before any execute.
    void badSqlCarriesServerMessage()
    {
        Connection c;
        c.open(db_, Credentials::defaults());
        Transaction t(c);
        auto e = errorOf([&] { Statement(t, "SELECT * FROM NO_SUCH_TABLE"); });
        QVERIFY(e);
        QVERIFY2(e->message().contains("Table unknown") && e->message().contains("NO_SUCH_TABLE"),
                 qPrintable(e->message()));
        QCOMPARE(e->sqlCode(), -204);
        QVERIFY(e->hasCode(335544569));  // dsql_error
        QVERIFY(!e->isLockConflict());

        // A syntax error raised through Transaction::execute gives a different sqlCode from the
        // unknown-table case.
        e = errorOf([&] { t.execute("SELEC 1 FROM RDB$DATABASE"); });
        QVERIFY(e);
        QCOMPARE(e->sqlCode(), -104);
    }

    // Connection a holds an uncommitted update on row 1, so b's update of the same row must fail
    // at once as a lock conflict instead of waiting.
    void lockConflictFailsAtOnce()
    {
        Connection a, b;
        a.open(db_, Credentials::defaults());
        b.open(db_, Credentials::defaults());
        clear(a, "T_ROWS");
        {
            Transaction t(a);
            t.execute("INSERT INTO T_ROWS (ID, NAME) VALUES (1, 'free')");
            t.commit();
        }
        Transaction holder(a);
        holder.execute("UPDATE T_ROWS SET NAME = 'held' WHERE ID = 1");

        Transaction other(b);
        Statement upd(other, "UPDATE T_ROWS SET NAME = :N WHERE ID = 1");
        upd.setParameter("N", "mine");
        QElapsedTimer timer;
        timer.start();
        const auto e = errorOf([&] { upd.execute(); });
        QVERIFY(e);
        QVERIFY2(e->isLockConflict(), qPrintable(e->message()));
        QVERIFY(timer.elapsed() < 2000);  // nowait: no waiting for the holder

        // After the holder commits, the same statement in the same still-open transaction
        // succeeds, and a new transaction on a reads b's value.
        holder.commit();
        QCOMPARE(upd.execute(), 1);
        other.commit();
        Transaction check(a);
        QCOMPARE(check.selectValue("SELECT NAME FROM T_ROWS WHERE ID = 1").toString(), QStringLiteral("mine"));
    }

    // commitRetaining makes the first row visible to connection b while t stays active, so the
    // prepared insert can run again without being rebuilt.
    void commitRetainingKeepsWorking()
    {
        Connection a, b;
        a.open(db_, Credentials::defaults());
        b.open(db_, Credentials::defaults());
        clear(a, "T_ROWS");
        Transaction t(a);
        Statement ins(t, "INSERT INTO T_ROWS (ID, NAME) VALUES (:ID, 'kept')");
        ins.setParameter("ID", 1);
        ins.execute();
        QCOMPARE(count(b, "T_ROWS"), 0);
        t.commitRetaining();
        QVERIFY(t.isActive());
        QCOMPARE(count(b, "T_ROWS"), 1);

        ins.setParameter("ID", 2);
        ins.execute();
        t.commit();
        QCOMPARE(count(b, "T_ROWS"), 2);
    }

    // Two rows are inserted so there is a second row left to fetch after commitRetaining.
    void statementReopensAfterCommit()
    {
        Connection a;
        a.open(db_, Credentials::defaults());
        clear(a, "T_ROWS");
        Transaction t(a);
        t.execute("INSERT INTO T_ROWS (ID) SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE");
        Statement s(t, "SELECT ID FROM T_ROWS");
        s.open();
        t.commit();  // ends the cursor that was left open
        // After commit the same Transaction object starts again, so the statement can reopen on
        // it.
        s.open();
        QVERIFY(s.fetch());
        t.commitRetaining();  // keeps it
        QVERIFY(s.fetch());
    }

    // rollbackRetaining drops the first row but keeps t active, so ID 1 can be inserted again
    // without a key clash.
    void rollbackRetainingUndoes()
    {
        Connection a;
        a.open(db_, Credentials::defaults());
        clear(a, "T_ROWS");
        Transaction t(a);
        t.execute("INSERT INTO T_ROWS (ID, NAME) VALUES (1, 'gone')");
        t.rollbackRetaining();
        QVERIFY(t.isActive());
        QCOMPARE(t.selectValue("SELECT COUNT(*) FROM T_ROWS").toInt(), 0);
        t.execute("INSERT INTO T_ROWS (ID, NAME) VALUES (1, 'again')");
        t.commit();
        QCOMPARE(count(a, "T_ROWS"), 1);
    }

    // Rolling back to SP1 undoes only row 2. A released savepoint can no longer be a rollback
    // target. A name containing "; DELETE ..." must fail rather than run, so rows 1 and 3 are what
    // get committed.
    void savepointsUndoOnlyWhatFollows()
    {
        Connection a;
        a.open(db_, Credentials::defaults());
        clear(a, "T_ROWS");
        Transaction t(a);
        t.execute("INSERT INTO T_ROWS (ID) VALUES (1)");
        t.savepoint("SP1");
        t.execute("INSERT INTO T_ROWS (ID) VALUES (2)");
        t.rollbackToSavepoint("SP1");
        t.execute("INSERT INTO T_ROWS (ID) VALUES (3)");
        t.savepoint("SP2");
        t.releaseSavepoint("SP2");
        QVERIFY(errorOf([&] { t.rollbackToSavepoint("SP2"); }));
        QVERIFY(errorOf([&] { t.savepoint("X; DELETE FROM T_ROWS"); }));
        t.commit();
        Transaction r(a);
        // LIST over the ordered subquery gives a fixed "1,3".
        QCOMPARE(r.selectValue("SELECT LIST(ID, ',') FROM (SELECT ID FROM T_ROWS ORDER BY ID)").toString(),
                 QStringLiteral("1,3"));
    }

    // Closing the connection commits t's insert, as the count after reopening shows. While the
    // connection is closed, t is inactive and execute fails. After reopening, the same t works
    // again.
    void closeCommitsActiveTransactions()
    {
        auto a = std::make_unique<Connection>();
        a->open(db_, Credentials::defaults());
        clear(*a, "T_ROWS");
        Transaction t(*a);
        t.execute("INSERT INTO T_ROWS (ID) VALUES (1)");
        a->close();
        QVERIFY(!t.isActive());
        QVERIFY(!a->isOpen());
        QVERIFY(errorOf([&] { t.execute("DELETE FROM T_ROWS"); }));

        a->open(db_, Credentials::defaults());
        QCOMPARE(count(*a, "T_ROWS"), 1);
        t.execute("DELETE FROM T_ROWS");  // the same object starts again on the reopened connection
        Statement s(t, "SELECT ID FROM T_ROWS");
        s.open();
        // Destroying the Connection must make t inactive and make the statement's fetch and open
        // throw, instead of touching freed handles.
        a.reset();  // the transaction and an open statement outlive their connection safely
        QVERIFY(!t.isActive());
        QVERIFY(errorOf([&] { s.fetch(); }));
        QVERIFY(errorOf([&] { s.open(); }));
    }

    // Skipped unless a server is configured. A UUID file name keeps runs apart. The Remove guard
    // still deletes the file when a QVERIFY returns early.
    void serverRoundTrip()
    {
        const QString server = qEnvironmentVariable("SERVINOLA_TEST_SERVER");
        if (server.isEmpty())
            QSKIP("SERVINOLA_TEST_SERVER is not set (start one with scripts/test-services.sh)");
        const QString dir = qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR");
        const Credentials cred{qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"),
                               qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
        const QString file =
            dir + QStringLiteral("/tst_fb_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
        const QString cs = server + u':' + file;
        QVERIFY(isServerConnectionString(cs));
        struct Remove {
            QString f;
            ~Remove() { QFile::remove(f); }
        } removeAfterwards{file};

        Connection::createDatabase(cs, cred);
        Connection c;
        c.open(cs, cred);
        c.executeScript("CREATE TABLE T (ID BIGINT, NAME VARCHAR(20));");
        Transaction t(c);
        Statement ins(t, "INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
        ins.setParameter("ID", qlonglong(1) << 40);
        ins.setParameter("NAME", QStringLiteral("Şişli"));
        ins.execute();
        t.commit();
        // t already committed above, so this select runs in a restarted transaction. 1099511627776
        // is the 1 << 40 inserted above.
        QCOMPARE(t.selectValue("SELECT NAME FROM T WHERE ID = 1099511627776").toString(), QStringLiteral("Şişli"));
        // MON$REMOTE_PROTOCOL is set for this attachment, so the connection string really went
        // through the server.
        QVERIFY(!t.selectValue("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                               "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").isNull());

        // A plain path is never silently served by the server that holds the file.
        Connection local;
        // Opening the plain path may fail. If it succeeds, the attachment must be a local one with
        // no remote protocol.
        if (!errorOf([&] { local.open(file, cred); })) {
            Transaction lt(local);
            QVERIFY(lt.selectValue("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                   "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION").isNull());
        }
        // Ends the transaction used by the selects before closing the connection.
        t.commit();
        c.close();
    }

    // The online backup while this process and another connection work on the database: the
    // restored copy opens and holds exactly what was committed when the backup began.
    void onlineBackupHoldsCommittedWork_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded, held by this process") << false;
        QTest::newRow("through the server") << true;
    }
    // The writer commits 500 rows with commitRetaining and keeps t open. A second connection holds
    // one uncommitted row while the backup runs. That row is committed only after the backup, so
    // the restored copy must hold exactly 500 rows.
    void onlineBackupHoldsCommittedWork()
    {
        QFETCH(bool, server);
        QString cs;
        QString serverFile;
        Credentials cred = Credentials::defaults();
        if (server) {
            if (qEnvironmentVariable("SERVINOLA_TEST_SERVER").isEmpty())
                QSKIP("SERVINOLA_TEST_SERVER is not set (start one with scripts/test-services.sh)");
            cred = {qEnvironmentVariable("SERVINOLA_TEST_SERVER_USER"), qEnvironmentVariable("SERVINOLA_TEST_SERVER_PASSWORD")};
            serverFile = qEnvironmentVariable("SERVINOLA_TEST_SERVER_DIR") +
                         QStringLiteral("/tst_fb_bk_%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128));
            cs = qEnvironmentVariable("SERVINOLA_TEST_SERVER") + u':' + serverFile;
        } else {
            cs = newPath(QStringLiteral("yedeklenen.fdb"));
        }
        struct Remove {
            QString f;
            ~Remove() { if (!f.isEmpty()) QFile::remove(f); }
        } removeAfterwards{serverFile};
        Connection::createDatabase(cs, cred);
        Connection writer, other;
        writer.open(cs, cred);
        writer.executeScript("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20));");
        Transaction t(writer);
        for (int i = 1; i <= 500; ++i)
            t.execute(QStringLiteral("INSERT INTO T VALUES (%1, 'Çağrı')").arg(i));
        t.commitRetaining();
        other.open(cs, cred);
        Transaction pending(other);
        pending.execute("INSERT INTO T VALUES (-1, 'yarım')");  // not committed: not in the backup

        const QString fbk = newPath(QLatin1String(server ? "sunucu.fbk" : "yerel.fbk"));
        qint64 lastSeen = 0;
        // The callback keeps the last byte count and returns true to let the backup go on.
        backupDatabase(cs, cred, fbk, [&](qint64 bytes) {
            lastSeen = bytes;
            return true;
        });
        QVERIFY(lastSeen > 0);
        // The last reported count equals the final file size, so the callback receives the running
        // total of bytes written.
        QCOMPARE(QFileInfo(fbk).size(), lastSeen);
        pending.commit();

        const QString restored = newPath(QLatin1String(server ? "sunucu-geri.fdb" : "yerel-geri.fdb"));
        sv::test::restoreBackup(fbk, restored);
        Connection back;
        back.open(restored, Credentials::defaults());
        Transaction rt(back);
        // 500, not 501: the -1 row was not committed when the backup began.
        QCOMPARE(rt.selectValue("SELECT COUNT(*) FROM T").toInt(), 500);
        QCOMPARE(rt.selectValue("SELECT MIN(NAME) FROM T").toString(), QStringLiteral("Çağrı"));

        // an existing target is never overwritten; a failed backup leaves no file behind
        QVERIFY(errorOf([&] { backupDatabase(cs, cred, fbk); }));
        // The repeated backup to the same target failed, and the file is still the size of the
        // first backup.
        QCOMPARE(QFileInfo(fbk).size(), lastSeen);
        const QString missing = newPath("yok.fbk");
        // Backing up a database that does not exist fails without creating the target file.
        QVERIFY(errorOf([&] { backupDatabase(newPath("olmayan.fdb"), Credentials::defaults(), missing); }));
        QVERIFY(!QFile::exists(missing));
        // cancelling from the progress stops it the same way
        const QString cancelled = newPath(QLatin1String(server ? "iptal-s.fbk" : "iptal-y.fbk"));
        // Returning false from the callback cancels the backup, which then throws and leaves no
        // file.
        QVERIFY(errorOf([&] { backupDatabase(cs, cred, cancelled, [](qint64) { return false; }); }));
        QVERIFY(!QFile::exists(cancelled));
        // Ends the writer's transaction that commitRetaining left open.
        t.commit();
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstFb)
#include "tst_fb.moc"
