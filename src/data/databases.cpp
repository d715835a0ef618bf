/*
 * Builds new main and settings databases from SQL scripts compiled into the program's resources.
 * Each creation first makes an empty database, then fills it through a fresh connection. The
 * created version is written inside a transaction, and for the main database so is the
 * administrator. If any step after the empty file exists throws, a local file is removed and the
 * error passes on. grantProgramRole gives a database user the program's role on an existing
 * database.
 */
#include "databases.h"

#include <QRegularExpression>

#include "passwords.h"
#include "rights.h"
#include "upgrade.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped here, and schemaResource
// calls it before every read.
static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace sv::data {

QString schemaResource(const QString& name)
{
    initSchemaResources();
    QFile f(QStringLiteral(":/schema/") + name);
    // A missing resource is reported as fb::Error, so callers handle it like any other database
    // failure.
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("built-in schema %1 is missing").arg(name));
    return QString::fromUtf8(f.readAll());
}

QString schemaScript(Script which)
{
    // Any Script value other than Main or Settings selects the demo script.
    return schemaResource(which == Script::Main       ? QStringLiteral("main.sql")
                          : which == Script::Settings ? QStringLiteral("settings.sql")
                                                      : QStringLiteral("demo.sql"));
}

const QStringList& rightColumns()
{
    // Built once, on the first call, in the order of rightsTable; addAdministrator relies on this
    // order to match one value to each column.
    static const QStringList columns = [] {
        QStringList out;
        for (const RightInfo& r : rightsTable())
            out << QLatin1String(r.column);
        return out;
    }();
    return columns;
}

namespace {

// Removes a database file made by a creation that failed half-way (local files only).
void discardLocal(const QString& connectionString)
{
    if (!fb::isServerConnectionString(connectionString))
        QFile::remove(connectionString);
}

void addAdministrator(fb::Transaction& tr, const QString& password)
{
    fb::Statement user(tr, "INSERT INTO T_KULLANICI (KULLANICI_ID, KULLANICI_ADI, SIFRE) "
                           "VALUES (1, 'admin', :SIFRE)");
    // An empty password is stored as NULL, and any other password is stored as its hash.
    user.setParameter("SIFRE", password.isEmpty() ? QVariant() : QVariant(hashPassword(password)));
    user.execute();

    // One 'True' per right column gives the administrator every right.
    const QStringList params(rightColumns().size(), QStringLiteral("'True'"));
    tr.execute(QStringLiteral("INSERT INTO T_KULLANICI_HAREKET (KULLANICI_ID, %1) VALUES (1, %2)")
                   .arg(rightColumns().join(", "), params.join(", ")));
    // user numbers continue after the administrator
    tr.execute("ALTER SEQUENCE T_KULLANICI_KULLANICI_ID_GEN RESTART WITH 1");
}

}  // namespace

void createMainDatabase(const QString& connectionString, const fb::Credentials& credentials,
                        const MainDatabaseOptions& options)
{
    // This runs outside the try: if creation itself fails, there is no file to discard.
    fb::Connection::createDatabase(connectionString, credentials);
    try {
        fb::Connection db;
        db.open(connectionString, credentials);
        db.executeScript(schemaScript(Script::Main));
        if (options.demo)
            db.executeScript(schemaScript(Script::Demo));
        // The version record and the administrator are committed together, or not at all.
        fb::Transaction tr(db);
        tr.start();
        recordCreatedVersion(tr, DatabaseKind::Main);
        addAdministrator(tr, options.adminPassword);
        tr.commit();
        db.close();
    } catch (...) {
        discardLocal(connectionString);
        throw;
    }
}

void createSettingsDatabase(const QString& connectionString, const fb::Credentials& credentials)
{
    fb::Connection::createDatabase(connectionString, credentials);
    try {
        fb::Connection db;
        db.open(connectionString, credentials);
        db.executeScript(schemaScript(Script::Settings));
        fb::Transaction tr(db);
        tr.start();
        recordCreatedVersion(tr, DatabaseKind::Settings);
        tr.commit();
        db.close();
    } catch (...) {
        discardLocal(connectionString);
        throw;
    }
}

void grantProgramRole(const QString& connectionString, const fb::Credentials& credentials, const QString& user)
{
    // The name becomes part of a statement: only a plain identifier is accepted.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // The name must be a letter followed by at most 62 letters, digits, '_' or '$'. For example,
    // "kasa1" passes and "kasa-1" throws before any connection is opened.
    if (!identifier.match(user).hasMatch())
        throw fb::Error(QStringLiteral("Not a database user name: %1").arg(user));
    fb::Connection db;
    db.open(connectionString, credentials);
    fb::Transaction tr(db);
    // The name goes in unquoted and upper-cased, matching how unquoted identifiers are stored.
    tr.execute(QStringLiteral("GRANT %1 TO USER %2").arg(programRole(), user.toUpper()));
    tr.commit();
}

QString programRole()
{
    return QStringLiteral("SERVINOLA");
}

}  // namespace sv::data
