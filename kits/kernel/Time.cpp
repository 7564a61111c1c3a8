/*
 * Reads the monotonic clock in microseconds and sleeps until a point on that same clock, so
 * changing the wall clock disturbs neither.
 */
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "OS.h"

namespace {

constexpr bigtime_t kMicrosecondsPerSecond = 1000000;

timespec ToTimespec(bigtime_t microseconds) {
    timespec time;
    time.tv_sec = static_cast<time_t>(microseconds / kMicrosecondsPerSecond);
    // The remainder becomes nanoseconds: 2500000 gives 2 s and 500000000 ns.
    time.tv_nsec = static_cast<long>(microseconds % kMicrosecondsPerSecond) * 1000;
    return time;
}

} // namespace

bigtime_t system_time() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<bigtime_t>(now.tv_sec) * kMicrosecondsPerSecond + now.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds) {
    const bigtime_t now = system_time();
    // A negative time becomes 0, and the upper bound keeps now + microseconds from overflowing.
    microseconds = std::clamp<bigtime_t>(microseconds, 0, INT64_MAX - now);
    // An absolute deadline, so that signals that interrupt the sleep do not lengthen it.
    const timespec until = ToTimespec(now + microseconds);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    return B_OK;
}
