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

// A deadline for the end, so it never hangs: once armed, the process ends with code 0 when the
// deadline passes. Each sign of progress (a backup step) moves it on. Everything the run holds is
// committed before the databases are left, and a detach of the embedded engine was seen to spin
// forever in its own housekeeping after the database file was written and closed. Only the
// program enables it (tests run several ends in one process).
void enableEndDeadline();
// (Re)sets the deadline to `seconds` from now; nothing when not enabled.
void postponeEnd(int seconds);

}  // namespace sv::app
