#include "ending.h"

#include "platform/fb/fb.h"

#include <QDir>
#include <QSocketNotifier>
#include <QUuid>

#include <QDateTime>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <chrono>
#include <thread>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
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
    sigset_t these;
    sigemptyset(&these);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(s, &ours, nullptr);
        sigaddset(&these, s);
    }
    // a mask inherited from whoever started us would keep them from ever arriving
    ::pthread_sigmask(SIG_UNBLOCK, &these, nullptr);
}

namespace {
std::atomic<bool> deadlineEnabled{false};
std::atomic<qint64> deadline{0};  // ms since the epoch; 0: not armed
std::once_flag watchdog;
}  // namespace

void enableEndDeadline()
{
    deadlineEnabled = true;
}

void postponeEnd(int seconds)
{
    if (!deadlineEnabled)
        return;
    deadline = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    std::call_once(watchdog, [] {
        std::thread([] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (QDateTime::currentMSecsSinceEpoch() > deadline.load())
                    ::_exit(0);
            }
        }).detach();
    });
}

}  // namespace sv::app
