// BAlert on the headless display: Go blocks only its caller and returns the pressed button,
// keys press buttons, and the buttons stand as their width and spacing say.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Alert.h"
#include "Application.h"
#include "Button.h"
#include "CaseName.h"
#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "OS.h"

using namespace BPrivate::Headless;

namespace {

// In microseconds, as system_time() counts: 3 seconds.
constexpr bigtime_t kTimeout = 3000000;

// Counts the pings it handles: a window that keeps working while an alert is up.
class PingWindow : public BWindow {
public:
    PingWindow() : BWindow(BRect(10, 10, 109, 109), "Ping", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override {
        if (message->what == 'ping')
            pings++;
        else
            BWindow::MessageReceived(message);
    }
    // Atomic because the window's own thread counts while the test's thread reads.
    std::atomic<int> pings{0};
};

// The middle of a button of the alert showing under this token, in window coordinates.
BPoint ButtonPoint(BAlert* alert, int32 index) {
    // The alert runs in a thread of its own, so its views are read under its lock. The point is a
    // copy and stays good after unlocking.
    EXPECT_TRUE(alert->Lock());
    const BButton* button = alert->ButtonAt(index);
    const BPoint middle = button->ConvertToWindow(
        BPoint(button->Bounds().Width() / 2, button->Bounds().Height() / 2));
    alert->Unlock();
    return middle;
}

// Made with new because the alert disposes of itself when Go ends; the caller must not delete it.
// Go's results count from the left: 0 is Cancel, 1 More info, 2 Upgrade.
BAlert* ThreeButtons(const char* title) {
    return new BAlert(title, "Upgrade to the new version?", "Cancel", "More info…", "Upgrade!",
                      B_WIDTH_AS_USUAL, B_INFO_ALERT);
}

// Whether the window with the title goes within the timeout.
bool Disappears(const char* title) {
    const bigtime_t deadline = system_time() + kTimeout;
    while (FindWindow(title) != 0) {
        if (system_time() >= deadline)
            return false;
        snooze(2000);
    }
    return true;
}

// Runs Go in a thread of its own and keeps the result.
class GoThread {
public:
    // The title is copied while the alert still exists; once Go returns, the pointer may no longer
    // be used, and Join needs the title.
    explicit GoThread(BAlert* alert)
        : fTitle(alert->Title()), fThread([this, alert] { fResult = alert->Go(); }) {}
    // The result, once the alert has gone too, so that the next test does not find it.
    int32 Join() {
        // Joining first makes fResult safe to read. Call Join once, before this object goes:
        // destroying a std::thread that was not joined ends the program.
        fThread.join();
        EXPECT_TRUE(Disappears(fTitle.String())) << "the alert disposes of itself";
        return fResult;
    }

private:
    BString fTitle;
    // Neither a button's index nor the -1 Go gives for an alert without buttons.
    int32 fResult = -2;
    // Declared last, so that fTitle and fResult are set up before the thread starts and writes its
    // result.
    std::thread fThread;
};

class AlertTest : public testing::Test {
protected:
    void SetUp() override { BPrivate::UseHeadlessDisplay(); }
};

} // namespace

TEST_F(AlertTest, GoFromAWorkerReturnsTheClickedButtonWhileOtherWindowsWork) {
    auto* other = new PingWindow();
    other->Show();
    BAlert* alert = ThreeButtons("Upgrade available");
    GoThread go(alert);
    const uint32 token = FindWindow("Upgrade available", kTimeout);
    ASSERT_NE(token, 0u);
    EXPECT_TRUE(WaitForUpdate(token));

    // Go is still waiting in its thread here; if it held up other windows too, the count would not
    // reach 3.
    for (int i = 0; i < 3; i++)
        other->PostMessage('ping');
    EXPECT_TRUE(WaitForUpdate(other->ServerToken()));
    EXPECT_EQ(other->pings, 3);

    // The button's place has to be read before the click, which ends the alert.
    Click(token, ButtonPoint(alert, 1));
    EXPECT_EQ(go.Join(), 1);
    ASSERT_TRUE(other->Lock());
    // Quit needs the lock and deletes the window, so there is no unlock or delete after it.
    other->Quit();
}

struct KeyCase {
    const char* key;
    int32 index;
};

class AlertKeys : public AlertTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(AlertKeys, PressTheirButtons) {
    BAlert* alert = ThreeButtons("Keys");
    // Only Escape is assigned. Return presses the default button, the last of the three, hence
    // index 2 in the cases.
    alert->SetShortcut(0, B_ESCAPE);
    GoThread go(alert);
    const uint32 token = FindWindow("Keys", kTimeout);
    ASSERT_NE(token, 0u);
    TypeKey(token, GetParam().key);
    EXPECT_EQ(go.Join(), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlertKeys, testing::Values(KeyCase{"\x1b", 0}, KeyCase{"\n", 2}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the raw key cannot stand in one.
                             return test_names::Join({test_names::Part(info.param.key), "Button",
                                                      test_names::Part(info.param.index)});
                         });

TEST_F(AlertTest, GoWorksFromTheMainThreadBeforeTheApplicationRuns) {
    BApplication application("application/x-vnd.test-alert");
    auto* alert = new BAlert("Problem", "There was a problem opening the preference file", "Damn!",
                             nullptr, nullptr, B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_STOP_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    // Go blocks the main thread, so the key has to come from another one. It starts before Go and
    // waits in FindWindow until the alert shows.
    std::thread user([] {
        const uint32 token = FindWindow("Problem", kTimeout);
        EXPECT_TRUE(WaitForUpdate(token));
        TypeKey(token, "\x1b");
    });
    EXPECT_EQ(alert->Go(), 0);
    user.join();
}

TEST_F(AlertTest, AKilledWaiterTakesTheAlertAlong) {
    BAlert* alert = ThreeButtons("Killed");
    // A kernel kit thread, since std::thread offers no way to kill it. spawn_thread leaves it
    // suspended until resume_thread.
    const thread_id waiter =
        spawn_thread([](void* data) -> int32 { return static_cast<BAlert*>(data)->Go(); }, "waiter",
                     B_NORMAL_PRIORITY, alert);
    ASSERT_GT(waiter, 0);
    resume_thread(waiter);
    const uint32 token = FindWindow("Killed", kTimeout);
    ASSERT_NE(token, 0u);
    EXPECT_EQ(kill_thread(waiter), B_OK);
    // The killed Go never returns a result, so the window's going is what can be checked.
    EXPECT_TRUE(Disappears("Killed"));
}

TEST_F(AlertTest, ButtonsStandLeftToRightAsWidthAndSpacingSay) {
    auto frames = [](BAlert* alert) {
        std::vector<BRect> result;
        for (int32 index = 0; index < alert->CountButtons(); index++)
            result.push_back(alert->ButtonAt(index)->Frame());
        return result;
    };
    // These four can live on the stack because Go, which would dispose of them, is never called on
    // them.
    BAlert usual("usual", "text", "A", "Longer label here", nullptr, B_WIDTH_AS_USUAL);
    BAlert widest("widest", "text", "A", "Longer label here", "B", B_WIDTH_FROM_WIDEST);
    BAlert label("label", "text", "A", "Longer label here", nullptr, B_WIDTH_FROM_LABEL);
    BAlert offset("offset", "text", "Cancel", "More", "OK", B_WIDTH_AS_USUAL, B_OFFSET_SPACING);

    std::vector<BRect> b = frames(&usual);
    // A BRect's Width() is right minus left, one less than the pixels covered: a button 75 pixels
    // wide has Width() 74.
    EXPECT_GE(b[0].Width() + 1, 75);
    EXPECT_GT(b[1].Width(), b[0].Width());
    EXPECT_LT(b[0].right, b[1].left);
    // Bounds start at 0, so Width() is also the last column: in an alert of Width() 300 the button
    // ends at 289.
    EXPECT_EQ(b[1].right, usual.Bounds().Width() - 11) << "the rightmost at the right margin";

    b = frames(&widest);
    EXPECT_EQ(b[0].Width(), b[1].Width());
    EXPECT_EQ(b[2].Width(), b[1].Width());

    b = frames(&label);
    // Sized by its label alone, the short "A" falls below the 75 pixels it keeps with the usual
    // width.
    EXPECT_LT(b[0].Width() + 1, 75);

    b = frames(&offset);
    // Offset spacing sets the first button apart: with 10 between the last two, the first gap must
    // be over 20.
    EXPECT_GT(b[1].left - b[0].right, 2 * (b[2].left - b[1].right));
    EXPECT_EQ(offset.ButtonAt(2), offset.DefaultButton());
    EXPECT_STREQ(offset.Title(), "offset");

    // With no button to press, Go has to return by itself. It disposes of the alert, hence the
    // new.
    EXPECT_EQ((new BAlert("none", "nothing to press", nullptr))->Go(), -1);
}

TEST_F(AlertTest, InfoAndStopAlertsDrawTheirIcon) {
    auto iconPixel = [](alert_type type, const char* title) {
        auto* alert = new BAlert(title, "text", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, type);
        GoThread go(alert);
        const uint32 token = FindWindow(title, kTimeout);
        EXPECT_TRUE(WaitForUpdate(token));
        // The middle of the icon's left half, away from its mark.
        const rgb_color pixel = PixelAt(token, 26, 26);
        // The pixel is read before this key, since Return closes the alert and its window.
        TypeKey(token, "\n");
        EXPECT_EQ(go.Join(), 0);
        return pixel;
    };
    const rgb_color info = iconPixel(B_INFO_ALERT, "info");
    const rgb_color stop = iconPixel(B_STOP_ALERT, "stop");
    const rgb_color empty = iconPixel(B_EMPTY_ALERT, "empty");
    // The margin of 100 tests the hue without fixing the shade: with red at 60, blue must be at
    // least 161.
    EXPECT_GT(info.blue, info.red + 100);
    EXPECT_GT(stop.red, stop.blue + 100);
    // Without an icon the same point shows the bare panel, so the two colours above come from the
    // icons.
    EXPECT_EQ(empty, ui_panel_background());
}
