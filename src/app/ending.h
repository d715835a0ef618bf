// The program's end asked from outside: SIGTERM (a logout, a shutdown, a service manager),
// SIGINT (Ctrl+C) and SIGHUP (the terminal gone). No widgets here.
//
// The embedded database engine installs its own SIGTERM and SIGINT handlers when it is first
// loaded (they shut the engine down under the running program, which then lives on without its
// databases). So the engine is loaded first and our handlers replace its own; install() may be
// called again at any time to make sure. A handler only writes the signal's number to a socket
// pair; the notifier on the other end raises requested() on the GUI thread, where the end is run
// like any other event.
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace sv::app {

class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QObject* parent = nullptr);
    ~EndRequests() override;

    // (Re)installs the handlers of SIGTERM, SIGINT and SIGHUP.
    static void install();

signals:
    void requested(int signal);

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace sv::app
