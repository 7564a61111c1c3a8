/*
 * Exercises a whole application object inside the test process: its message loop, the signal
 * handling and identity it sets up, and the way it puts a quit request to its windows. Each test
 * builds its own BApplication on the stack, which makes be_app point at it. The test windows
 * register and unregister through that pointer, so the application has to exist before a window is
 * made and until the window is deleted.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <thread>

#include "AppDefs.h"
#include "Application.h"
#include "RecordingLooper.h"

namespace {

constexpr const char* kSignature = "application/x-vnd.test-app";

// A window stand-in: registered with the application while it exists.
class TestWindow : public RecordingLooper {
public:
    TestWindow(Record& record, bool agree) : RecordingLooper(record, "window") {
        agreeToQuit = agree;
        be_app->RegisterWindow(this);
    }
    // Runs before the base destructor sets record.deleted, so once a test sees deleted, the window
    // has already left the application's list.
    ~TestWindow() override { be_app->UnregisterWindow(this); }
};

TEST(ApplicationTest, RunHandlesAQuitRequestPostedBeforeIt) {
    BApplication app(kSignature);
    EXPECT_EQ(be_app, &app);
    EXPECT_STREQ(app.Signature(), kSignature);
    ASSERT_EQ(app.PostMessage(B_QUIT_REQUESTED), B_OK);
    app.Run();
    EXPECT_NE(app.PostMessage(B_QUIT_REQUESTED), B_OK) << "the application has quit";
}

TEST(ApplicationTest, RunReturnsAfterAQuitRequestFromAnotherThread) {
    BApplication app(kSignature);
    std::thread poster([&] {
        // The 20 ms normally let Run reach its wait on an empty queue before the request arrives.
        snooze(20000);
        app.PostMessage(B_QUIT_REQUESTED);
    });
    app.Run();
    poster.join();
}

TEST(ApplicationTest, IgnoresBrokenPipesAndKnowsItself) {
    status_t error = B_ERROR;
    BApplication app(kSignature, &error);
    EXPECT_EQ(error, B_OK);
    struct sigaction action;
    sigaction(SIGPIPE, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_IGN);

    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_EQ(info.team, getpid());
    EXPECT_EQ(info.thread, find_thread(nullptr));
    EXPECT_STREQ(info.signature, kSignature);
    char executable[PATH_MAX] = {};
    // readlink adds no terminating null; the zeroed buffer and the byte held back provide it.
    ASSERT_GT(readlink("/proc/self/exe", executable, sizeof(executable) - 1), 0);
    EXPECT_EQ(info.ref.path, executable);
}

TEST(ApplicationTest, QuitRequestedAsksEveryWindow) {
    BApplication app(kSignature);
    Record agreeing;
    Record refusing;
    auto* willing = new TestWindow(agreeing, true);
    auto* unwilling = new TestWindow(refusing, false);
    willing->Run();
    unwilling->Run();
    EXPECT_EQ(app.CountWindows(), 2);

    // Called directly on the test's thread. The willing window goes, the other stays, and one
    // refusal makes the whole answer false.
    EXPECT_FALSE(app.QuitRequested());
    EXPECT_TRUE(agreeing.deleted);
    EXPECT_FALSE(refusing.deleted);
    EXPECT_EQ(app.CountWindows(), 1);
    EXPECT_EQ(unwilling->LockingThread(), -1) << "a refusing window is unlocked again";

    unwilling->Lock();
    unwilling->agreeToQuit = true;
    unwilling->Unlock();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_TRUE(refusing.deleted);
    EXPECT_EQ(app.CountWindows(), 0);
}

} // namespace
