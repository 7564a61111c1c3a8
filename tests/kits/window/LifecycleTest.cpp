// A window's life: showing and hiding, the close box, Quit from its own thread and from
// another, the lock of a window that goes away, the pulse, and the display's services.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AppDefs.h"
#include "OS.h"
#include "TestWindow.h"
#include "ThreadState.h"

using namespace BPrivate::Headless;

namespace {

// Reports its own deletion through a flag owned by the test. After Quit the window pointer
// dangles, so the flag is what a test can still read. The flag must outlive the window.
class TrackedWindow : public TestWindow {
public:
    explicit TrackedWindow(std::atomic<bool>* deleted) : TestWindow(), fDeleted(deleted) {}
    ~TrackedWindow() override { *fDeleted = true; }

private:
    std::atomic<bool>* fDeleted;
};

// The count is atomic because Pulse runs in the window's thread while the test polls the count
// without taking the window's lock.
class PulsedView : public BView {
public:
    PulsedView() : BView(BRect(0, 0, 10, 10), "pulsed", B_FOLLOW_NONE, B_PULSE_NEEDED) {}
    void Pulse() override { pulses++; }
    std::atomic<int> pulses{0};
};

// Polls up to 500 times with 2 ms between tries, so it gives up after roughly one second. The last
// call to done() catches a condition that came true during the final snooze.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); i++)
        snooze(2000);
    return done();
}

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { UseHeadless(); }
};

} // namespace

// Hides are counted: after two Hides, one Show still leaves the window hidden, and only the second
// Show brings it back.
TEST_F(LifecycleTest, ShowAndHideNest) {
    auto* window = new TestWindow();
    uint32 token = ShowAndWait(window);
    EXPECT_TRUE(IsWindowVisible(token));
    window->Hide();
    window->Hide();
    window->Show();
    Settle(window);
    EXPECT_FALSE(IsWindowVisible(token));
    EXPECT_TRUE(window->IsHidden());
    window->Show();
    Settle(window);
    EXPECT_TRUE(IsWindowVisible(token));
    Close(window);
}

TEST_F(LifecycleTest, TheCloseBoxAsksQuitRequested) {
    std::atomic<bool> deleted{false};
    auto* window = new TrackedWindow(&deleted);
    uint32 token = ShowAndWait(window);
    // The window's thread reads allowQuit in QuitRequested, so it is changed with the window
    // locked.
    window->Lock();
    window->allowQuit = false;
    window->Unlock();
    PressCloseBox(token);
    Settle(window);
    window->Lock();
    EXPECT_EQ(window->quitRequests, 1);
    window->allowQuit = true;
    window->Unlock();
    EXPECT_FALSE(deleted);

    PressCloseBox(token);
    EXPECT_TRUE(WaitFor([&] { return deleted.load(); }));
    EXPECT_EQ(FindWindow("Test"), 0u);
}

TEST_F(LifecycleTest, QuitFromAnotherThreadClosesAndDeletesTheWindow) {
    std::atomic<bool> deleted{false};
    auto* window = new TrackedWindow(&deleted);
    uint32 token = ShowAndWait(window);
    // Quit needs the lock held by the calling thread. The flag is checked right after the join
    // with no polling, so Quit must not return to another thread before the window is deleted.
    std::thread([window] {
        ASSERT_TRUE(window->Lock());
        window->Quit();
    }).join();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(WindowTitle(token), BString());
}

TEST_F(LifecycleTest, LockFailsForAWindowBeingDestroyed) {
    auto* window = new TestWindow();
    ShowAndWait(window);
    ASSERT_TRUE(window->Lock());
    // Starts at -1 so that a Lock that failed (0) differs from a result that was never stored.
    std::atomic<int> result{-1};
    std::atomic<pid_t> waiting{0};
    std::thread waiter([&] {
        waiting = test_threads::KernelId();
        result = window->Lock() ? 1 : 0;
    });
    // The waiter must already be asleep inside Lock when Quit runs; calling Lock any later would
    // use a deleted window. It publishes its thread id just before locking, and the test then
    // waits for that thread to sleep.
    while (waiting == 0)
        snooze(1000);
    EXPECT_TRUE(test_threads::WaitUntilAsleep(waiting)) << "the waiter waits for the lock";
    window->Quit();
    waiter.join();
    EXPECT_EQ(result, 0);
}

TEST_F(LifecycleTest, ViewsThatNeedThePulseGetItWhileTheWindowIsShown) {
    auto* window = new TestWindow();
    auto* view = new PulsedView();
    window->AddChild(view);
    // The rate is in microseconds: at 10 ms a pulse, three pulses take about 30 ms, well within
    // WaitFor's limit.
    window->SetPulseRate(10000);
    ShowAndWait(window);
    EXPECT_TRUE(WaitFor([&] { return view->pulses >= 3; }));
    Close(window);
}

TEST_F(LifecycleTest, ModifiersAndTheBellComeFromTheDisplay) {
    SetModifiers(B_CONTROL_KEY | B_SHIFT_KEY);
    EXPECT_EQ(modifiers(), static_cast<uint32>(B_CONTROL_KEY | B_SHIFT_KEY));
    SetModifiers(0);
    int32 beeps = BeepCount();
    beep();
    EXPECT_EQ(BeepCount(), beeps + 1);
}
