/*
 * Sets up the machine that runs the Firebird server: it reads and edits firebird.conf, finds the
 * server owner's credentials, creates the main database through the local server and adds one
 * database user per workstation. setupServer checks the path, then reads the ports from the conf
 * before creating anything, prepares the folder and creates the database through "localhost:". It
 * then optionally sets RemoteAuxPort and returns readable lines for the caller to print.
 * addWorkstationUser checks the name and password, creates the user and grants the program's role,
 * dropping the user again when the grant fails. Failures surface as fb::Error carrying a readable
 * message.
 */
#include "server.h"

#include "data/databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <pwd.h>
#include <unistd.h>

namespace sv::admin {

namespace {

// An active "Key = value" line of firebird.conf (keys are case-insensitive there).
QRegularExpression settingLine(const QString& key)
{
    // The key goes into the pattern unescaped; the keys used here are plain words. The lazy
    // capture and the trailing \s* drop surrounding spaces, so "  RemoteAuxPort = 3051  " captures
    // "3051". A line starting with '#' never matches.
    return QRegularExpression(QStringLiteral("^\\s*%1\\s*=\\s*(.*?)\\s*$").arg(key),
                              QRegularExpression::CaseInsensitiveOption);
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw fb::Error(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    // A file that ends in a newline yields an empty last element. setAuxPort keeps that element
    // last, so the rejoined file still ends with a newline.
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// The server's own files live under its user: a new folder for the database is given to it.
void prepareFolder(const QString& folder)
{
    // An existing folder is left as it is, with its owner and permissions unchanged.
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder))
        throw fb::Error(QStringLiteral("Cannot create the folder %1").arg(folder));
    // Only when a "firebird" system user exists is the new folder given to it, with mode 0770.
    // Otherwise it keeps the running user's ownership.
    if (const passwd* pw = getpwnam("firebird")) {
        if (chown(QFile::encodeName(folder).constData(), pw->pw_uid, pw->pw_gid) != 0)
            throw fb::Error(QStringLiteral("Cannot give the folder %1 to the firebird user").arg(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    }
}

QString localHostName()
{
    char name[256] = {};
    // The buffer is zero-filled and at most size-1 bytes are requested, so a terminating zero
    // remains even when the name is cut short. A failed or empty result gives "SERVER".
    if (gethostname(name, sizeof name - 1) != 0 || !name[0])
        return QStringLiteral("SERVER");
    return QString::fromLocal8Bit(name);
}

}  // namespace

ServerPorts readServerPorts(const QString& confPath)
{
    ServerPorts ports;
    const auto service = settingLine(QStringLiteral("RemoteServicePort"));
    const auto aux = settingLine(QStringLiteral("RemoteAuxPort"));
    const auto bind = settingLine(QStringLiteral("RemoteBindAddress"));
    // Each match overwrites the field, so when a key appears twice the later line wins. A key
    // missing from the file leaves the value ServerPorts starts with.
    for (const QString& line : readLines(confPath)) {
        if (const auto m = service.match(line); m.hasMatch())
            ports.servicePort = m.captured(1).toInt();
        else if (const auto m2 = aux.match(line); m2.hasMatch())
            ports.auxPort = m2.captured(1).toInt();
        else if (const auto m3 = bind.match(line); m3.hasMatch())
            ports.bindAddress = m3.captured(1);
    }
    return ports;
}

void setAuxPort(const QString& confPath, int port)
{
    QStringList lines = readLines(confPath);
    const QString setting = QStringLiteral("RemoteAuxPort = %1").arg(port);
    const auto active = settingLine(QStringLiteral("RemoteAuxPort"));
    const QRegularExpression commented(QStringLiteral("^\\s*#\\s*RemoteAuxPort\\s*="),
                                       QRegularExpression::CaseInsensitiveOption);
    // -1 means nothing found yet, -2 means an active line was replaced, and a value of 0 or more
    // is the index just after the first commented-out "# RemoteAuxPort =" line. For example, with
    // ["#RemoteAuxPort = 0", "x", ""] at becomes 1 and the setting lands between the comment and
    // "x".
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (active.match(lines[i]).hasMatch()) {
            lines[i] = setting;
            at = -2;
            break;
        }
        if (at == -1 && commented.match(lines[i]).hasMatch())
            at = i + 1;
    }
    if (at >= 0)
        lines.insert(at, setting);
    else if (at == -1)
        lines.insert(lines.last().isEmpty() ? lines.size() - 1 : lines.size(), setting);
    // The permissions are read before QSaveFile replaces the file through a temporary file and a
    // rename on commit, and they are set again afterwards.
    const QFile::Permissions perms = QFileInfo(confPath).permissions();
    QSaveFile out(confPath);
    const QByteArray content = lines.join(u'\n').toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        throw fb::Error(QStringLiteral("Cannot write %1: %2").arg(confPath, out.errorString()));
    QFile::setPermissions(confPath, perms);
}

fb::Credentials serverOwnerCredentials(const QString& passwordFile)
{
    // The environment wins only when ISC_PASSWORD is set; ISC_USER alone leads on to the file,
    // whose ISC_USER line then replaces it.
    fb::Credentials c{qEnvironmentVariable("ISC_USER"), qEnvironmentVariable("ISC_PASSWORD")};
    if (!c.password.isEmpty()) {
        if (c.user.isEmpty())
            c.user = QStringLiteral("SYSDBA");
        return c;
    }
    QFile f(passwordFile);
    // An unreadable file is passed over silently; only a password still missing afterwards raises
    // the error below.
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            auto value = [&] {
                QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
                // One matching pair of quotes is stripped, so ISC_PASSWORD="abc" gives abc. A lone
                // quote or mismatched quotes stay part of the value.
                if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
                    v = v.mid(1, v.size() - 2);
                return v;
            };
            if (line.startsWith(QLatin1String("ISC_USER=")))
                c.user = value();
            else if (line.startsWith(QLatin1String("ISC_PASSWORD=")))
                c.password = value();
        }
    }
    if (c.password.isEmpty())
        throw fb::Error(QStringLiteral("The server owner's password is unknown: set ISC_USER and ISC_PASSWORD "
                                       "or run as a user who can read %1").arg(passwordFile));
    if (c.user.isEmpty())
        c.user = QStringLiteral("SYSDBA");
    return c;
}

QStringList setupServer(const ServerSetup& s)
{
    // A ':' is refused so that only a local path, never host:path, reaches the "localhost:" prefix
    // below.
    if (!QDir::isAbsolutePath(s.dbPath) || s.dbPath.contains(u':'))
        throw fb::Error(QStringLiteral("--db needs an absolute path on this machine: %1").arg(s.dbPath));
    if (QFileInfo::exists(s.dbPath))
        throw fb::Error(QStringLiteral("%1 already exists; nothing was changed").arg(s.dbPath));
    // Read the configuration first: a missing file stops before anything is created.
    const ServerPorts ports = readServerPorts(s.confPath);
    prepareFolder(QFileInfo(s.dbPath).absolutePath());

    data::MainDatabaseOptions options;
    options.demo = s.demo;
    options.adminPassword = s.adminPassword;
    // Through the local server: the file is made, and owned, by the server's own user.
    data::createMainDatabase(QStringLiteral("localhost:") + s.dbPath, s.credentials, options);

    QStringList out;
    out << QStringLiteral("The main database %1 is ready (owned by the Firebird server).").arg(s.dbPath);
    int auxPort = ports.auxPort;
    // An auxPort of zero or less counts as unset. With --set-aux-port, 3051 is written and then
    // used in the port list below, even though the server only applies it after a restart.
    if (auxPort <= 0) {
        out << QStringLiteral("RemoteAuxPort is not set in %1: the server picks the event port at random, "
                              "which a firewall cannot let through.").arg(s.confPath);
        if (s.setAuxPort) {
            setAuxPort(s.confPath, 3051);
            auxPort = 3051;
            out << QStringLiteral("RemoteAuxPort = 3051 is now set there; restart the Firebird server "
                                  "(systemctl restart firebird3.0) for it to take effect.");
        } else {
            out << QStringLiteral("Run again with --set-aux-port, or set RemoteAuxPort = 3051 there yourself.");
        }
    }
    // The warning fires only for a loopback bind address, either "localhost" in any case or one
    // starting with "127.".
    if (!ports.bindAddress.isEmpty() &&
        (ports.bindAddress.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         ports.bindAddress.startsWith(QLatin1String("127."))))
        out << QStringLiteral("RemoteBindAddress = %1 in %2: the server accepts this machine only; clear it "
                              "(or set this machine's address on the restaurant's network) and restart the server.")
                   .arg(ports.bindAddress, s.confPath);
    const QString host = s.advertisedHost.isEmpty() ? localHostName() : s.advertisedHost;
    out << QStringLiteral("Each workstation's database.txt:");
    out << QStringLiteral("  %1:%2").arg(host, s.dbPath);
    // The change-notice port is left out of the list while auxPort is still unset.
    out << QStringLiteral("Ports to open to the workstations: %1/tcp (database)%2")
               .arg(ports.servicePort)
               .arg(auxPort > 0 ? QStringLiteral(", %1/tcp (change notices)").arg(auxPort) : QString());
    out << QStringLiteral("Give each workstation its own user: servinola-admin add-workstation-user %1:%2 NAME")
               .arg(host, s.dbPath);
    return out;
}

void addWorkstationUser(const QString& connectionString, const fb::Credentials& owner, const QString& name,
                        const QString& password)
{
    // Neither can be bound as a parameter in CREATE USER: the name must be a plain identifier
    // and the password goes as a quoted literal with its quotes doubled.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    // Example: "kasa_1" passes and is created as KASA_1. Names starting with a digit, or longer
    // than 63 characters, are refused.
    if (!identifier.match(name).hasMatch())
        throw fb::Error(QStringLiteral("Not a database user name: %1").arg(name));
    if (name.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0 ||
        name.compare(owner.user, Qt::CaseInsensitive) == 0)
        throw fb::Error(QStringLiteral("%1 is the server's owner, not a workstation user").arg(name));
    // Only ASCII 0x20 to 0x7e is allowed, spaces and quotes included; the quotes are doubled
    // below.
    static const QRegularExpression printable(QStringLiteral("^[\\x{20}-\\x{7e}]{1,64}$"));
    if (!printable.match(password).hasMatch())
        throw fb::Error(QStringLiteral("The password must be 1 to 64 plain printable characters (no Turkish letters)"));
    fb::Connection db;
    db.open(connectionString, owner);
    fb::Transaction tr(db);
    QString quoted = password;
    quoted.replace(u'\'', QLatin1String("''"));
    try {
        tr.execute(QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp").arg(name.toUpper(), quoted));
        tr.commit();
    } catch (const fb::Error& e) {
        // The server's message is told, never the statement (it holds the password).
        QString message = e.message();
        // Both the doubled and the plain form are masked, since the server's message may quote
        // either. For example, the password it's appears as it''s in the statement.
        message.replace(quoted, QStringLiteral("***"));
        if (!password.isEmpty())
            message.replace(password, QStringLiteral("***"));
        throw fb::Error(QStringLiteral("Cannot create the user %1: %2").arg(name.toUpper(), message));
    }
    // When the grant fails, for any reason, the new user is dropped in a fresh transaction on the
    // same connection, and the grant's own error is rethrown.
    try {
        data::grantProgramRole(connectionString, owner, name);
    } catch (...) {
        fb::Transaction undo(db);
        undo.execute(QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(name.toUpper()));
        undo.commit();
        throw;
    }
}

}  // namespace sv::admin
