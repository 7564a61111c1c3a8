// The status bar's values and texts, and the bar drawn in proportion.
#include <gtest/gtest.h>

#include "StatusBar.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

// The bar is never added to a window here: its values and texts work without one.
TEST(StatusBarTest, UpdateAddsWithinTheMaximumAndKeepsTextsNotGiven) {
    BStatusBar bar(BRect(5, 5, 195, 95), "", "", "1.5K");
    EXPECT_EQ(bar.MaxValue(), 100);
    bar.SetMaxValue(1536);
    // Update adds to the value: 384 is a quarter of 1536, and the second 384 makes 768.
    bar.Update(384, "25%");
    EXPECT_EQ(bar.CurrentValue(), 384);
    EXPECT_STREQ(bar.Text(), "25%");
    EXPECT_STREQ(bar.TrailingLabel(), "1.5K");
    // A null text means "leave it", so "25%" stays while the trailing text changes.
    bar.Update(384, nullptr, "of 2");
    EXPECT_EQ(bar.CurrentValue(), 768);
    EXPECT_STREQ(bar.Text(), "25%");
    EXPECT_STREQ(bar.TrailingText(), "of 2");
    // 768 + 5000 stops at the maximum, 1536, and taking 9000 from that stops at 0.
    bar.Update(5000);
    EXPECT_EQ(bar.CurrentValue(), 1536);
    bar.Update(-9000);
    EXPECT_EQ(bar.CurrentValue(), 0);

    // Gives Reset something to clear: the value is 100, the text "x", and the trailing text still
    // "of 2".
    bar.Update(100, "x");
    bar.Reset("Label", "Trailing");
    EXPECT_EQ(bar.CurrentValue(), 0);
    EXPECT_STREQ(bar.Text(), "");
    EXPECT_STREQ(bar.TrailingText(), "");
    EXPECT_STREQ(bar.Label(), "Label");
    EXPECT_STREQ(bar.TrailingLabel(), "Trailing");
}

TEST(StatusBarTest, TheBarIsFilledInProportion) {
    UseHeadless();
    TestWindow* window = new TestWindow(BRect(100, 100, 299, 199));
    BStatusBar* bar = new BStatusBar(BRect(5, 5, 195, 95), "", "", "");
    bar->SetMaxValue(400);
    // 100 of 400 fills a quarter of the 190 pixels, to about x 52, so the probes at x 25 and x 105
    // fall on either side of the end.
    bar->Update(100);
    window->AddChild(bar);
    uint32 token = ShowAndWait(window);
    window->Lock();
    const rgb_color fill = bar->BarColor();
    window->Unlock();
    // The bar spans x 5 to 195 a little below the text line; the first quarter is filled.
    const int32 y = 5 + 30;
    EXPECT_EQ(PixelAt(token, 5 + 20, y), fill);
    EXPECT_NE(PixelAt(token, 5 + 100, y), fill);
    Close(window);
}

} // namespace
