// The kit gallery on a real X server, driven with real input (xdotool): each control reports
// what it got on the gallery's standard output, one line per action, in order. Every test
// ends by closing the window as a window manager's close box does; the program must then end
// with status 0 and nothing printed that the test did not expect.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GalleryLayout.h"
#include "GalleryMenus.h"
#include "GalleryProcess.h"
#include "GuiSupport.h"
#include "HandCursorView.h"
#include "MenuBar.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "XProbe.h"
#include "ui/HandCursor.h"

namespace {

using gallery::Centre;
using gallery_test::CursorImage;

// Every wait here ends as soon as what it waits for has come (a line, a menu, the end of the
// gallery), so a deadline that a busy machine meets costs a passing test nothing.
constexpr int kWaitMs = gui::kWindowDeadlineMs;

// One X server for the test executable (under ctest, one per test).
gui::Xvfb& SharedXvfb() {
    static gui::Xvfb xvfb;
    return xvfb;
}

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string Path(const char* artefact) {
    return std::string(VERBARIUM_BINARY_DIR) + "/artifacts/" + artefact;
}

BMenuItem* ItemLabelled(const BMenu* menu, const char* label) {
    for (int32 index = 0; index < menu->CountItems(); index++) {
        if (BString(menu->ItemAt(index)->Label()) == label)
            return menu->ItemAt(index);
    }
    return nullptr;
}

// Where an item of a menu that opens below title (in window coordinates) will be.
BPoint ItemBelow(BRect title, const BMenuItem* item) {
    return BPoint(title.left, title.bottom + 1) + Centre(item->Frame());
}

// The hand as the gallery's cursor data draws it: black and white where the mask is set,
// transparent elsewhere.
CursorImage HandImage() {
    CursorImage hand{16, 16, kHandCursor[3], kHandCursor[2], {}};
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            const int byte = row * 2 + column / 8;
            const int bit = 0x80 >> (column % 8);
            const bool black = (kHandCursor[4 + byte] & bit) != 0;
            const bool opaque = (kHandCursor[36 + byte] & bit) != 0;
            hand.pixels.push_back(!opaque ? 0 : black ? 0xff000000 : 0xffffffff);
        }
    }
    return hand;
}

bool SameImage(const CursorImage& a, const CursorImage& b) {
    return a.width == b.width && a.height == b.height && a.hotX == b.hotX && a.hotY == b.hotY &&
           a.pixels == b.pixels;
}

class KitGalleryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gui::RequireTool("xdotool", "xdotool"));
        if (SharedXvfb().Display().empty()) {
            ASSERT_TRUE(SharedXvfb().Start());
        }
        display = SharedXvfb().Display();
        ASSERT_TRUE(gallery.Start(VERBARIUM_BINARY_DIR "/kit-gallery", display));
        window = gui::WaitForWindow(display, gallery::kWindowTitle);
        ASSERT_NE(window, 0u) << "no window titled " << gallery::kWindowTitle;
        gui::Geometry geometry;
        ASSERT_TRUE(gui::GetWindowGeometry(display, window, &geometry));
        origin = BPoint(geometry.x, geometry.y);
    }

    void TearDown() override {
        if (window == 0)
            return;
        ASSERT_TRUE(gui::CloseWindow(display, window));
        int status = -1;
        EXPECT_TRUE(gallery.WaitForExit(kWaitMs, &status)) << "the gallery did not end";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(gallery.RestOfOutput(kWaitMs), "");
    }

    void Expect(const std::string& line) { EXPECT_EQ(gallery.NextLine(kWaitMs), line); }

    BPoint OnScreen(BPoint inWindow) const { return origin + inWindow; }

    void MoveTo(BPoint inWindow) {
        const BPoint at = OnScreen(inWindow);
        gui::Run({"xdotool", "mousemove", std::to_string(int(at.x)), std::to_string(int(at.y))},
                 display);
    }
    void Click(BPoint inWindow) {
        MoveTo(inWindow);
        gui::Run({"xdotool", "click", "1"}, display);
    }
    // Keys (xdotool key names, or "type" and a text) to the gallery's window.
    void Keys(std::vector<std::string> keys) {
        gui::Run({"xdotool", "windowfocus", "--sync", std::to_string(window)}, display);
        keys.insert(keys.begin(), "xdotool");
        gui::Run(keys, display);
    }

    // Waits until a window other than the gallery's and those given is uppermost at the point
    // (a menu that opened over it) and gives its id, 0 when none came.
    unsigned long WaitForMenuAt(BPoint inWindow, unsigned long other = 0) {
        const BPoint at = OnScreen(inWindow);
        unsigned long found = 0;
        WaitUntil([&] {
            found = gallery_test::TopWindowAt(display, int(at.x), int(at.y));
            return found != 0 && found != window && found != other;
        });
        return found == window || found == other ? 0 : found;
    }

    std::string display;
    GalleryProcess gallery;
    unsigned long window = 0;
    BPoint origin;
};

TEST_F(KitGalleryTest, ControlsReportWhatTheUserDid) {
    // The disabled button takes no click: the Okay after it is the first to report.
    Click(Centre(gallery::kDisabledFrame));
    Click(Centre(gallery::kOkayFrame));
    Expect("clicked: Okay");

    Click(Centre(gallery::kWordFrame));
    Keys({"type", "hello"});
    Keys({"key", "Return"});
    Expect("text: hello");
    // Tab goes on to the Okay button, which Space presses.
    Keys({"key", "Tab", "space"});
    Expect("clicked: Okay");

    std::unique_ptr<BMenuField> field(gallery::BuildSourceField(gallery::kSourceFrame));
    const BRect bar =
        field->MenuBar()->Frame().OffsetByCopy(field->Frame().left, field->Frame().top);
    const BPoint beta = ItemBelow(bar, ItemLabelled(field->Menu(), "Beta"));
    Click(Centre(bar));
    ASSERT_NE(WaitForMenuAt(beta), 0u) << "the pop-up did not open";
    Click(beta);
    Expect("popup: Beta");

    // Quick clicks on one spot count as a double and a triple click; each still invokes.
    for (int click = 0; click < 3; click++)
        Click(Centre(gallery::kAdvanceFrame));
    Expect("status: 10");
    Expect("status: 20");
    Expect("status: 30");

    Click(gallery::kDownArrowCentre);
    Click(gallery::kDownArrowCentre);
    const std::string first = gallery.NextLine(kWaitMs);
    const std::string second = gallery.NextLine(kWaitMs);
    ASSERT_EQ(first.rfind("scroll: ", 0), 0u) << first;
    const int step = std::stoi(first.substr(8));
    EXPECT_GT(step, 0);
    EXPECT_EQ(second, "scroll: " + std::to_string(2 * step));

    EXPECT_TRUE(gui::Screenshot(display, Path("kit-gallery.png")));
}

TEST_F(KitGalleryTest, MenusChooseSwitchAndTakeShortcuts) {
    std::unique_ptr<BMenuBar> bar(gallery::BuildMenuBar(BRect(0, 0, 100, 18)));
    BMenuItem* galleryTitle = ItemLabelled(bar.get(), "Gallery");
    BMenuItem* sizeTitle = ItemLabelled(bar.get(), "Size");
    const BRect galleryFrame = galleryTitle->Frame();
    BMenu* galleryMenu = galleryTitle->Submenu();

    // A click on the disabled item leaves the menu open for the next one.
    const BPoint first = ItemBelow(galleryFrame, ItemLabelled(galleryMenu, "First"));
    Click(Centre(galleryFrame));
    ASSERT_NE(WaitForMenuAt(first), 0u) << "the Gallery menu did not open";
    Click(ItemBelow(galleryFrame, ItemLabelled(galleryMenu, "Disabled")));
    Click(first);
    Expect("menu: First");

    Keys({"key", "alt+s"});
    Expect("menu: Second");

    // Pointing at another title while a menu is open opens that one instead.
    const BPoint large = ItemBelow(sizeTitle->Frame(), ItemLabelled(sizeTitle->Submenu(), "Large"));
    Click(Centre(galleryFrame));
    const unsigned long galleryOpen = WaitForMenuAt(first);
    ASSERT_NE(galleryOpen, 0u);
    MoveTo(Centre(sizeTitle->Frame()));
    ASSERT_NE(WaitForMenuAt(large, galleryOpen), 0u) << "the Size menu did not open";
    EXPECT_TRUE(gui::Screenshot(display, Path("kit-gallery-menu.png")));
    Click(large);
    // The gallery reports the menu's first marked item: Medium, had radio mode left it marked.
    Expect("size: Large");
}

TEST_F(KitGalleryTest, AlertAnswersWithThePressedButton) {
    Click(Centre(gallery::kAlertFrame));
    const unsigned long alert = gui::WaitForWindow(display, gallery::kAlertTitle);
    ASSERT_NE(alert, 0u) << "no alert";
    gui::Geometry geometry;
    ASSERT_TRUE(gui::GetWindowGeometry(display, alert, &geometry));
    EXPECT_TRUE(gui::Screenshot(display, Path("kit-gallery-alert.png")));
    // The third button is the rightmost: its right and bottom edges stand 10 pixels in from the
    // alert's, and it is at least 75 pixels wide and 20 high.
    const int x = geometry.x + geometry.width - 10 - 37;
    const int y = geometry.y + geometry.height - 10 - 10;
    gui::Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, display);
    Expect("alert: 2");
    EXPECT_TRUE(WaitUntil([&] {
        return gui::WaitForWindow(display, gallery::kAlertTitle, 0) == 0;
    })) << "the alert stayed";
}

TEST_F(KitGalleryTest, HandCursorShowsOverItsView) {
    const CursorImage hand = HandImage();
    CursorImage shown;
    ASSERT_TRUE(gallery_test::ShownCursor(display, &shown)) << "the X server has no XFixes";
    MoveTo(Centre(gallery::kHandFrame));
    EXPECT_TRUE(WaitUntil([&] {
        return gallery_test::ShownCursor(display, &shown) && SameImage(shown, hand);
    })) << "shown: "
        << shown.width << "x" << shown.height << " hot spot " << shown.hotX << "," << shown.hotY;
    MoveTo(Centre(gallery::kOkayFrame));
    EXPECT_TRUE(WaitUntil([&] {
        return gallery_test::ShownCursor(display, &shown) && !SameImage(shown, hand);
    })) << "the hand stayed outside its view";
}

} // namespace
