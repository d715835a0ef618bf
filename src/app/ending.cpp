#include "ending.h"

#include "platform/fb/fb.h"

#include <QDir>
#include <QSocketNotifier>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sv::app {

namespace {

int pipeEnds[2] = {-1, -1};  // [0] written by the handler, [1] read by the notifier

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &number, 1);
    errno = saved;
}

// Loads the embedded engine, which installs its signal handlers as it loads: an attach to a
// file that does not exist loads it and fails.
void loadEngine()
{
    fb::Connection probe;
    try {
        probe.open(QDir::temp().filePath(QStringLiteral("servinola-no-such-%1.fdb")
                                             .arg(QUuid::createUuid().toString(QUuid::Id128))),
                   fb::Credentials::defaults());
    } catch (const fb::Error&) {
    }
}

}  // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent)
{
    if (pipeEnds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
            qFatal("servinola: no socket pair for the end signals");
        ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    }
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char number = 0;
        if (::read(pipeEnds[1], &number, 1) == 1)
            emit requested(number);
    });
    loadEngine();
    install();
}

EndRequests::~EndRequests()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &standard, nullptr);
}

void EndRequests::install()
{
    struct sigaction ours {};
    ours.sa_handler = onEndSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &ours, nullptr);
}

}  // namespace sv::app
