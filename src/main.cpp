// servinola: the point-of-sale program. It runs on a workspace (database.txt, DB_AYAR.GDB,
// servinola.conf, image.jpg, rapor/, ini/): --workspace DIR, SERVINOLA_WORKSPACE, the program's
// own folder when it holds one, else the user's data folder (app::findWorkspace). A folder that
// holds none yet gets one from the first-run window TF_Kurulum.
#include "app/ending.h"
#include "app/session.h"
#include "app/u_F_Kurulum.h"
#include "app/u_L_AnaMenu.h"
#include "data/workspace.h"
#include "platform/text/workstation.h"
#include "program.h"

#include <QApplication>
#include <QStandardPaths>

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << "usage: servinola [--workspace DIR]\n"
                         "The point-of-sale program. Its workspace (database.txt, DB_AYAR.GDB, servinola.conf,\n"
                         "image.jpg, rapor/, ini/) is DIR, else $SERVINOLA_WORKSPACE, else the program's own\n"
                         "folder when it holds one, else ~/.local/share/servinola. When that folder holds\n"
                         "no workspace yet, a first-run window joins the restaurant's server or creates a\n"
                         "demo or empty restaurant there; servinola-admin init-workspace DIR [--demo]\n"
                         "--admin-password PW lays one out from the command line.\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Servinola"));
    QApplication::setApplicationDisplayName(QStringLiteral("Servinola"));
    // one number format for every grid, label, editor, report and export
    QLocale::setDefault(sv::text::workstationLocale());
    sv::windowkit::CommandRegistry commands;
    try {
        sv::program::registerAllCommands(commands);
    } catch (const sv::windowkit::WiringError& e) {
        // a fault of the build, not of the workstation: say it plainly and stop
        std::cerr << "servinola: " << e.what() << "\n";
        return 3;
    }
    sv::app::setProgramFolder(sv::app::findWorkspace(
        QApplication::arguments(), qEnvironmentVariable("SERVINOLA_WORKSPACE"), QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/servinola")));
    const QString folder = sv::app::programFolder();
    if (!sv::data::holdsWorkspace(folder)) {
        // the first start on this computer: join the restaurant's server or create a restaurant here
        TF_Kurulum F_Kurulum(folder);
        if (F_Kurulum.exec() != QDialog::Accepted)
            return 0;
    }
    const auto credentials = sv::data::workstationCredentials(folder);
    sv::app::EndRequests ending;  // SIGTERM, SIGINT, SIGHUP end the program as closing it does
    TL_AnaMenu L_AnaMenu(folder, credentials, commands);
    sv::app::enableEndDeadline();
    const int code = sv::program::run(L_AnaMenu, ending);
    sv::app::postponeEnd(5);  // leaving the databases may not hold the end up
    return code;
}
