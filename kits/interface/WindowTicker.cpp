/*
 * One thread sleeps until the earliest of three deadlines (update, pulse, timers), posts what is
 * due to the target and works out the next sleep. The other methods change this state under the
 * same lock, and those that set a deadline broadcast so that the sleep is cut short and computed
 * again. The thread starts with the first such call and runs until Stop.
 */
#include "WindowTicker.h"

#include <algorithm>

#include "AppDefs.h"
#include "Looper.h"
#include "PrivateMessages.h"

namespace BPrivate {

void WindowTicker::SetPulseRate(bigtime_t rate) {
    WaitLocker locker(fCondition);
    fPulseRate = rate;
    fNextPulse = rate > 0 ? system_time() + rate : B_INFINITE_TIMEOUT;
    StartIfNeeded();
    fCondition.Broadcast();
}

void WindowTicker::PulseHandled() {
    WaitLocker locker(fCondition);
    fPulsePending = false;
}

void WindowTicker::WakeAt(bigtime_t when) {
    WaitLocker locker(fCondition);
    // An earlier wake-up already covers this one: the window then looks again and asks anew if
    // needed.
    if (when >= fWake)
        return;
    fWake = when;
    StartIfNeeded();
    fCondition.Broadcast();
}

void WindowTicker::PostAt(bigtime_t when, const BMessage& message, BHandler* handler) {
    WaitLocker locker(fCondition);
    fTimers.push_back({when, message, handler});
    StartIfNeeded();
    fCondition.Broadcast();
}

void WindowTicker::Stop() {
    {
        WaitLocker locker(fCondition);
        fStopped = true;
        fCondition.Broadcast();
    }
    // Joined after the lock is released, because Loop needs the lock to leave its wait and see
    // fStopped.
    if (fThread.joinable())
        fThread.join();
}

// With the lock held.
void WindowTicker::StartIfNeeded() {
    if (!fStopped && !fThread.joinable())
        fThread = std::thread([this] { Loop(); });
}

void WindowTicker::Loop() {
    WaitLocker locker(fCondition);
    while (!fStopped) {
        bigtime_t now = system_time();
        if (fWake <= now) {
            fWake = B_INFINITE_TIMEOUT;
            fTarget->PostMessage(B_PRIVATE_UPDATE);
        }
        if (fNextPulse <= now) {
            // Counted from now, not from the missed deadline, so a late wake-up does not cause a
            // burst of pulses.
            fNextPulse = now + fPulseRate;
            if (!fPulsePending && fTarget->PostMessage(B_PULSE) == B_OK)
                fPulsePending = true;
        }
        const bigtime_t nextTimer = PostDueTimers(now);
        fCondition.Wait(std::min({fWake, fNextPulse, nextTimer}));
    }
}

bigtime_t WindowTicker::PostDueTimers(bigtime_t now) {
    bigtime_t next = B_INFINITE_TIMEOUT;
    for (auto timer = fTimers.begin(); timer != fTimers.end();) {
        if (timer->when > now) {
            next = std::min(next, timer->when);
            ++timer;
            continue;
        }
        // Fails harmlessly for a handler that has left the window.
        fTarget->PostMessage(&timer->message, timer->handler);
        timer = fTimers.erase(timer);
    }
    return next;
}

} // namespace BPrivate
