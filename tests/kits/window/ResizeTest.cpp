// Resizing modes: a window resized by 216 pixels, as the main window grows for its results,
// moves and stretches each view as its mode says, and tells the views that asked for it.
#include <gtest/gtest.h>

#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

// One view with its expected frames, each in the coordinates of its parent. A null parent means
// the window itself. A named parent must come earlier in the table, because SetUp looks it up
// among the views already added. The last frame is cumulative: "centre" moves down by half of 216,
// from 50 to 158, and then right by half of 40, from 100 to 120.
struct Placement {
    const char* name;
    BRect frame;
    uint32 mode;
    const char* parent;
    BRect afterGrowth;   // the window 216 taller
    BRect afterWidening; // and then 40 wider
};

// W = 379, H = 117.
const Placement kPlacements[] = {
    {"menu", BRect(0, 0, 379, 18), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, nullptr,
     BRect(0, 0, 379, 18), BRect(0, 0, 419, 18)},
    {"main", BRect(0, 18, 379, 104), B_FOLLOW_ALL_SIDES, nullptr, BRect(0, 18, 379, 320),
     BRect(0, 18, 419, 320)},
    {"query", BRect(10, 10, 369, 76), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, "main",
     BRect(10, 10, 369, 76), BRect(10, 10, 409, 76)},
    {"button", BRect(230, 28, 254, 43), B_FOLLOW_LEFT | B_FOLLOW_TOP, "query",
     BRect(230, 28, 254, 43), BRect(230, 28, 254, 43)},
    {"results", BRect(0, 91, 365, 177), B_FOLLOW_ALL_SIDES, "main", BRect(0, 91, 365, 393),
     BRect(0, 91, 405, 393)},
    {"status", BRect(-3, 105, 382, 120), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, nullptr,
     BRect(-3, 321, 382, 336), BRect(-3, 321, 422, 336)},
    {"line", BRect(4, 2, 380, 14), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, "status",
     BRect(4, 2, 380, 14), BRect(4, 2, 420, 14)},
    {"corner", BRect(300, 90, 370, 110), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, nullptr,
     BRect(300, 306, 370, 326), BRect(340, 306, 410, 326)},
    {"centre", BRect(100, 50, 120, 60), B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, nullptr,
     BRect(100, 158, 120, 168), BRect(120, 158, 140, 168)},
    {"fixed", BRect(5, 60, 25, 70), B_FOLLOW_NONE, nullptr, BRect(5, 60, 25, 70),
     BRect(5, 60, 25, 70)},
};

class ResizeTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        // A frame's width is right minus left, so 614 - 235 = 379 and 444 - 327 = 117, the W and H
        // the table is laid out for.
        window = new TestWindow(BRect(235, 327, 614, 444));
        for (const Placement& placement : kPlacements) {
            // B_FRAME_EVENTS is what makes a view hear of its new size through FrameResized.
            auto* view = new RecordingView(placement.frame, placement.name, placement.mode,
                                           B_WILL_DRAW | B_FRAME_EVENTS);
            if (placement.parent != nullptr)
                window->FindView(placement.parent)->AddChild(view);
            else
                window->AddChild(view);
        }
        token = ShowAndWait(window);
    }
    void TearDown() override { Close(window); }

    // Takes a pointer to member, so one loop can check either column of expected frames. The
    // view's name is added to a failure, since every row shares the same line.
    void ExpectFrames(BRect Placement::*expected) {
        window->Lock();
        for (const Placement& placement : kPlacements) {
            BView* view = window->FindView(placement.name);
            EXPECT_EQ(view->Frame(), placement.*expected) << placement.name;
        }
        window->Unlock();
    }

    TestWindow* window;
    uint32 token;
};

} // namespace

// Resizes once from the program and once from the display's side. "main" follows all sides: its
// bottom goes from 104 to 104 + 216 = 320, then its right edge from 379 to 419, while its left and
// top stay.
TEST_F(ResizeTest, ViewsFollowTheirModesWhenTheWindowGrowsAndWidens) {
    window->Lock();
    window->ResizeBy(0, 216);
    EXPECT_EQ(window->Frame(), BRect(235, 327, 614, 660));
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 379, 333));
    window->Unlock();
    ExpectFrames(&Placement::afterGrowth);

    // The user widens it through the window manager.
    UserResize(token, 419, 333);
    // The user's resize comes in through the display, so the window needs time to handle it.
    // ResizeBy above needed no such wait: the new bounds were read under the same lock.
    Settle(window);
    ExpectFrames(&Placement::afterWidening);
    // The left top corner stays in place; the right edge becomes 614 + 40 = 654.
    EXPECT_EQ(WindowFrame(token), BRect(235, 327, 654, 660));
}

// "main" is 104 - 18 = 86 high, so it hears 302 and then 86 again. "status" only moves with the
// bottom edge and "button" does neither, so both stay silent even though they asked for frame
// events. The lock is held throughout, so the events must be delivered within ResizeBy itself.
TEST_F(ResizeTest, OnlyViewsThatChangedSizeHearOfIt) {
    window->Lock();
    window->ResizeBy(0, 216);
    window->ResizeBy(0, -216);
    auto eventsOf = [&](const char* name) {
        return static_cast<RecordingView*>(window->FindView(name))->events;
    };
    using Events = std::vector<std::string>;
    EXPECT_EQ(eventsOf("main"), (Events{"resized 379,302", "resized 379,86"}));
    EXPECT_EQ(eventsOf("results"), (Events{"resized 365,302", "resized 365,86"}));
    EXPECT_TRUE(eventsOf("status").empty());
    EXPECT_TRUE(eventsOf("button").empty());
    window->Unlock();
}
