// servinola-admin: create the databases and workspaces Servinola runs on.
#include "data/databases.h"
#include "data/upgrade.h"
#include "workspace.h"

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
    "PATH may be a local file or host:path on a Firebird server. The database user and\n"
    "password come from ISC_USER / ISC_PASSWORD, else the built-in defaults of the setting.\n"
    "Without --admin-password, init-workspace asks for the administrator's password.\n";

struct Args {
    QString command, target, adminPassword, user, backupDir;
    bool demo = false, hasPassword = false;
};

bool parse(const QStringList& argv, Args& a, QString& error)
{
    if (argv.size() < 3) {
        error = "missing arguments";
        return false;
    }
    a.command = argv[1];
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
            if (argv[i] == "--backup-dir" && i + 1 < argv.size()) {
                a.backupDir = argv[++i];
            } else {
                error = "unknown option " + argv[i];
                return false;
            }
        }
        return true;
    }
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

QString promptPassword()
{
    if (!isatty(STDIN_FILENO))
        return QTextStream(stdin).readLine();
    termios old{};
    tcgetattr(STDIN_FILENO, &old);
    termios silent = old;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::cerr << "Administrator password: " << std::flush;
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    const QString pw = QTextStream(stdin).readLine();
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << std::endl;
    return pw;
}

bool refuseExisting(const QString& path)
{
    if (!sv::fb::isServerConnectionString(path) && QFileInfo::exists(path)) {
        std::cerr << "servinola-admin: " << qPrintable(path) << " already exists; nothing was changed\n";
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the background picture needs Gui; it never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/runtime-" + QByteArray::number(getuid());
        if (mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QGuiApplication app(argc, argv);
    Args a;
    QString error;
    if (!parse(app.arguments(), a, error)) {
        std::cerr << "servinola-admin: " << qPrintable(error) << "\n" << usage;
        return 2;
    }
    const auto credentials = sv::fb::Credentials::fromSettings(QString());
    try {
        if (a.command == "grant-role") {
            sv::data::grantProgramRole(a.target, credentials, a.user);
        } else if (a.command == "upgrade") {
            sv::data::UpgradeOptions options;
            options.backupDir = a.backupDir;
            options.progress = [](const QString& line) { std::cout << qPrintable(line) << std::endl; };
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
            if (!a.hasPassword)
                a.adminPassword = promptPassword();
            if (a.adminPassword.isEmpty()) {
                std::cerr << "servinola-admin: the administrator needs a password\n";
                return 2;
            }
            sv::admin::WorkspaceOptions options;
            options.demo = a.demo;
            options.adminPassword = a.adminPassword;
            options.credentials = credentials;
            sv::admin::initWorkspace(a.target, options);
        }
    } catch (const sv::fb::Error& e) {
        std::cerr << "servinola-admin: " << qPrintable(e.message()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "servinola-admin: " << e.what() << "\n";
        return 1;
    }
    std::cout << qPrintable(a.command) << ": " << qPrintable(a.target) << " ready\n";
    return 0;
}
