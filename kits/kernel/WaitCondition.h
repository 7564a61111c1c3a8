// WaitCondition: the kits' cancellable wait, a mutex and a condition variable on pthreads.
//
// A thread that kill_thread ends must leave every wait of the kits promptly and must leave
// their locks usable. std::mutex::lock and std::condition_variable waits are no cancellation
// points, but pthread_cond_wait is: when it is cancelled it takes the mutex again and glibc
// unwinds the thread's stack, so the WaitLocker below releases the mutex on the way out.
//
// Use it like this, and hold the mutex only for short, non-blocking work:
//
//     BPrivate::WaitLocker locker(fCondition);
//     if (!fCondition.WaitUntil([&] { return fChosen >= 0; }, deadline))
//         return B_TIMED_OUT;
//
// Never wait in a destructor or a noexcept function: a cancelled wait there ends the program.
// Code that catches everything on the path of a wait must rethrow: catch (...) { ...; throw; }.
#pragma once

#include <pthread.h>

#include "OS.h"

namespace BPrivate {

// glibc unwinds a killed thread without telling AddressSanitizer, which then takes the frames
// left behind for live ones and reports the destructors that run on the way out. This clears
// the thread's stack; it does nothing in other builds. WaitCondition::Wait and the threads'
// entry call it themselves; another wait of the kits on a cancellation point can do the same
// in a catch (...) handler that rethrows (under UndefinedBehaviorSanitizer a catch of
// abi::__forced_unwind& binds a null reference, so catch everything instead).
void ForgetUnwoundFrames();

class WaitCondition {
public:
    WaitCondition();
    ~WaitCondition();
    WaitCondition(const WaitCondition&) = delete;
    WaitCondition& operator=(const WaitCondition&) = delete;

    void Lock();
    void Unlock();

    // With the mutex held: sleeps until a Broadcast (or a spurious wake-up), until the
    // deadline (a system_time() value) or until the thread is killed. False once the
    // deadline has passed.
    bool Wait(bigtime_t deadline = B_INFINITE_TIMEOUT);

    // With the mutex held: waits until done() is true; false when the deadline passed first.
    template <typename Predicate>
    bool WaitUntil(Predicate done, bigtime_t deadline = B_INFINITE_TIMEOUT) {
        while (!done()) {
            if (!Wait(deadline))
                return done();
        }
        return true;
    }

    void Broadcast();

private:
    pthread_mutex_t fMutex;
    pthread_cond_t fCondition;
};

// Holds a WaitCondition's mutex for a scope, also when the scope is left by cancellation.
class WaitLocker {
public:
    explicit WaitLocker(WaitCondition& condition) : fCondition(condition) { fCondition.Lock(); }
    ~WaitLocker() { fCondition.Unlock(); }
    WaitLocker(const WaitLocker&) = delete;
    WaitLocker& operator=(const WaitLocker&) = delete;

private:
    WaitCondition& fCondition;
};

} // namespace BPrivate
