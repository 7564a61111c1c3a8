#include <gtest/gtest.h>

#include <atomic>

#include "OS.h"
#include "WaitCondition.h"

using BPrivate::WaitCondition;
using BPrivate::WaitLocker;

namespace {

struct Waiter {
    WaitCondition condition;
    bool ready = false;
    std::atomic<bool> waiting{false};
    std::atomic<bool> unwound{false};
};

// Sets a flag when its scope is left, also by the unwinding of a killed thread.
struct UnwindMark {
    std::atomic<bool>& flag;
    ~UnwindMark() { flag = true; }
};

int32 WaitForReady(void* data) {
    auto* waiter = static_cast<Waiter*>(data);
    UnwindMark mark{waiter->unwound};
    WaitLocker locker(waiter->condition);
    waiter->waiting = true;
    waiter->condition.WaitUntil([&] { return waiter->ready; });
    return waiter->ready ? B_OK : B_ERROR;
}

TEST(WaitConditionTest, WakesOnBroadcastAndTimesOut) {
    Waiter waiter;
    const thread_id thread = spawn_thread(WaitForReady, "waiter", B_NORMAL_PRIORITY, &waiter);
    resume_thread(thread);
    while (!waiter.waiting)
        snooze(1000);
    {
        WaitLocker locker(waiter.condition);
        waiter.ready = true;
        waiter.condition.Broadcast();
    }
    status_t exitValue = B_ERROR;
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, B_OK);

    WaitLocker locker(waiter.condition);
    const bigtime_t start = system_time();
    EXPECT_FALSE(waiter.condition.WaitUntil([] { return false; }, start + 20000));
    EXPECT_GE(system_time() - start, 20000);
}

TEST(WaitConditionTest, KilledWaiterUnwindsAndReleasesTheMutex) {
    Waiter waiter;
    const thread_id thread = spawn_thread(WaitForReady, "waiter", B_NORMAL_PRIORITY, &waiter);
    resume_thread(thread);
    while (!waiter.waiting)
        snooze(1000);
    // The waiter set the flag holding the lock and lets it go only inside the wait.
    { WaitLocker inTheWait(waiter.condition); }
    ASSERT_EQ(kill_thread(thread), B_OK);
    EXPECT_TRUE(waiter.unwound);
    // Hangs here if the killed thread kept the mutex.
    WaitLocker locker(waiter.condition);
    EXPECT_FALSE(waiter.ready);
}

} // namespace
