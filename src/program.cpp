/*
 * Collects every subsystem's commands into one registry and runs the main event loop with a way to
 * end it from outside. registerAllCommands has each subsystem register in turn, and then checks
 * the registry as a whole. declaredCommands reuses it and keeps only the declarations. run
 * connects two sources to one shared end routine, shows the main window, and after the loop reads
 * the shared flag to pick between a normal close and an outside end.
 */
#include "program.h"

#include "accounts/registration.h"
#include "admin/registration.h"
#include "app/ending.h"
#include "app/registration.h"
#include "app/u_L_AnaMenu.h"
#include "reports/registration.h"
#include "settlement/registration.h"
#include "stock/registration.h"
#include "tables/registration.h"
#include "tables/u_L_Adisyon.h"

#include <QApplication>
#include <QScreen>
#include <QSessionManager>

namespace sv::program {

void registerAllCommands(windowkit::CommandRegistry& commands)
{
    app::registerCommands(commands);
    tables::registerCommands(commands);
    settlement::registerCommands(commands);
    accounts::registerCommands(commands);
    stock::registerCommands(commands);
    reports::registerCommands(commands);
    admin::registerCommands(commands);
    // nothing wired that no window declares a control for
    commands.checkOffered(windowkit::Surface::MainWindow, commands.declared(windowkit::Surface::MainWindow));
    commands.checkOffered(windowkit::Surface::Panel, commands.declared(windowkit::Surface::Panel));
    commands.checkServices();
}

windowkit::CommandRegistry declaredCommands()
{
    windowkit::CommandRegistry all;
    registerAllCommands(all);
    // The temporary registry is dropped; only its declarations are returned, after the same checks
    // have passed.
    return all.declarationsOnly();
}

int run(TL_AnaMenu& mainWindow, app::EndRequests& ending)
{
    bool asked = false;
    // asked stops a second end when both connections fire or a signal repeats, and after exec it
    // tells which way the loop ended.
    auto endNow = [&asked] {
        if (asked)
            return;
        asked = true;
        app::postponeEnd(5);
        QCoreApplication::exit(0);  // every event loop returns, a modal window's too
    };
    const auto bySignal = QObject::connect(&ending, &app::EndRequests::requested, qApp, [endNow](int) { endNow(); });
    const auto bySession = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                                            [endNow](QSessionManager&) { endNow(); }, Qt::DirectConnection);
    // the whole screen, also where no window manager maximises
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    const int code = QApplication::exec();
    QObject::disconnect(bySignal);
    QObject::disconnect(bySession);
    // A normal close returns exec's own code; an outside end runs the main window's endRun(false)
    // and returns 0.
    if (!asked)
        return code;
    mainWindow.endRun(false);
    return 0;
}

}  // namespace sv::program
