// Ordinary work that meets a momentary lock (another workstation is storing on the same check or
// table this very moment) is undone and tried again for a short while before the user is told.
#pragma once

#include "platform/fb/fb.h"
#include "unitofwork.h"

#include <QString>

#include <functional>

namespace sv::data {

// What the user is told when the lock outlasted the retries: never the server's own text.
QString lockConflictText();

// How many times, in this process, a unit was tried again after a lock conflict (the load test
// reports it per action).
qint64 lockRetries();

namespace detail {
// Waits a little before the next try; false once the retry window (about a quarter of a
// second) is spent.
bool pauseBeforeRetry(int attempt);
[[noreturn]] void throwLockConflict(const fb::Error& error);
}  // namespace detail

// Runs `unit` (which must open its own UnitOfWork on `tr`, and be safe to repeat: what it
// changes is relative or re-read inside it). A lock conflict undoes it and runs it again; when
// the conflict lasts, an fb::Error that is still a lock conflict but reads as a Turkish
// sentence. Inside an open unit nothing is repeated: the outer unit decides.
template <class Fn>
auto retryOnLockConflict(fb::Transaction& tr, Fn&& unit) -> decltype(unit())
{
    if (UnitOfWork::isOpen(tr))
        return unit();
    for (int attempt = 1;; ++attempt) {
        try {
            return unit();
        } catch (const fb::Error& e) {
            if (!e.isLockConflict())
                throw;
            if (!detail::pauseBeforeRetry(attempt))
                detail::throwLockConflict(e);
        }
    }
}

// A lock conflict that still carries the server's own text.
inline bool untoldLockConflict(const fb::Error& e)
{
    return e.isLockConflict() && e.message() != lockConflictText();
}

// Runs `fn` once. A lock conflict it meets reaches the caller as lockConflictText() (still a
// lock conflict by its codes, so an outer retry knows it): for work that is not safe to repeat,
// or that runs inside a unit that stays open while the user chooses.
template <class Fn>
auto lockConflictTold(Fn&& fn) -> decltype(fn())
{
    try {
        return fn();
    } catch (const fb::Error& e) {
        if (!untoldLockConflict(e))
            throw;
        detail::throwLockConflict(e);
    }
}

}  // namespace sv::data
