/*
 * Takes spawned threads through their life: suspended after spawn_thread, started by resume_thread
 * or wait_for_thread, and afterwards known by their exit status alone. Three cases run
 * RecordStart, which writes to a Start on the test's stack, so they wait for the thread before
 * they return. The others cover ids, bad arguments and snooze.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "OS.h"

namespace {

struct Start {
    std::atomic<bool> ran{false};
    // Not atomic: the thread writes it before it sets ran, and the test reads it only after
    // wait_for_thread.
    thread_id seenId = 0;
};

int32 RecordStart(void* data) {
    auto* start = static_cast<Start*>(data);
    start->seenId = find_thread(nullptr);
    start->ran = true;
    return 42;
}

TEST(ThreadTest, SpawnedThreadWaitsForResumeAndReturnsItsStatus) {
    Start start;
    // The name is expected back as its first B_OS_NAME_LENGTH - 1 characters, which leaves one
    // place for the ending zero.
    const std::string longName(40, 'n');
    const thread_id thread = spawn_thread(RecordStart, longName.c_str(), 7, &start);
    ASSERT_GT(thread, 0);

    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.thread, thread);
    EXPECT_EQ(std::string(info.name), longName.substr(0, B_OS_NAME_LENGTH - 1));
    EXPECT_EQ(info.priority, 7);
    // Gives a thread that started too early 20 ms to show itself by setting ran.
    snooze(20000);
    EXPECT_FALSE(start.ran) << "a spawned thread runs only once resumed";

    ASSERT_EQ(resume_thread(thread), B_OK);
    status_t exitValue = 0;
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, 42);
    EXPECT_TRUE(start.ran);
    EXPECT_EQ(start.seenId, thread);

    EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
    EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
    // The exit status stays available after the end.
    exitValue = 0;
    // exitValue was set back to 0, so the 42 has to come from this second wait.
    EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, 42);
}

TEST(ThreadTest, WaitingForASuspendedThreadStartsIt) {
    Start start;
    const thread_id thread = spawn_thread(RecordStart, "suspended", B_NORMAL_PRIORITY, &start);
    status_t exitValue = 0;
    // There is no resume_thread before it: the wait has to start the thread itself, or it would
    // never end.
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, 42);
}

TEST(ThreadTest, EveryThreadHasAPositiveIdOfItsOwn) {
    const thread_id mainId = find_thread(nullptr);
    EXPECT_GT(mainId, 0);
    EXPECT_EQ(find_thread(nullptr), mainId);

    thread_id otherId = 0;
    std::thread other([&] { otherId = find_thread(nullptr); });
    other.join();
    EXPECT_GT(otherId, 0);
    EXPECT_NE(otherId, mainId);

    thread_info info;
    ASSERT_EQ(get_thread_info(mainId, &info), B_OK);
    EXPECT_EQ(info.team, getpid());
    // A thread that spawn_thread did not make cannot be killed or waited for.
    EXPECT_EQ(kill_thread(mainId), B_NOT_ALLOWED);
    EXPECT_EQ(wait_for_thread(mainId, nullptr), B_BAD_THREAD_ID);
}

TEST(ThreadTest, UnknownIdsAndBadArgumentsFail) {
    EXPECT_LT(spawn_thread(nullptr, "none", B_NORMAL_PRIORITY, nullptr), 0);
    EXPECT_EQ(kill_thread(-5), B_BAD_THREAD_ID);
    EXPECT_EQ(kill_thread(0x7ffffff0), B_BAD_THREAD_ID);
    EXPECT_EQ(resume_thread(0x7ffffff0), B_BAD_THREAD_ID);
    thread_info info;
    EXPECT_EQ(get_thread_info(0x7ffffff0, &info), B_BAD_THREAD_ID);
}

TEST(ThreadTest, FindsAndRenamesLiveThreadsByName) {
    Start start;
    const thread_id thread = spawn_thread(RecordStart, "finder", B_NORMAL_PRIORITY, &start);
    EXPECT_EQ(find_thread("finder"), thread);
    ASSERT_EQ(rename_thread(thread, "renamed"), B_OK);
    EXPECT_EQ(find_thread("renamed"), thread);
    EXPECT_EQ(find_thread("finder"), B_NAME_NOT_FOUND);
    // The thread was still suspended; the wait runs it to its end, and its name can no longer be
    // found.
    wait_for_thread(thread, nullptr);
    EXPECT_EQ(find_thread("renamed"), B_NAME_NOT_FOUND);
}

TEST(ThreadTest, SnoozeSleepsAtLeastTheTimeAsked) {
    const bigtime_t start = system_time();
    EXPECT_EQ(snooze(30000), B_OK);
    EXPECT_GE(system_time() - start, 30000);
    // A negative time counts as already over and is no error.
    EXPECT_EQ(snooze(-1), B_OK);
}

} // namespace
