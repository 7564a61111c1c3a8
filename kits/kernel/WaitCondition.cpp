#include "WaitCondition.h"

#include <cerrno>
#include <ctime>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif
#ifdef __SANITIZE_THREAD__
#include <sanitizer/tsan_interface.h>
#endif

namespace BPrivate {

// The whole stack, the live frames' redzones with the dead ones: both kinds are cleared by a
// return anyway, and the frames that the unwinding leaves must not keep their poison.
void ForgetUnwoundFrames() {
#ifdef __SANITIZE_ADDRESS__
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* lowest = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    __asan_unpoison_memory_region(lowest, size);
#endif
}

WaitCondition::WaitCondition() {
    pthread_mutex_init(&fMutex, nullptr);
    // Deadlines are system_time() values, so the condition must use the monotonic clock.
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&fCondition, &attributes);
    pthread_condattr_destroy(&attributes);
}

WaitCondition::~WaitCondition() {
    pthread_cond_destroy(&fCondition);
    pthread_mutex_destroy(&fMutex);
}

// A thread cancelled in a blocking call (poll, recv, connect) unwinds with ThreadSanitizer's
// interceptors switched off for good, so the sanitizer no longer sees its mutex calls, and the
// clean-ups on the way out would look unsynchronised. The lock is therefore announced to it
// as well; in other threads that only repeats what it sees anyway.
void WaitCondition::Lock() {
    pthread_mutex_lock(&fMutex);
#ifdef __SANITIZE_THREAD__
    __tsan_acquire(&fMutex);
#endif
}

void WaitCondition::Unlock() {
#ifdef __SANITIZE_THREAD__
    __tsan_release(&fMutex);
#endif
    pthread_mutex_unlock(&fMutex);
}

bool WaitCondition::Wait(bigtime_t deadline) {
    if (deadline != B_INFINITE_TIMEOUT && deadline <= system_time())
        return false;
    try {
        if (deadline == B_INFINITE_TIMEOUT) {
            pthread_cond_wait(&fCondition, &fMutex);
            return true;
        }
        timespec until;
        until.tv_sec = static_cast<time_t>(deadline / 1000000);
        until.tv_nsec = static_cast<long>(deadline % 1000000) * 1000;
        return pthread_cond_timedwait(&fCondition, &fMutex, &until) != ETIMEDOUT;
    } catch (...) {
        ForgetUnwoundFrames();
        throw;
    }
}

void WaitCondition::Broadcast() {
    pthread_cond_broadcast(&fCondition);
}

} // namespace BPrivate
