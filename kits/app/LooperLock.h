// LooperLock: a looper's lock. Recursive for its holder, handed to waiting threads in the
// order they came (so the looper, which takes it again right after each message, cannot
// starve them), cancellable while waiting, and closed for good when the looper quits.
#pragma once

#include <deque>

#include "OS.h"
#include "WaitCondition.h"

namespace BPrivate {

class LooperLock {
public:
    // Takes the lock, or takes it once more for its holder. B_BAD_VALUE once closed (its
    // holder may still take it again), B_TIMED_OUT when the deadline passed first.
    status_t Acquire(bigtime_t deadline = B_INFINITE_TIMEOUT);
    // Gives up one hold; does nothing for a thread that does not hold the lock.
    void Release();
    // From now on only the holder can take the lock; waiting threads fail.
    void Close();

    thread_id Holder() const;
    int32 HoldCount() const;

private:
    struct Waiter {
        thread_id thread;
        bool granted = false;
    };
    class WaitingTurn;

    void GrantToNext();

    mutable WaitCondition fCondition;
    thread_id fHolder = -1;
    int32 fCount = 0;
    bool fClosed = false;
    std::deque<Waiter*> fWaiters;
};

} // namespace BPrivate
