// WindowTicker: the timer of a window. It posts B_PULSE at the pulse rate (one at a time:
// the next only after the window has handled the last), B_PRIVATE_UPDATE at a deadline, and
// the messages its views ask for at their times, so that a window never sleeps while
// messages wait. Its thread starts on first use.
#pragma once

#include <thread>
#include <vector>

#include "Message.h"
#include "OS.h"
#include "WaitCondition.h"

class BHandler;
class BLooper;

namespace BPrivate {

class WindowTicker {
public:
    explicit WindowTicker(BLooper* target) : fTarget(target) {}
    ~WindowTicker() { Stop(); }
    WindowTicker(const WindowTicker&) = delete;
    WindowTicker& operator=(const WindowTicker&) = delete;

    // 0 stops the pulse.
    void SetPulseRate(bigtime_t rate);
    void PulseHandled();
    // Posts one B_PRIVATE_UPDATE at when (the earliest of the times asked for).
    void WakeAt(bigtime_t when);
    // Posts a copy of message to handler at when; nothing once handler has left the window.
    void PostAt(bigtime_t when, const BMessage& message, BHandler* handler);
    // Ends the thread; nothing is posted afterwards.
    void Stop();

private:
    void StartIfNeeded();
    void Loop();
    // With the lock held: posts the timers that are due; the time the next one is due.
    bigtime_t PostDueTimers(bigtime_t now);

    BLooper* fTarget;
    WaitCondition fCondition;
    std::thread fThread;
    bool fStopped = false;
    bigtime_t fPulseRate = 0;
    bigtime_t fNextPulse = B_INFINITE_TIMEOUT;
    bool fPulsePending = false;
    bigtime_t fWake = B_INFINITE_TIMEOUT;

    struct Timer {
        bigtime_t when;
        BMessage message;
        BHandler* handler;
    };
    std::vector<Timer> fTimers;
};

} // namespace BPrivate
