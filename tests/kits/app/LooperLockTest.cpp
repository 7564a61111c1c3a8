/*
 * Checks the looper's lock: nesting by its holder, exclusion of other threads, and what becomes of
 * a waiting thread when the looper quits or the thread is killed. In the waiting tests the test's
 * thread holds the lock while a helper thread tries to take it. The helper reports its progress
 * through a LockAttempt, and the test goes on only once the helper is seen asleep, so the wait has
 * really begun.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "OS.h"
#include "RecordingLooper.h"
#include "ThreadState.h"

namespace {

TEST(LooperLockTest, IsRecursiveForItsHolderAndExcludesOthers) {
    Record record;
    auto* looper = new RecordingLooper(record);
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    EXPECT_TRUE(looper->IsLocked());
    EXPECT_EQ(looper->CountLocks(), 2);
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));

    status_t other = B_OK;
    std::thread([&] {
        other = looper->LockWithTimeout(20000);
        EXPECT_FALSE(looper->IsLocked());
    }).join();
    EXPECT_EQ(other, B_TIMED_OUT);

    // Two locks need two unlocks: the first brings the count from 2 to 1 and the looper stays
    // locked.
    looper->Unlock();
    EXPECT_TRUE(looper->IsLocked());
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());
    std::thread([&] {
        other = looper->LockWithTimeout(1000000);
        looper->Unlock();
    }).join();
    EXPECT_EQ(other, B_OK);
    looper->Lock();
    looper->Quit();
}

// Shared by the test's thread and the helper, hence the atomics. It has to outlive the helper,
// which works through a pointer to it.
struct LockAttempt {
    BLooper* looper;
    std::atomic<pid_t> thread{0};
    std::atomic<bool> started{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> locked{false};
};

int32 TryToLock(void* data) {
    auto* attempt = static_cast<LockAttempt*>(data);
    // Stored before started is set, since StartLockAttempt uses the id as soon as it sees started.
    attempt->thread = test_threads::KernelId();
    attempt->started = true;
    attempt->locked = attempt->looper->Lock();
    attempt->returned = true;
    // After a failed Lock the looper may already be deleted, so it must not be touched again.
    if (attempt->locked)
        attempt->looper->Unlock();
    return B_OK;
}

// The caller must hold the lock beforehand, or the helper would get it at once and not be found
// waiting.
thread_id StartLockAttempt(LockAttempt& attempt) {
    const thread_id thread = spawn_thread(TryToLock, "locker", B_NORMAL_PRIORITY, &attempt);
    resume_thread(thread);
    while (!attempt.started)
        snooze(1000);
    EXPECT_TRUE(test_threads::WaitUntilAsleep(attempt.thread)) << "the attempt waits for the lock";
    return thread;
}

TEST(LooperLockTest, FailsForWaitersOnceTheLooperQuits) {
    Record record;
    auto* looper = new RecordingLooper(record);
    looper->Run();
    ASSERT_TRUE(looper->Lock());
    LockAttempt attempt{looper};
    const thread_id thread = StartLockAttempt(attempt);
    EXPECT_FALSE(attempt.returned);
    looper->Quit();
    ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
    EXPECT_FALSE(attempt.locked);
    EXPECT_TRUE(record.deleted);
}

TEST(LooperLockTest, ThreadKilledWhileWaitingNeverGetsTheLock) {
    Record record;
    auto* looper = new RecordingLooper(record);
    ASSERT_TRUE(looper->Lock());
    LockAttempt attempt{looper};
    const thread_id thread = StartLockAttempt(attempt);

    // Timed because the test still holds the lock: ending the thread must not depend on the lock
    // being released.
    const bigtime_t start = system_time();
    ASSERT_EQ(kill_thread(thread), B_OK);
    EXPECT_LT(system_time() - start, 1000000);
    EXPECT_FALSE(attempt.returned);
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));

    // A second waiter queued behind the killed one still gets the lock.
    LockAttempt next{looper};
    const thread_id nextThread = StartLockAttempt(next);
    looper->Unlock();
    ASSERT_EQ(wait_for_thread(nextThread, nullptr), B_OK);
    EXPECT_TRUE(next.locked);
    EXPECT_FALSE(attempt.locked);
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

} // namespace
