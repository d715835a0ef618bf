// servinola: the point-of-sale program. It runs from the folder that holds its workspace
// (database.txt, DB_AYAR.GDB, servinola.conf, image.jpg, rapor/, ini/).
#include "app/session.h"
#include "admin/registration.h"
#include "app/u_L_AnaMenu.h"
#include "settlement/registration.h"
#include "stock/registration.h"
#include "tables/panelmodule.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Servinola"));
    QApplication::setApplicationDisplayName(QStringLiteral("Servinola"));
    const QString folder = sv::app::programFolder();
    const auto credentials = sv::fb::Credentials::fromSettings(folder + QStringLiteral("/servinola.conf"));
    TL_AnaMenu L_AnaMenu(folder, credentials);
    sv::tables::registerPanel(L_AnaMenu);
    sv::settlement::registerCashWindows(L_AnaMenu);
    sv::stock::registerWindows(L_AnaMenu);
    sv::admin::registerWindows(L_AnaMenu);
    // the whole screen, also where no window manager maximises
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        L_AnaMenu.setGeometry(screen->availableGeometry());
    L_AnaMenu.showMaximized();
    return QApplication::exec();
}
