// The scroll view around a text view: its geometry, and the vertical bar and the text view
// scrolling together (the range following the text, arrows, paging, the thumb, the wheel, a
// held arrow repeating).
#include <gtest/gtest.h>

#include <string>

#include "OS.h"

#include "ScrollBar.h"
#include "ScrollView.h"
#include "TestWindow.h"
#include "TextView.h"

using namespace BPrivate::Headless;

namespace {

TEST(ScrollViewGeometry, WrapsItsTargetWithTheBorderAndTheBar) {
    struct Case {
        border_style border;
        float size;
    };
    for (Case c : {Case{B_FANCY_BORDER, 2}, Case{B_PLAIN_BORDER, 1}, Case{B_NO_BORDER, 0}}) {
        BView* target = new BView(BRect(10, 20, 109, 69), "target", B_FOLLOW_ALL_SIDES, 0);
        BScrollView scroller("scroller", target, B_FOLLOW_ALL_SIDES, 0, false, true, c.border);
        const float s = c.size;
        EXPECT_EQ(scroller.Frame(), BRect(10 - s, 20 - s, 109 + s + B_V_SCROLL_BAR_WIDTH, 69 + s));
        EXPECT_EQ(target->Parent(), &scroller);
        EXPECT_EQ(target->Frame(), BRect(s, s, s + 99, s + 49));
        ASSERT_NE(scroller.ScrollBar(B_VERTICAL), nullptr);
        EXPECT_EQ(scroller.ScrollBar(B_VERTICAL)->Frame(),
                  BRect(s + 100, s, s + 99 + B_V_SCROLL_BAR_WIDTH, s + 49));
        EXPECT_EQ(scroller.ScrollBar(B_HORIZONTAL), nullptr);
    }
}

class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 399, 299));
        text = new BTextView(BRect(10, 10, 209, 109), "text", BRect(2, 2, 197, 0),
                             B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        text->MakeEditable(false);
        scroller = new BScrollView("scroller", text, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true);
        bar = scroller->ScrollBar(B_VERTICAL);
        window->AddChild(scroller);
        token = ShowAndWait(window);

        std::string lines;
        for (int i = 0; i < 100; i++)
            lines += "line " + std::to_string(i) + "\n";
        window->Lock();
        text->SetText(lines.c_str());
        window->Unlock();
        Settle(window);
    }
    void TearDown() override { Close(window); }

    // The bar's value, checked to be where the text is scrolled to.
    float Value() {
        Settle(window);
        window->Lock();
        float value = bar->Value();
        EXPECT_EQ(text->Bounds().top, value);
        window->Unlock();
        return value;
    }

    // A point of the bar, y along it, in window coordinates: the scroll view is at (8, 8) and
    // the bar at (202, 2) in it.
    BPoint OnBar(float y) { return BPoint(8 + 202 + 7, 8 + 2 + y); }

    TestWindow* window;
    BTextView* text;
    BScrollView* scroller;
    BScrollBar* bar;
    uint32 token;
};

TEST_F(ScrollViewTest, TheRangeFollowsTheText) {
    window->Lock();
    text->ScrollToOffset(text->TextLength());
    window->Unlock();
    Value();
    window->Lock();
    float min, max;
    bar->GetRange(&min, &max);
    // The text and a margin as wide as the text rectangle's top, below and above.
    const float height = text->TextHeight(0, text->CountLines() - 1) + 4;
    EXPECT_FLOAT_EQ(max, height - 100);
    EXPECT_NEAR(bar->Proportion(), 100 / height, 0.001);
    float lineHeight;
    BPoint last = text->PointAt(text->TextLength(), &lineHeight);
    EXPECT_FLOAT_EQ(text->Bounds().bottom + 1, last.y + lineHeight) << "the last line in sight";

    text->SetText("short");
    window->Unlock();
    Settle(window);
    window->Lock();
    bar->GetRange(&min, &max);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(bar->Value(), 0);
    window->Unlock();
}

TEST_F(ScrollViewTest, ArrowsPagesThumbAndWheelScrollTheText) {
    // At the top the thumb starts just below the up arrow, 14 pixels down.
    MouseDown(token, OnBar(18));
    MouseMove(token, OnBar(38));
    MouseUp(token, OnBar(38));
    EXPECT_GT(Value(), 0) << "dragging the thumb down";

    window->Lock();
    bar->SetValue(0);
    float small, big;
    bar->GetSteps(&small, &big);
    EXPECT_FLOAT_EQ(small, text->LineHeight(0));
    window->Unlock();

    Click(token, OnBar(99 - 5));
    EXPECT_FLOAT_EQ(Value(), small) << "the down arrow";
    Click(token, OnBar(5));
    EXPECT_FLOAT_EQ(Value(), 0) << "the up arrow";
    Click(token, OnBar(80));
    EXPECT_FLOAT_EQ(Value(), big) << "the track below the thumb";
    MouseWheel(token, 1);
    EXPECT_FLOAT_EQ(Value(), big + 3 * small);
}

TEST_F(ScrollViewTest, AHeldArrowRepeatsWhileThePointerStaysOnIt) {
    window->Lock();
    float small, big;
    bar->GetSteps(&small, &big);
    window->Unlock();
    const BPoint downArrow = OnBar(99 - 5);
    MouseDown(token, downArrow);
    const bigtime_t deadline = system_time() + 3000000;
    while (Value() < 3 * small && system_time() < deadline)
        snooze(10000);
    EXPECT_GE(Value(), 3 * small) << "the held arrow did not repeat";

    // Held off the arrow it pauses; released it stops, also with the pointer back on it.
    MouseMove(token, OnBar(50));
    const float paused = Value();
    snooze(150000);
    EXPECT_FLOAT_EQ(Value(), paused) << "held off the arrow";
    MouseUp(token, OnBar(50));
    MouseMove(token, downArrow);
    const float released = Value();
    snooze(150000);
    EXPECT_FLOAT_EQ(Value(), released) << "released";
}

} // namespace
