#include "retry.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>

namespace sv::data {

namespace {

std::atomic<qint64> retries{0};
constexpr int kWindowMs = 250;

}  // namespace

QString lockConflictText()
{
    return QStringLiteral("Bu kayıt şu anda başka bir terminalde değiştiriliyor.\rLütfen biraz sonra tekrar deneyin.");
}

qint64 lockRetries()
{
    return retries.load();
}

namespace detail {

bool pauseBeforeRetry(int attempt)
{
    // Pauses grow a little and are spread at random, so two workstations that met do not meet
    // again on the next try; their sum stays within the window.
    static thread_local QElapsedTimer window;
    if (attempt == 1)
        window.start();
    const int pause = 10 + attempt * 10 + int(QRandomGenerator::global()->bounded(15));
    if (window.elapsed() + pause > kWindowMs)
        return false;
    ++retries;
    QThread::msleep(ulong(pause));
    return true;
}

void throwLockConflict(const fb::Error& error)
{
    throw fb::Error(lockConflictText(), error.gdsCodes(), error.sqlCode());
}

}  // namespace detail

}  // namespace sv::data
