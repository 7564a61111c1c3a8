// The sdl backend on a real X server: a window appears with its title, size and the icon
// the program hands the kits, takes a click and keys (Alt+S as "s" with Command), draws, shows
// its image again where another window covered it, and closes from its close box.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "AppDefs.h"
#include "CoverWindow.h"
#include "GuiSupport.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "OS.h"
#include "View.h"
#include "Window.h"
#include "WindowDriver.h"
#include "WindowIcon.h"
#include "app/DefaultIcon.h"

namespace {

// The umlauts make the search by title check that non-ASCII titles reach the X server intact.
constexpr const char* kTitle = "Server smoke ÄÖ";

// Clicks and keys share events, but only keys add to keyModifiers, so the two indexes differ by
// the clicks that came before.
struct Recorded {
    std::vector<std::string> events;
    std::vector<uint32> keyModifiers;
};

// The hooks run in the window's own thread while the test runs in another, so recorded is read
// through RecordedBy.
class SmokeView : public BView {
public:
    explicit SmokeView(BRect frame) : BView(frame, "smoke", B_FOLLOW_ALL, B_WILL_DRAW) {
        SetViewColor(255, 255, 255);
    }
    void Draw(BRect) override {
        SetHighColor(200, 30, 40);
        FillRect(BRect(10, 10, 109, 59));
        SetHighColor(0, 0, 0);
        DrawString("Lookup", BPoint(10, 90));
    }
    void MouseDown(BPoint where) override {
        // The click count is no argument of the hook, so it comes from the message being
        // dispatched; a message without it would be recorded as "clicks 0".
        int32 clicks = Window()->CurrentMessage()->GetInt32("clicks", 0);
        recorded.events.push_back("down " + std::to_string(static_cast<int>(where.x)) + "," +
                                  std::to_string(static_cast<int>(where.y)) + " clicks " +
                                  std::to_string(clicks));
        // Keys go to the focus view, so the test has to click before it types.
        MakeFocus();
    }
    void KeyDown(const char* bytes, int32 numBytes) override {
        recorded.events.push_back("key " + std::string(bytes, numBytes));
        recorded.keyModifiers.push_back(
            static_cast<uint32>(Window()->CurrentMessage()->GetInt32("modifiers", 0)));
    }
    Recorded recorded;
};

// Tells the test through the flag that closing was asked for, and agrees to it. The flag stays the
// caller's and must outlive the window.
class SmokeWindow : public BWindow {
public:
    explicit SmokeWindow(std::atomic<bool>* quit)
        : BWindow(BRect(100, 100, 399, 249), kTitle, B_TITLED_WINDOW, 0), fQuit(quit) {}
    bool QuitRequested() override {
        *fQuit = true;
        return true;
    }

private:
    std::atomic<bool>* fQuit;
};

// The X server outlives the display server's connection to it (see GuiSupport.h).
gui::Xvfb& SharedXvfb() {
    static gui::Xvfb xvfb;
    return xvfb;
}

// Polls every 10 ms, at most 500 times, so it gives up after about five seconds; the last call
// decides the result.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); i++)
        snooze(10000);
    return done();
}

// Copies under the window's lock, so no hook can change the vectors meanwhile. The window must
// still exist, so this is not for use after it was told to close.
Recorded RecordedBy(BWindow* window, SmokeView* view) {
    window->Lock();
    Recorded recorded = view->recorded;
    window->Unlock();
    return recorded;
}

} // namespace

TEST(SdlSmokeTest, AWindowShowsTakesInputDrawsAndCloses) {
    gui::Xvfb& xvfb = SharedXvfb();
    ASSERT_TRUE(xvfb.Start());
    ASSERT_TRUE(gui::RequireTool("xdotool", "xdotool"));
    // Set before the first window is made, so that the program connects to the test's own X
    // server.
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    unsetenv("VERBARIUM_DISPLAY");
    const std::string& display = xvfb.Display();

    const std::vector<uint8> icon = DefaultIconRGBA();
    set_application_icon(icon.data(), kDefaultIconSize, kDefaultIconSize);
    std::atomic<bool> quit{false};
    // Never deleted here: a BWindow deletes itself when it quits.
    auto* window = new SmokeWindow(&quit);
    auto* view = new SmokeView(window->Bounds());
    window->AddChild(view);
    window->Show();

    unsigned long id = gui::WaitForWindow(display, kTitle);
    ASSERT_NE(id, 0u) << "no window titled " << kTitle;
    gui::Geometry geometry;
    ASSERT_TRUE(gui::GetWindowGeometry(display, id, &geometry));
    // The frame's edges give 399 - 100 = 299 and 249 - 100 = 149, the differences and not the
    // inclusive pixel counts.
    EXPECT_EQ(geometry.width, 299);
    EXPECT_EQ(geometry.height, 149);
    EXPECT_EQ(WindowIconSize(display, id), std::make_pair(32L, 32L)) << "the program's icon";

    std::string window_id = std::to_string(id);
    gui::Run({"xdotool", "mousemove", "--window", window_id, "50", "40", "click", "1"}, display);
    ASSERT_TRUE(WaitFor([&] { return !RecordedBy(window, view).events.empty(); }));
    EXPECT_EQ(RecordedBy(window, view).events.front(), "down 50,40 clicks 1");

    // Typed keys go to the window with the X focus, so xdotool waits until this one has it.
    gui::Run({"xdotool", "windowfocus", "--sync", window_id}, display);
    gui::Run({"xdotool", "key", "a", "alt+s", "Return"}, display);
    // One click and three keys make four events.
    ASSERT_TRUE(WaitFor([&] { return RecordedBy(window, view).events.size() >= 4; }));
    Recorded recorded = RecordedBy(window, view);
    EXPECT_EQ(recorded.events[1], "key a");
    EXPECT_EQ(recorded.events[2], "key s");
    // Index 1 is the second key, Alt+S, which is events[2] because the click comes first there.
    EXPECT_NE(recorded.keyModifiers[1] & B_COMMAND_KEY, 0u);
    EXPECT_EQ(recorded.events[3], "key \n");

    std::string screenshot = std::string(VERBARIUM_BINARY_DIR) + "/artifacts/server_smoke.png";
    EXPECT_TRUE(gui::Screenshot(display, screenshot));

    const WindowDriver driver(display, id);
    // The view's fill colour: 200, 30, 40 is c8, 1e, 28 in hexadecimal.
    const uint32_t red = 0xc81e28;
    // (50, 30) lies inside the filled rectangle, which spans 10 to 109 and 10 to 59. Seeing red
    // first proves that it was drawn before the cover hides it.
    EXPECT_EQ(driver.WaitForPixel(50, 30, red, 5000), red);
    ASSERT_TRUE(CoverForAMoment(display, id));
    EXPECT_EQ(driver.WaitForPixel(50, 30, red, 5000), red) << "not repainted once uncovered";

    ASSERT_TRUE(gui::CloseWindow(display, id));
    EXPECT_TRUE(WaitFor([&] { return quit.load(); }));
    // The flag is set before the window goes, so its disappearance is waited for separately.
    EXPECT_TRUE(WaitFor([&] { return gui::WaitForWindow(display, kTitle, 0) == 0; }));
}
