// servinola-waiter: the handheld server. Waiters open its page on their phones and take orders at
// the table; it needs no display and links no Widgets.
#include "waiterserver.h"

#include "platform/text/workstation.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <iostream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Printed for --help, after an unknown option, and after an option that has no value.
const char* const kUsage =
    "usage: servinola-waiter --workspace DIR [--listen ADDR] [--port N] [--cert PEM --key PEM]\n"
    "                        [--idle-minutes M]\n"
    "Serves the waiters' page and its API from the workspace DIR (database.txt, DB_AYAR.GDB,\n"
    "servinola.conf, rapor/). --listen defaults to 127.0.0.1 (this computer only); give the\n"
    "address of the restaurant's network card, or 0.0.0.0, to let phones reach it. --port defaults\n"
    "to 8080. With --cert and --key (PEM) it speaks HTTPS and WSS only. A session nobody used for\n"
    "--idle-minutes (default 20) ends.\n";

// Both ends of the socket pair stay -1 if socketpair fails. The signal handler writes to end 1; a
// QSocketNotifier watches end 0.
int signalPipe[2] = {-1, -1};

// Does nothing but write one byte, a call allowed inside a signal handler; the byte wakes the
// event loop, which then quits. The result is discarded on purpose.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = write(signalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    // The receipts are laid out with fonts, but nothing is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(sv::text::workstationLocale());

    // The workspace comes from SERVINOLA_WORKSPACE, then --workspace overrides it, and the
    // program's own folder is used last.
    QString folder = qEnvironmentVariable("SERVINOLA_WORKSPACE");
    sv::waiter::ServerOptions options;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::cout << kUsage;
            return 0;
        }
        // Every option except --help takes a value, so one left last with nothing after it exits
        // with status 2.
        if (i + 1 >= args.size()) {
            std::cerr << "servinola-waiter: " << qPrintable(a) << " needs a value\n" << kUsage;
            return 2;
        }
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--workspace")) {
            folder = v;
        } else if (a == QLatin1String("--listen")) {
            ok = options.address.setAddress(v);
        } else if (a == QLatin1String("--port")) {
            const int port = v.toInt(&ok);
            // Port 0 is accepted: listen then picks a free port, and start() returns the one
            // actually bound, which is printed.
            ok = ok && port >= 0 && port <= 65535;
            options.port = quint16(port);
        } else if (a == QLatin1String("--cert")) {
            options.certificate = v;
        } else if (a == QLatin1String("--key")) {
            options.key = v;
        } else if (a == QLatin1String("--idle-minutes")) {
            const int minutes = v.toInt(&ok);
            // Below one minute is refused; the value is stored in seconds.
            ok = ok && minutes >= 1;
            options.idleSeconds = minutes * 60;
        } else {
            std::cerr << "servinola-waiter: unknown option " << qPrintable(a) << "\n" << kUsage;
            return 2;
        }
        if (!ok) {
            std::cerr << "servinola-waiter: bad value for " << qPrintable(a) << ": " << qPrintable(v) << "\n";
            return 2;
        }
    }
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();

    // SIGTERM, SIGINT and SIGHUP end the event loop, so sessions and connections close cleanly.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            std::signal(sig, onSignal);
    }

    try {
        const sv::waiter::Workspace workspace = sv::waiter::Workspace::open(folder);
        sv::waiter::WaiterServer server(workspace, options);
        const quint16 port = server.start();
        // An IPv6 address is printed in brackets, so the printed URL can be used as it is.
        std::cout << "servinola-waiter: " << (server.secure() ? "https://" : "http://")
                  << qPrintable(options.address.protocol() == QAbstractSocket::IPv6Protocol
                                    ? QLatin1Char('[') + options.address.toString() + QLatin1Char(']')
                                    : options.address.toString())
                  << ":" << port << "/" << std::endl;
        return QCoreApplication::exec();
    } catch (const sv::fb::Error& e) {
        std::cerr << "servinola-waiter: " << qPrintable(e.message()) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "servinola-waiter: " << e.what() << "\n";
    }
    // Reached only after an error was printed; a normal run returns the event loop's code.
    return 1;
}
