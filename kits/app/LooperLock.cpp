#include "LooperLock.h"

#include <algorithm>

namespace BPrivate {

// A place in the queue of waiting threads that is given up however the wait ends: granted,
// failed, timed out, or cancelled. A thread killed after the lock was handed to it passes the
// lock on, so it never holds it.
class LooperLock::WaitingTurn {
public:
    WaitingTurn(LooperLock& lock, Waiter& waiter) : fLock(lock), fWaiter(waiter) {
        fLock.fWaiters.push_back(&fWaiter);
    }
    void Keep() { fKept = true; }
    ~WaitingTurn() {
        auto& waiters = fLock.fWaiters;
        waiters.erase(std::remove(waiters.begin(), waiters.end(), &fWaiter), waiters.end());
        if (fWaiter.granted && !fKept) {
            fLock.fCount = 0;
            fLock.GrantToNext();
        }
    }

private:
    LooperLock& fLock;
    Waiter& fWaiter;
    bool fKept = false;
};

status_t LooperLock::Acquire(bigtime_t deadline) {
    const thread_id self = find_thread(nullptr);
    WaitLocker locker(fCondition);
    if (fHolder == self) {
        fCount++;
        return B_OK;
    }
    if (fClosed)
        return B_BAD_VALUE;
    if (fHolder < 0 && fWaiters.empty()) {
        fHolder = self;
        fCount = 1;
        return B_OK;
    }
    // The turn is declared after the locker, so it is given up while the mutex is still held.
    Waiter waiter{self};
    WaitingTurn turn(*this, waiter);
    fCondition.WaitUntil([&] { return waiter.granted || fClosed; }, deadline);
    if (!waiter.granted)
        return fClosed ? B_BAD_VALUE : B_TIMED_OUT;
    turn.Keep();
    return B_OK;
}

void LooperLock::Release() {
    const thread_id self = find_thread(nullptr);
    WaitLocker locker(fCondition);
    if (fHolder != self)
        return;
    if (--fCount == 0)
        GrantToNext();
}

void LooperLock::Close() {
    WaitLocker locker(fCondition);
    fClosed = true;
    fCondition.Broadcast();
}

thread_id LooperLock::Holder() const {
    WaitLocker locker(fCondition);
    return fHolder;
}

int32 LooperLock::HoldCount() const {
    WaitLocker locker(fCondition);
    return fCount;
}

// With the mutex held and the lock free: hands it to the first waiter, if any.
void LooperLock::GrantToNext() {
    fHolder = -1;
    if (fClosed || fWaiters.empty())
        return;
    Waiter* next = fWaiters.front();
    fWaiters.pop_front();
    next->granted = true;
    fHolder = next->thread;
    fCount = 1;
    fCondition.Broadcast();
}

} // namespace BPrivate
