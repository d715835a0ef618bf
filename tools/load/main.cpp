// servinola-load: several workstations working one database at a human pace, then a check that
// the database holds exactly what they were told. See options.cpp for the command line.
#include "coordinator.h"
#include "handhelds.h"
#include "options.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    sv::load::Options options;
    if (const QString error = sv::load::parseOptions(args, options); !error.isEmpty()) {
        std::cerr << "servinola-load: " << qPrintable(error) << "\n" << sv::load::kUsage;
        return 2;
    }
    if (options.handheld > 0) {
        QCoreApplication app(argc, argv);
        return sv::load::runHandheld(options);
    }
    if (options.terminal == 0 && !options.waiterServer) {
        QCoreApplication app(argc, argv);
        return sv::load::runLoad(options);
    }
    // A terminal lays out kitchen tickets, which needs fonts but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = "/tmp/runtime-" + QByteArray::number(getuid());
        if (mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QGuiApplication app(argc, argv);
    return options.waiterServer ? sv::load::runWaiterServer(options) : sv::load::runTerminal(options);
}
