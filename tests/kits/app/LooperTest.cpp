/*
 * Runs loopers on their own threads and checks how the loop behaves: messages are copied and
 * handled in order under the lock, the lock is free between them, and quitting deletes the looper.
 * The looper writes what it handles to a Record on the test's stack, and the test waits on that
 * Record and not on the looper, which may be gone by then. Quit is called with the lock held,
 * either taken by the test or held by the loop during a dispatch.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AppDefs.h"
#include "OS.h"
#include "RecordingLooper.h"

namespace {

constexpr uint32 kTest = 'test';

TEST(LooperTest, HandlesCopiesOfPostedMessagesInOrder) {
    Record record;
    auto* looper = new RecordingLooper(record, "ordered looper");
    const thread_id thread = looper->Run();
    ASSERT_GT(thread, 0);
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_STREQ(info.name, "ordered looper");
    EXPECT_EQ(looper->Thread(), thread);
    EXPECT_LT(looper->Run(), 0) << "a looper runs once";

    // One message object, changed after each post: the looper must have taken copies.
    BMessage message(kTest);
    for (int32 i = 0; i < 100; i++) {
        // Adds the field on the first pass and replaces it afterwards, so each posted copy carries
        // a single index.
        message.ReplaceInt32("index", i);
        ASSERT_EQ(looper->PostMessage(&message), B_OK);
    }
    ASSERT_EQ(looper->PostMessage('bare'), B_OK);
    ASSERT_TRUE(record.WaitFor([&] { return record.codes.size() == 101; }));

    std::vector<int32> expected;
    for (int32 i = 0; i < 100; i++)
        expected.push_back(i);
    // 'bare' is posted without an index field, and RecordingLooper records -1 for that.
    expected.push_back(-1);
    EXPECT_EQ(record.indices, expected);
    EXPECT_EQ(record.codes.back(), static_cast<uint32>('bare'));
    EXPECT_FALSE(record.unlockedDispatch);
    EXPECT_FALSE(record.wrongCurrentMessage);

    // Getting the lock means the last dispatch is over, so no message is current any more.
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(looper->CurrentMessage(), nullptr);
    looper->Quit();
    EXPECT_TRUE(record.deleted);
}

TEST(LooperTest, QueueEmptiedRunsLockedOnceTheQueueIsDrained) {
    Record record;
    auto* looper = new RecordingLooper(record);
    looper->Run();
    // Posted while locked, the three messages are all queued before the loop handles one.
    ASSERT_TRUE(looper->Lock());
    for (int32 i = 0; i < 3; i++)
        looper->PostMessage(kTest);
    looper->Unlock();
    ASSERT_TRUE(record.WaitFor([&] { return record.queueEmptied > 0; }));
    EXPECT_EQ(record.codes.size(), 3u);
    // One call for the three messages together, not one after each.
    EXPECT_EQ(record.queueEmptied, 1);
    EXPECT_FALSE(record.unlockedDispatch);
    looper->Lock();
    looper->Quit();
}

TEST(LooperTest, OtherThreadsGetTheLockBetweenMessages) {
    Record record;
    auto* looper = new RecordingLooper(record);
    // Handling all 200 messages takes at least 400 ms. If Lock had to wait until the queue was
    // drained, the count below would be 200.
    looper->onMessage = [](BMessage*) { snooze(2000); };
    for (int32 i = 0; i < 200; i++)
        looper->PostMessage(kTest);
    looper->Run();
    ASSERT_TRUE(record.WaitFor([&] { return !record.codes.empty(); }));
    ASSERT_TRUE(looper->Lock());
    EXPECT_LT(record.Count(), 200u) << "the lock was not free between messages";
    looper->Quit();
    EXPECT_TRUE(record.deleted);
}

TEST(LooperTest, QuitFromItsOwnThreadEndsTheLoopAndDeletesTheLooper) {
    Record record;
    auto* looper = new RecordingLooper(record);
    status_t postAfterQuit = B_OK;
    // The hook runs on the looper's own thread in the middle of a dispatch, which makes this a
    // quit from inside the loop.
    looper->onMessage = [&](BMessage* message) {
        if (message->what != 'quit')
            return;
        looper->Quit();
        // Quit returns to the hook, so the looper is not deleted yet, but it must already refuse
        // new messages.
        postAfterQuit = looper->PostMessage(kTest);
    };
    looper->PostMessage('quit');
    looper->PostMessage(kTest); // left in the queue: deleted with the looper
    const thread_id thread = looper->Run();
    ASSERT_TRUE(record.WaitFor([&] { return record.deleted; }));
    EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
    EXPECT_EQ(record.codes, std::vector<uint32>{'quit'});
    EXPECT_NE(postAfterQuit, B_OK);
}

TEST(LooperTest, QuitFromAnotherThreadWaitsForTheLoopToEnd) {
    Record record;
    auto* looper = new RecordingLooper(record);
    const thread_id thread = looper->Run();
    looper->PostMessage(kTest);
    ASSERT_TRUE(record.WaitFor([&] { return record.codes.size() == 1; }));
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    EXPECT_TRUE(record.deleted);
    thread_info info;
    // Quit has waited for the looper's thread, so its id is no longer known.
    EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);

    // A looper that never ran is deleted at once.
    Record idle;
    auto* unstarted = new RecordingLooper(idle);
    unstarted->Lock();
    unstarted->Quit();
    EXPECT_TRUE(idle.deleted);
}

TEST(LooperTest, QuitRequestQuitsOnlyWhenTheLooperAgrees) {
    Record record;
    auto* looper = new RecordingLooper(record);
    looper->agreeToQuit = false;
    looper->Run();
    looper->PostMessage(B_QUIT_REQUESTED);
    // A marker queued behind the request: once it is recorded, the refused request has been dealt
    // with and its effects can be checked.
    looper->PostMessage(kTest);
    ASSERT_TRUE(record.WaitFor([&] { return record.codes.size() == 1; }));
    EXPECT_EQ(record.quitRequests, 1);
    EXPECT_FALSE(record.deleted);

    // The looper's thread reads the flag in QuitRequested, so it is changed under the lock.
    looper->Lock();
    looper->agreeToQuit = true;
    looper->Unlock();
    looper->PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(record.WaitFor([&] { return record.deleted; }));
    EXPECT_EQ(record.quitRequests, 2);
    // The request itself never reaches MessageReceived.
    EXPECT_EQ(record.codes, std::vector<uint32>{kTest});
}

TEST(LooperTest, MessagesGoToTheHandlerTheyWerePostedFor) {
    struct Counter : BHandler {
        int32 received = 0;
        void MessageReceived(BMessage*) override { received++; }
    };
    Record record;
    auto* looper = new RecordingLooper(record);
    Counter handler;
    Counter stranger;
    looper->AddHandler(&handler);
    EXPECT_EQ(handler.Looper(), looper);
    // The looper counts as one of its own handlers, so adding one makes two.
    EXPECT_EQ(looper->CountHandlers(), 2);
    // stranger was never added to this looper, so it is not a valid target here.
    EXPECT_EQ(looper->PostMessage(kTest, &stranger), B_MISMATCHED_VALUES);
    ASSERT_EQ(looper->PostMessage(kTest, &handler), B_OK);
    ASSERT_EQ(looper->PostMessage(kTest, &handler), B_OK);
    // Removing a handler drops what was queued for it.
    looper->RemoveHandler(&handler);
    looper->AddHandler(&handler);
    looper->PostMessage(kTest, &handler);
    // Last in the queue and meant for the looper itself, so its arrival shows that the handler's
    // messages have been dealt with.
    looper->PostMessage('done');
    looper->Run();
    ASSERT_TRUE(record.WaitFor([&] { return record.codes.size() == 1; }));
    looper->Lock();
    // Three messages were posted for the handler; the first two were dropped when it was removed.
    EXPECT_EQ(handler.received, 1);
    // The handler lives on the stack, so it is detached before Quit deletes the looper.
    looper->RemoveHandler(&handler);
    looper->Quit();
    EXPECT_EQ(handler.Looper(), nullptr);
}

} // namespace
