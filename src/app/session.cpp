/*
 * Holds the session logic that the login and main windows call: finding the workspace folder,
 * reading the database list, logging a user in, upgrading outdated databases and creating new
 * stock documents. login connects the chosen database and checks the user row and the password. It
 * refuses to go on when either schema version differs from the program's. It then replaces a
 * legacy plain password with its hash, sets the server-side user context and stores the remembered
 * name. upgradeForLogin closes both connections, upgrades whichever schema is behind and
 * reconnects, so the caller can run login again. programFolder and setProgramFolder share one
 * static override string.
 */
#include "session.h"

#include "data/passwords.h"
#include "data/workspace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <optional>

namespace sv::app {

namespace {
// A function-local static, so the override exists on first use whatever the static initialisation
// order; empty means no override.
QString& folderOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder()
{
    // An empty override falls back to the executable's folder, so setProgramFolder(QString())
    // restores the default.
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString findWorkspace(const QStringList& arguments, const QString& environmentValue, const QString& executableFolder,
                      const QString& userDataFolder)
{
    // Index 0 is skipped as the program's own path; the first matching argument wins. A bare
    // "--workspace" as the last argument has no value, matches neither test and the search goes
    // on.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--workspace") && i + 1 < arguments.size())
            return QDir(arguments[i + 1]).absolutePath();
        // 12 is the length of "--workspace=", so mid(12) is the path after the equals sign; an
        // empty remainder becomes QDir's current directory.
        if (arguments[i].startsWith(QLatin1String("--workspace=")))
            return QDir(arguments[i].mid(12)).absolutePath();
    }
    // The environment value counts only when no argument matched.
    if (!environmentValue.isEmpty())
        return QDir(environmentValue).absolutePath();
    if (data::holdsWorkspace(executableFolder))
        return QDir(executableFolder).absolutePath();
    // The user's data folder is the fallback, used whether or not it exists yet.
    return QDir(userDataFolder).absolutePath();
}

QStringList readDatabaseList(const QString& folder)
{
    QFile f(folder + QStringLiteral("/database.txt"));
    // The caller gets the file name and Qt's error text in the thrown fb::Error.
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("%1 okunamadı: %2").arg(f.fileName(), f.errorString()));
    QString text = QString::fromLocal8Bit(f.readAll());
    // Lines from a CRLF file would otherwise keep a trailing '\r' inside each entry; a lone '\r'
    // is left as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Example: "a\nb\n" splits into "a", "b", "" and the last is dropped, while "a\n\nb" keeps its
    // blank middle line; an empty file gives [""], which becomes an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line starts no new one
    return lines;
}

namespace {

// Whether both databases are of the program's version; what to tell when not.
std::optional<LoginResult> versionGate(const data::Tdm& dm, bool administrator)
{
    using Outcome = LoginResult::Outcome;
    // Unreadable or newer schemas go to newer, which is refused outright; older ones go to older,
    // which may be upgraded.
    QStringList newer, older;
    for (const auto& [v, name] : {std::pair{dm.mainSchema(), QStringLiteral("Veritabanı")},
                                  std::pair{dm.settingsSchema(), QStringLiteral("Ayar veritabanı (DB_AYAR.GDB)")}}) {
        const int program = data::currentVersion(v.kind);
        if (data::isCurrent(v))
            continue;
        // Version 0 means the schema could not be read, and it is treated like a newer one.
        if (v.version == 0)
            newer << QStringLiteral("%1 sürümü anlaşılamadı; bu program %2 sürümüyle çalışır.").arg(name).arg(program);
        else if (v.version > program)
            newer << QStringLiteral("%1 %2 sürümünde, bu programdan yeni; bu program %3 sürümüyle çalışır.")
                         .arg(name, data::describeVersion(v))
                         .arg(program);
        else
            older << QStringLiteral("%1 eski bir sürümde (%2); bu program %3 sürümüyle çalışır.")
                         .arg(name, data::describeVersion(v))
                         .arg(program);
    }
    // Newer wins: if the main database is newer and the settings one older, NewerDatabase is
    // returned and no upgrade is offered.
    if (!newer.isEmpty())
        return LoginResult{Outcome::NewerDatabase,
                           newer.join(QStringLiteral("\r")) +
                               QStringLiteral("\rBu veritabanıyla çalışmak için programın yeni sürümünü kurunuz."),
                           {}};
    if (!older.isEmpty()) {
        // Only here is canUpgrade set (the fourth initializer), and only for the administrator.
        if (administrator)
            return LoginResult{Outcome::OlderDatabase,
                               older.join(QStringLiteral("\r")) +
                                   QStringLiteral("\rÖnce yedeği alınıp veritabanı yükseltilsin mi?"),
                               {},
                               true};
        return LoginResult{Outcome::OlderDatabase,
                           older.join(QStringLiteral("\r")) +
                               QStringLiteral("\rProgramı kullanabilmek için yönetici önce veritabanını yükseltmelidir."),
                           {}};
    }
    // nullopt means both schemas are current and login may continue.
    return std::nullopt;
}

}  // namespace

LoginResult login(data::Tdm& dm, const QString& connectionString, const QString& user, const QString& password)
{
    using Outcome = LoginResult::Outcome;
    try {
        // Connecting on every attempt makes the currently selected entry the one used, even if
        // another was connected earlier.
        dm.connectMain(connectionString);
    } catch (const fb::Error& e) {
        if (e.isConnectionLost())
            throw;  // the server is away: the program's reconnecting takes it over
        return {Outcome::DatabaseError, QStringLiteral("Database hatası; text dosyasını kontrol ediniz!"), e.message()};
    }

    // Only the typed user's row is read; '=' ignores trailing blanks, so compare exactly too.
    ds::Dataset* users = dm.Q_Kullanici;
    // The query is closed before the parameter changes, so open runs with the new user name.
    users->close();
    users->setParam(QStringLiteral("KULLANICI_ADI"), user);
    users->open();
    // Example: typing "ali " against a row "ali" passes the SQL filter and locate but fails the
    // exact comparison, so it is UnknownUser. An empty name is refused before any comparison.
    if (user.isEmpty() || !users->locate(QStringLiteral("KULLANICI_ADI"), user) ||
        users->field("KULLANICI_ADI").asString() != user)
        return {Outcome::UnknownUser, QStringLiteral("Kullanıcı hatalı"), {}};

    const QString stored = users->field("SIFRE").asString();
    const bool hashed = data::isPasswordHash(stored);
    // In the plain branch, a NULL stored value is refused whatever was typed, so an empty password
    // never matches a missing one.
    if (hashed ? !data::verifyPassword(password, stored)
               : users->field("SIFRE").isNull() || !data::equalConstantTime(password, stored))
        return {Outcome::WrongPassword, QStringLiteral("Şifre Hatalı"), {}};

    // Nothing is written to a database of another version than the program's.
    if (auto refused = versionGate(dm, users->field("KULLANICI_ID").asInteger() == 1))
        return *refused;

    // This runs only after versionGate has passed, so the hash is never written to a database of
    // another version. The commit and refreshCurrent leave the dataset's row holding the new hash.
    if (!hashed) {
        // a password kept in the clear by an older installation: store its hash instead
        fb::Statement upgrade(dm.IBTransaction1, "UPDATE T_KULLANICI SET SIFRE = :SIFRE WHERE KULLANICI_ID = :ID");
        upgrade.setParameter("SIFRE", data::hashPassword(password));
        upgrade.setParameter("ID", users->field("KULLANICI_ID").value());
        upgrade.execute();
        dm.commitMain();
        users->refreshCurrent();
    }

    // The change log names the workstation's user.
    fb::Statement context(dm.IBTransaction1,
                          "SELECT RDB$SET_CONTEXT('USER_SESSION', 'KULLANICI_ADI', :N) FROM RDB$DATABASE");
    context.setParameter("N", user);
    // The SELECT must be opened and fetched for RDB$SET_CONTEXT to run; USER_SESSION values belong
    // to this connection.
    context.open();
    context.fetch();
    context.close();

    // Remember the name; the password never stays on the workstation.
    dm.storeSettings({{QStringLiteral("KULLANICI_ADI"), user}, {QStringLiteral("SIFRE"), QString()}});
    // GirisDurum = 1 is what TF_Giris::loggedIn reads.
    dm.flags.GirisDurum = 1;
    return {Outcome::LoggedIn, {}, {}};
}

UpgradeAtLogin upgradeForLogin(data::Tdm& dm, const QString& connectionString, const QString& settingsPath)
{
    // The two flags are read before disconnecting, from the schemas the data module reported.
    const bool main = !data::isCurrent(dm.mainSchema());
    const bool settings = !data::isCurrent(dm.settingsSchema());
    UpgradeAtLogin result;
    QStringList done;
    // every connection of ours is closed: the upgrade needs the database to itself
    dm.disconnectMain();
    dm.closeSettings();
    try {
        if (main) {
            data::UpgradeOptions o;
            // Only a server database gets backupDir; a local file uses upgradeDatabase's default
            // options.
            if (fb::isServerConnectionString(connectionString))
                o.backupDir = dm.programFolder();
            // If the main upgrade throws, the settings one is not tried; done then lists the
            // finished steps followed by the failure.
            const auto r = data::upgradeDatabase(connectionString, dm.credentials(), o);
            done << QStringLiteral("Veritabanı %1 sürümüne yükseltildi; yedeği: %2").arg(r.to).arg(r.backupFile);
        }
        if (settings) {
            const auto r = data::upgradeDatabase(settingsPath, dm.credentials());
            done << QStringLiteral("Ayar veritabanı %1 sürümüne yükseltildi; yedeği: %2").arg(r.to).arg(r.backupFile);
        }
        // ok is true only when every needed upgrade finished without throwing.
        result.ok = true;
    } catch (const fb::Error& e) {
        done << QStringLiteral("Yükseltme yapılamadı: %1").arg(e.message());
    }
    result.message = done.join(QStringLiteral("\r"));
    // The reconnection is tried even after a failed upgrade, settings first, so the window keeps
    // working connections; a failure here turns ok false and is appended to the message.
    try {
        dm.openSettings(settingsPath);
        dm.connectMain(connectionString);
    } catch (const fb::Error& e) {
        result.ok = false;
        result.message += QStringLiteral("\rVeritabanına yeniden bağlanılamadı: %1").arg(e.message());
    }
    return result;
}

void newStockDocument(data::Tdm& dm, StockDocument kind)
{
    const bool receipt = kind == StockDocument::Receipt;
    dm.Q_Fatura->open();
    dm.Q_Fatura->append();
    dm.Q_Fatura->field("KAYIT_ID").setValue(receipt ? 1 : 2);
    dm.Q_Fatura->field("TURU_ID").setValue(receipt ? 3 : 4);
    dm.Q_Fatura->field("TURU").setValue(receipt ? QStringLiteral("ALIŞ") : QStringLiteral("Stok_Çıkış"));
    dm.Q_Fatura->field("TARIH").setValue(QDateTime::currentDateTime());
    // The new row is posted at once, so the stock window that opens next finds it stored.
    dm.Q_Fatura->post();
}

}  // namespace sv::app
