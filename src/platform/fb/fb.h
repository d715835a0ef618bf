// Firebird client wrapper over the client library's own C++ interface (firebird/Interface.h).
//
// Connection strings are what database.txt holds: a local path opens the database with the
// embedded engine (forced, so a file a running server holds is never reached through it),
// "host:path" goes through that server. Text is exchanged as UTF-8 (lc_ctype UTF8).
// Values travel as QVariant: SMALLINT/INTEGER -> int, BIGINT -> qlonglong, DOUBLE/FLOAT and
// scaled NUMERIC -> double, CHAR/VARCHAR/text BLOB -> QString, TIMESTAMP -> QDateTime (local,
// no zone), DATE -> QDate, TIME -> QTime, NULL -> an invalid QVariant.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sv::fb {

// The one error type of the database layer: the server's message and its status vector codes.
class Error : public std::runtime_error {
public:
    Error(const QString& message, std::vector<qint64> gdsCodes = {}, int sqlCode = 0);

    QString message() const { return message_; }
    const std::vector<qint64>& gdsCodes() const { return gdsCodes_; }
    int sqlCode() const { return sqlCode_; }
    bool hasCode(qint64 gds) const;
    // A concurrent writer holds the row (nowait transactions fail at once instead of waiting).
    bool isLockConflict() const;
    // The connection to the database is gone: the server stopped or restarted, the network
    // broke, or the database or this attachment was shut down. Nothing more can be done on
    // this connection; it has to be opened again (what was not committed is lost).
    bool isConnectionLost() const;

private:
    QString message_;
    std::vector<qint64> gdsCodes_;
    int sqlCode_;
};

// Database user and password: a servinola.conf (keys "user", "password", "role"), overridden by
// ISC_USER / ISC_PASSWORD. The program holds no password of its own: without a file or the
// environment it is SYSDBA with none, which is enough for a database file the embedded engine
// opens; a server's password is a setting (data::workstationCredentials says which file).
struct Credentials {
    QString user;
    QString password;
    // The SQL role named at connect ("role" in servinola.conf): what a user other than the
    // database's owner works with. A role the user is not granted is ignored by the server.
    QString role = QStringLiteral("SERVINOLA");

    static Credentials defaults();
    // Reads confPath if it exists, then applies the environment overrides.
    static Credentials fromSettings(const QString& confPath);
};

// True when the connection string names a server ("host:path"), false for a local file path.
bool isServerConnectionString(const QString& connectionString);

// Whether a caught failure is a lost connection (an fb::Error saying so): code that turns its
// own failures into an answer passes this one on, so the workstation reconnects.
bool isConnectionLost(const std::exception& failure);

// The database's own online backup (the format gbak writes and restores), taken by the services
// manager of whatever holds the database: the server named by "host:path", or the embedded engine
// of this process for a local path. It is a consistent snapshot while others keep working on the
// database, and it is streamed back and written to `targetFile` on this computer, which must not
// exist yet. `progress` hears the bytes written so far; returning false cancels. Throws Error on
// failure, leaving no target file behind.
using BackupProgress = std::function<bool(qint64 bytesWritten)>;
void backupDatabase(const QString& connectionString, const Credentials& credentials, const QString& targetFile,
                    const BackupProgress& progress = {});

class Transaction;

class Connection {
public:
    Connection();
    ~Connection();  // closes; an active transaction is committed first
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const QString& connectionString, const Credentials& credentials);
    // Commits every active transaction of this connection, then detaches. Safe when closed.
    void close();
    bool isOpen() const;
    QString connectionString() const { return connectionString_; }

    // Creates a dialect-3 database with character set WIN1254 and collation PXW_TURK.
    // Fails (Error) when the file exists. The new database is left closed.
    static void createDatabase(const QString& connectionString, const Credentials& credentials,
                               int pageSize = 8192);

    // Runs an isql-style script in one transaction, committed at the end (rolled back on error):
    // statements end with ';' or with the terminator chosen by "SET TERM x ;"; -- and /* */
    // comments are skipped; quoted text is respected. DDL is committed before the DML that
    // follows it, as isql does with autoddl; a "COMMIT;" line commits too. The Error of a
    // failing statement names its line and first line of text.
    void executeScript(const QString& script);

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    friend class Transaction;
    std::unique_ptr<Impl> impl_;
    QString connectionString_;
};

// read_committed + rec_version + nowait (+ write) transaction. It starts on first use (or
// start(), which does nothing when already active); commit/rollback and their retaining forms
// do nothing when it is not active. After commit() or rollback() the next use starts anew.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();  // rolls back if still active
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Connection& connection() const { return connection_; }
    void start();
    bool isActive() const;
    void commit();
    void commitRetaining();     // makes the work durable and visible; statements stay usable
    void rollback();
    void rollbackRetaining();   // undoes the work since the last commit; stays usable
    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    // Moves at every commit and rollback (retaining or not): savepoints taken before are gone.
    quint64 generation() const;

    // One-shot helpers for simple statements. The SQL goes as is (no :NAME parameters), so
    // PSQL bodies with :variables work here.
    void execute(const QString& sql);
    QVariant selectValue(const QString& sql);  // first column of first row; invalid if no row

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    Connection& connection_;
    std::unique_ptr<Impl> impl_;
};

// A savepoint for one scope of work inside a longer transaction. Leaving the scope without
// release() rolls back to it (never throwing), so a step that fails half-way leaves nothing
// behind for a later commit. Names are unique per transaction, so savepoints nest. A commit or
// rollback of the whole transaction meanwhile ends it: what was committed stays committed.
class Savepoint {
public:
    explicit Savepoint(Transaction& transaction);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();    // keeps the work (it joins the transaction)
    void rollback();   // undoes the work since the savepoint
    bool isLive() const;  // neither released, rolled back, nor ended by a commit or rollback

private:
    Transaction& tr_;
    QString name_;
    quint64 generation_ = 0;
    bool done_ = false;
};

struct ColumnInfo {
    QString name;       // alias as selected (upper case unless quoted)
    QString relation;   // table or view it comes from, if any
    QString field;      // column name in that relation
    enum class Type { SmallInt, Integer, BigInt, Double, Text, Timestamp, Date, Time, Blob, Other };
    Type type = Type::Other;
    int length = 0;     // characters for text columns
    int scale = 0;
    bool nullable = true;
};

// A prepared statement with :NAME parameters (a name may appear several times; names are
// case-insensitive). Parameters not set are NULL.
class Statement {
public:
    Statement(Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    QString sql() const;
    QStringList parameterNames() const;  // distinct, upper case, in first-appearance order
    bool hasParameter(const QString& name) const;
    void setParameter(const QString& name, const QVariant& value);  // throws Error if unknown
    void clearParameters();

    bool isSelect() const;                 // returns rows
    const std::vector<ColumnInfo>& columns() const;
    int columnIndex(const QString& name) const;  // -1 if absent (case-insensitive)

    // Non-select statements (and EXECUTE PROCEDURE / RETURNING, whose single row is then
    // available through value()). Returns the rows affected by INSERT/UPDATE/DELETE.
    int execute();

    // Select statements: open a cursor, then fetch() row by row.
    void open();
    bool fetch();          // false at the end (the cursor is closed then)
    void close();          // closes the cursor if open
    bool isOpen() const;
    QVariant value(int column) const;
    QVariant value(const QString& column) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// One-off statements with :NAME parameters, {"D_NAME", value} each.
using Parameters = std::initializer_list<std::pair<const char*, QVariant>>;
// Executed once: the rows it affected.
int run(Transaction& transaction, const QString& sql, Parameters params);
// A select: the first column of its first row; invalid when there is none.
QVariant firstValue(Transaction& transaction, const QString& sql, Parameters params);

}  // namespace sv::fb
