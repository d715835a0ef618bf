// servinola-admin: create the databases and workspaces Servinola runs on.
#include "data/databases.h"
#include "data/upgrade.h"
#include "data/workspace.h"
#include "server.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <cerrno>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char* usage =
    "usage:\n"
    "  servinola-admin create-db PATH [--demo] [--admin-password PW]\n"
    "  servinola-admin create-settings PATH\n"
    "  servinola-admin init-workspace DIR [--demo] [--admin-password PW]\n"
    "  servinola-admin grant-role PATH USER   (USER may then work on the main database)\n"
    "  servinola-admin upgrade PATH [--backup-dir DIR]\n"
    "      brings a main or settings database to this program's version, after an online backup\n"
    "      <name>-before-upgrade.fbk (beside a local file, else in DIR or the current folder)\n"
    "  servinola-admin setup-server --db /var/lib/servinola/restaurant.fdb [--demo] [--admin-password PW]\n"
    "                  [--set-aux-port] [--host NAME] [--firebird-conf FILE]\n"
    "      on the machine with the Firebird server: creates the main database through it, checks\n"
    "      RemoteAuxPort (--set-aux-port sets it to 3051 when unset) and prints the line for each\n"
    "      workstation's database.txt (HOST:PATH, HOST from --host or this machine's name) and the\n"
    "      ports to open. The owner's credentials come from ISC_USER / ISC_PASSWORD, else\n"
    "      /etc/firebird/3.0/SYSDBA.password; the conf file from SERVINOLA_FIREBIRD_CONF, else\n"
    "      /etc/firebird/3.0/firebird.conf\n"
    "  servinola-admin add-workstation-user HOST:PATH NAME [--password PW]\n"
    "      creates the database user NAME on that server and grants it the program's role; the\n"
    "      workstation's servinola.conf then holds NAME and its password, never the owner's\n"
    "PATH may be a local file or host:path on a Firebird server. The database user and\n"
    "password come from ISC_USER / ISC_PASSWORD, else the package's servinola.conf.\n"
    "Without --admin-password (--password), init-workspace and setup-server (add-workstation-user)\n"
    "ask for the password.\n";

// Filled by parse(). target is the database path, the workspace folder or a HOST:PATH string,
// depending on the command. hasPassword tells a password given on the command line apart from
// none, so main() prompts only when no option supplied one.
struct Args {
    QString command, target, adminPassword, user, backupDir, confPath, host;
    bool demo = false, hasPassword = false, setAuxPort = false;
};

// For add-workstation-user the database and user name are positional, at argv[2] and argv[3], and
// options start at index 4. setup-server has no positional argument, so its options start right
// after the command at index 2. Each option is accepted only with its own command: "--db" given to
// add-workstation-user ends as "unknown option --db".
bool parseServerCommand(const QStringList& argv, Args& a, QString& error)
{
    int i = 2;
    if (a.command == "add-workstation-user") {
        if (argv.size() < 4) {
            error = "add-workstation-user needs a database and a user name";
            return false;
        }
        a.target = argv[2];
        a.user = argv[3];
        i = 4;
    }
    for (; i < argv.size(); ++i) {
        const QString& o = argv[i];
        // This is checked before the dispatch below, so a trailing "--host" with nothing after it
        // fails as "needs a value". Every argv[++i] below relies on this check to stay inside the
        // list.
        const bool valued = o == "--db" || o == "--admin-password" || o == "--password" || o == "--host" ||
                            o == "--firebird-conf";
        if (valued && i + 1 >= argv.size()) {
            error = o + " needs a value";
            return false;
        }
        if (a.command == "setup-server" && o == "--db") {
            a.target = argv[++i];
        } else if (a.command == "setup-server" && o == "--demo") {
            a.demo = true;
        } else if (a.command == "setup-server" && o == "--set-aux-port") {
            a.setAuxPort = true;
        } else if (a.command == "setup-server" && o == "--host") {
            a.host = argv[++i];
        } else if (a.command == "setup-server" && o == "--firebird-conf") {
            a.confPath = argv[++i];
        } else if ((a.command == "setup-server" && o == "--admin-password") ||
                   (a.command == "add-workstation-user" && o == "--password")) {
            a.adminPassword = argv[++i];
            a.hasPassword = true;
        } else {
            error = "unknown option " + o;
            return false;
        }
    }
    // setup-server gets its target only from --db, so without that option it is still empty here.
    if (a.target.isEmpty()) {
        error = "setup-server needs --db PATH";
        return false;
    }
    return true;
}

// argv[0] is the program and argv[1] the command. A bare "setup-server" is let through with two
// arguments so that it fails with the "--db" message rather than "missing arguments". Every other
// command needs at least its target in argv[2]. grant-role takes exactly one more argument,
// upgrade takes only --backup-dir, and the creating commands take --demo and --admin-password
// (create-settings takes neither).
bool parse(const QStringList& argv, Args& a, QString& error)
{
    if (argv.size() < 3 && !(argv.size() == 2 && argv[1] == "setup-server")) {
        error = "missing arguments";
        return false;
    }
    a.command = argv[1];
    if (a.command == "setup-server" || a.command == "add-workstation-user")
        return parseServerCommand(argv, a, error);
    a.target = argv[2];
    if (a.command == "grant-role") {
        if (argv.size() != 4) {
            error = "grant-role needs a database and a user";
            return false;
        }
        a.user = argv[3];
        return true;
    }
    if (a.command == "upgrade") {
        for (int i = 3; i < argv.size(); ++i) {
            // A "--backup-dir" with no value after it falls through to the else branch and is
            // reported as an unknown option.
            if (argv[i] == "--backup-dir" && i + 1 < argv.size()) {
                a.backupDir = argv[++i];
            } else {
                error = "unknown option " + argv[i];
                return false;
            }
        }
        return true;
    }
    // The command name is checked only after its options. For example, "frob x --demo" passes this
    // loop and fails below as "unknown command frob", while "frob x --y" fails first on the
    // option.
    for (int i = 3; i < argv.size(); ++i) {
        if (argv[i] == "--demo" && a.command != "create-settings") {
            a.demo = true;
        } else if (argv[i] == "--admin-password" && a.command != "create-settings") {
            if (i + 1 >= argv.size()) {
                error = "--admin-password needs a value";
                return false;
            }
            a.adminPassword = argv[++i];
            a.hasPassword = true;
        } else {
            error = "unknown option " + argv[i];
            return false;
        }
    }
    if (a.command != "create-db" && a.command != "create-settings" && a.command != "init-workspace") {
        error = "unknown command " + a.command;
        return false;
    }
    return true;
}

// When stdin is not a terminal, for example piped input, one line is read with no prompt and no
// change to the terminal. Otherwise echo is switched off for the read and the saved settings are
// put back. The prompt and the closing newline go to stderr, so stdout carries only the tool's
// result lines.
QString promptPassword(const char* prompt = "Administrator password: ")
{
    if (!isatty(STDIN_FILENO))
        return QTextStream(stdin).readLine();
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios silent = old;
    // Only ECHO is cleared, so line editing and Enter still work as usual while the typed
    // characters stay hidden.
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << prompt << std::flush;
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    const QString pw = QTextStream(stdin).readLine();
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    // The user's Enter was not echoed, so this newline ends the prompt line.
    std::cerr << std::endl;
    return pw;
}

// Only local paths are tested. For a host:path connection string this returns false, because
// QFileInfo cannot see a file on the server. Returning true makes main() exit with 1 before
// anything is created.
bool refuseExisting(const QString& path)
{
    if (!sv::fb::isServerConnectionString(path) && QFileInfo::exists(path)) {
        std::cerr << "servinola-admin: " << qPrintable(path) << " already exists; nothing was changed\n";
        return true;
    }
    return false;
}

}  // namespace

// Exit codes: 0 for success or --help, 2 for a usage error or a missing password, and 1 for a
// refused existing file or any fb::Error or std::exception thrown by the work itself.
int main(int argc, char** argv)
{
    // Only the background picture needs Gui; it never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The runtime folder is /tmp/runtime-UID with mode 0700. It is used when it is created here or
    // already exists (EEXIST). Any other mkdir failure leaves the variable unset.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/runtime-" + QByteArray::number(getuid());
        if (mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QGuiApplication app(argc, argv);
    // --help and -h are looked for anywhere among the arguments and before parsing, so "create-db
    // x --help" prints the help and changes nothing.
    if (app.arguments().contains("--help") || app.arguments().contains("-h")) {
        std::cout << "servinola-admin: create the databases, workspaces and server Servinola runs on.\n" << usage;
        return 0;
    }
    Args a;
    QString error;
    if (!parse(app.arguments(), a, error)) {
        std::cerr << "servinola-admin: " << qPrintable(error) << "\n" << usage;
        return 2;
    }
    try {
        if (a.command == "setup-server" || a.command == "add-workstation-user") {
            // For add-workstation-user the prompted or given password belongs to the new user, yet
            // it is kept in adminPassword like the administrator's.
            const char* prompt = a.command == "setup-server" ? "Administrator password: " : "Password of the new user: ";
            if (!a.hasPassword)
                a.adminPassword = promptPassword(prompt);
            // An empty password, whether given empty or typed as an empty line, stops here with
            // exit code 2, before the owner's credentials are even looked up.
            if (a.adminPassword.isEmpty()) {
                std::cerr << "servinola-admin: " << (a.command == "setup-server" ? "the administrator" : "the user")
                          << " needs a password\n";
                return 2;
            }
            // This throws fb::Error when neither the environment nor this file yields a password;
            // the catch below turns that into exit code 1.
            const auto owner = sv::admin::serverOwnerCredentials(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
            if (a.command == "add-workstation-user") {
                sv::admin::addWorkstationUser(a.target, owner, a.user, a.adminPassword);
                // The name is printed upper-cased, as addWorkstationUser creates it, so the
                // servinola.conf line matches the server's user.
                std::cout << a.user.toUpper().toStdString() << " may now work on " << qPrintable(a.target)
                          << ". On its workstation, servinola.conf holds:\n  user=" << a.user.toUpper().toStdString()
                          << "\n  password=(the password just chosen)\n";
                return 0;
            }
            sv::admin::ServerSetup setup;
            setup.dbPath = a.target;
            setup.demo = a.demo;
            setup.adminPassword = a.adminPassword;
            setup.setAuxPort = a.setAuxPort;
            setup.advertisedHost = a.host;
            // Precedence for the conf path: --firebird-conf first, then SERVINOLA_FIREBIRD_CONF,
            // then the fixed default path.
            setup.confPath = !a.confPath.isEmpty() ? a.confPath
                             : !qEnvironmentVariableIsEmpty("SERVINOLA_FIREBIRD_CONF")
                                 ? qEnvironmentVariable("SERVINOLA_FIREBIRD_CONF")
                                 : QStringLiteral("/etc/firebird/3.0/firebird.conf");
            setup.credentials = owner;
            // setupServer returns its whole report as lines, and each line is printed as it
            // stands.
            for (const QString& line : sv::admin::setupServer(setup))
                std::cout << qPrintable(line) << "\n";
            return 0;
        }
        // Every command below works with the workstation's credentials, not the server owner's.
        const auto credentials = sv::data::workstationCredentials(QString());
        if (a.command == "grant-role") {
            sv::data::grantProgramRole(a.target, credentials, a.user);
        } else if (a.command == "upgrade") {
            sv::data::UpgradeOptions options;
            options.backupDir = a.backupDir;
            options.progress = [](const QString& line) { std::cout << qPrintable(line) << std::endl; };
            // upgrade returns here rather than printing "ready". The ", yedek: " label and the
            // backup path appear only when backupFile is non-empty.
            const auto r = sv::data::upgradeDatabase(a.target, credentials, options);
            std::cout << qPrintable(a.target) << ": " << r.to << " sürümünde"
                      << (r.backupFile.isEmpty() ? "" : ", yedek: ") << qPrintable(r.backupFile) << "\n";
            return 0;
        } else if (a.command == "create-settings") {
            if (refuseExisting(a.target))
                return 1;
            sv::data::createSettingsDatabase(a.target, credentials);
        } else if (a.command == "create-db") {
            if (refuseExisting(a.target))
                return 1;
            sv::data::createMainDatabase(a.target, credentials, {a.demo, a.adminPassword});
        } else {
            // Only init-workspace prompts in this branch; create-db passes on whatever
            // --admin-password gave.
            if (!a.hasPassword)
                a.adminPassword = promptPassword();
            if (a.adminPassword.isEmpty()) {
                std::cerr << "servinola-admin: the administrator needs a password\n";
                return 2;
            }
            sv::data::WorkspaceOptions options;  // templates from the package's data folder, else built in
            options.demo = a.demo;
            options.adminPassword = a.adminPassword;
            options.credentials = credentials;
            sv::data::initWorkspace(a.target, options);
        }
    } catch (const sv::fb::Error& e) {
        std::cerr << "servinola-admin: " << qPrintable(e.message()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "servinola-admin: " << e.what() << "\n";
        return 1;
    }
    // Reached by grant-role, create-settings, create-db and init-workspace. upgrade and the two
    // server commands have already returned.
    std::cout << qPrintable(a.command) << ": " << qPrintable(a.target) << " ready\n";
    return 0;
}
