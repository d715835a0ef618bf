/*
 * Prepares a workspace on first start in one of two ways, each ending in layOut, which calls
 * initWorkspace, and each refusing a folder that is not empty. connectToServer trims host, path
 * and user, refuses empty fields, a colon in the host, and a user or password that servinola.conf
 * could not give back as typed. It then opens a trial connection and transaction to check the
 * database kind and read T_KULLANICI, all before anything is written. createLocalRestaurant only
 * requires the administrator's password. Every failure comes back as a FirstRunResult with a
 * Turkish message and, where there is one, the server's text.
 */
#include "firstrun.h"

#include "data/upgrade.h"
#include "data/workspace.h"
#include "platform/fb/fb.h"

#include <QDir>

#include <optional>

namespace sv::app {

namespace {

constexpr qint64 kLoginRefused = 335544472;  // isc_login: the user name or password is not accepted
constexpr qint64 kNoPrivilege = 335544352;   // isc_no_priv

FirstRunResult refused(const QString& message, const QString& detail = QString())
{
    return {false, message, detail};
}

// servinola.conf keeps one value a line and reads it trimmed: a value that would not come back
// as typed is refused rather than stored.
bool storableSetting(const QString& value)
{
    // Control characters below 0x20 and DEL are refused. The trimmed comparison then refuses " pw"
    // or "pw " but accepts "p w".
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return value == value.trimmed();
}

// A new workspace goes into a new or empty folder only: nothing of someone else's is overwritten.
std::optional<FirstRunResult> folderInTheWay(const QString& workspace)
{
    const QDir dir(workspace);
    // A folder with any entry, hidden ones included, is refused; a missing or empty folder passes.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return refused(QStringLiteral("Çalışma klasörü boş değil: %1\rBoş bir klasör seçiniz.").arg(dir.absolutePath()));
    return std::nullopt;
}

FirstRunResult layOut(const QString& workspace, const data::WorkspaceOptions& options)
{
    try {
        // Only database errors become a refusal; any other exception goes to the caller.
        data::initWorkspace(workspace, options);
    } catch (const fb::Error& e) {
        return refused(QStringLiteral("Çalışma klasörü hazırlanamadı: %1").arg(QDir(workspace).absolutePath()),
                       e.message());
    }
    return {true, QStringLiteral("Çalışma klasörü hazır: %1").arg(QDir(workspace).absolutePath()), {}};
}

}  // namespace

FirstRunResult connectToServer(const QString& workspace, const ServerChoice& server)
{
    const QString host = server.host.trimmed();
    const QString path = server.path.trimmed();
    const QString user = server.user.trimmed();
    // The password is not trimmed; surrounding spaces in it are refused by storableSetting below.
    if (host.isEmpty() || path.isEmpty() || user.isEmpty() || server.password.isEmpty())
        return refused(QStringLiteral("Sunucu, veritabanı yolu, kullanıcı adı ve şifre girilmelidir."));
    // The host is joined to the path with a colon, so "kasa-pc" and
    // "/var/lib/servinola/restaurant.fdb" give "kasa-pc:/var/lib/servinola/restaurant.fdb". A
    // colon in the host would make that string ambiguous.
    if (host.contains(u':') || !storableSetting(user) || !storableSetting(server.password))
        return refused(QStringLiteral("Sunucu adında iki nokta, kullanıcı adında ve şifrede satır sonu ya da "
                                      "baştaki/sondaki boşluk olamaz."));
    // The folder is checked after the typed fields and before the server is contacted.
    if (auto inTheWay = folderInTheWay(workspace))
        return *inTheWay;

    const QString connectionString = host + u':' + path;
    fb::Credentials credentials = fb::Credentials::defaults();
    credentials.user = user;
    credentials.password = server.password;
    // tested before anything is saved: the login, a database of ours, the program's rights on it
    try {
        fb::Connection c;
        c.open(connectionString, credentials);
        fb::Transaction t(c);
        const data::SchemaVersion v = data::readSchemaVersion(t);
        if (v.kind != data::DatabaseKind::Main)
            return refused(QStringLiteral("Bu veritabanı bir Servinola ana veritabanı değil: %1").arg(connectionString));
        // This reads a table of the main database, so a user without rights on it fails here with
        // the privilege error handled below.
        t.selectValue(QStringLiteral("SELECT COUNT(*) FROM T_KULLANICI"));
        // The trial transaction changes nothing on the server.
        t.rollback();
    } catch (const data::UnknownDatabase& e) {
        return refused(QStringLiteral("Bu veritabanı bir Servinola ana veritabanı değil: %1").arg(connectionString),
                       e.message());
    } catch (const fb::Error& e) {
        // The login and privilege codes get their own messages; every other database error is
        // reported as an unreachable server.
        if (e.hasCode(kLoginRefused))
            return refused(QStringLiteral("Sunucu kullanıcı adını ya da şifreyi kabul etmedi. Hiçbir şey kaydedilmedi."));
        if (e.hasCode(kNoPrivilege))
            return refused(QStringLiteral("%1 kullanıcısının bu veritabanında yetkisi yok. Sunucuda "
                                          "\"servinola-admin add-workstation-user\" ile tanımlanmalıdır.")
                               .arg(user),
                           e.message());
        return refused(QStringLiteral("Sunucuya bağlanılamadı: %1\rSunucu adını ve veritabanı yolunu kontrol ediniz.")
                           .arg(connectionString),
                       e.message());
    }

    // Only the credentials and the main database are set; the other options keep their defaults.
    data::WorkspaceOptions options;
    options.credentials = credentials;
    options.mainDatabase = connectionString;
    return layOut(workspace, options);
}

FirstRunResult createLocalRestaurant(const QString& workspace, bool demo, const QString& adminPassword)
{
    if (adminPassword.isEmpty())
        return refused(QStringLiteral("Yönetici (admin) için bir şifre giriniz."));
    if (auto inTheWay = folderInTheWay(workspace))
        return *inTheWay;
    data::WorkspaceOptions options;
    options.demo = demo;
    options.adminPassword = adminPassword;
    options.credentials = fb::Credentials::fromSettings(QString());  // the embedded engine's user, as the admin tool
    return layOut(workspace, options);
}

}  // namespace sv::app
