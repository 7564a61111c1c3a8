// The progress window on the headless display: the size text, the bar and the box.
#include <gtest/gtest.h>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "Message.h"
#include "OS.h"
#include "StatusBar.h"
#include "app/Constants.h"
#include "update/FancyBox.h"
#include "update/ProgressWindow.h"

namespace {

using namespace BPrivate::Headless;

class ProgressWindowTest : public testing::Test {
protected:
    void SetUp() override {
        BPrivate::UseHeadlessDisplay();
        window = new ProgressWindow();
        window->Show();
        token = window->ServerToken();
        // Waits for the first drawing, so that the title and pixels can be read and a later wait
        // is not met by this update.
        ASSERT_TRUE(WaitForUpdate(token));
    }
    void TearDown() override {
        if (window->Lock())
            window->Quit();
    }

    // amount is what has arrived since the last message, not the total so far. The wait makes sure
    // the window has redrawn before the test looks at it.
    void PostProgress(int32 amount) {
        BMessage progress(PROGRESS);
        progress.AddInt32("amount", amount);
        ASSERT_EQ(window->PostMessage(&progress), B_OK);
        ASSERT_TRUE(WaitForUpdate(token));
    }

    ProgressWindow* window = nullptr;
    uint32 token = 0;
};

// A kilobyte is 1024 bytes and one decimal is kept, rounded. 1023999 / 1024 is 999.999, still
// below a thousand, and so it prints as "1000.0K" and not in megabytes.
TEST(ProgressSizeTextTest, KilobytesBelowAThousandElseMegabytes) {
    const struct {
        int64 size;
        const char* text;
    } cases[] = {{1536, "1.5K"},    {1000000, "976.6K"}, {1023999, "1000.0K"},
                 {1048576, "1.0M"}, {2097152, "2.0M"},   {104857600, "100.0M"}};
    for (const auto& c : cases)
        EXPECT_STREQ(ProgressWindow::SizeText(c.size).String(), c.text) << c.size;
}

TEST_F(ProgressWindowTest, IgnoresProgressUntilTheSizeIsKnown) {
    EXPECT_EQ(WindowTitle(token), "Contacting server…");
    PostProgress(500);
    // The window's thread changes its views, so the test holds the window's lock while it reads
    // them.
    ASSERT_TRUE(window->Lock());
    // The bar is made by ShowExpectedSize; until then a progress message has nothing to move and
    // is dropped.
    EXPECT_EQ(window->statusBar, nullptr);
    window->Unlock();
}

TEST_F(ProgressWindowTest, ShowsTheBarAndThePercentage) {
    window->ShowExpectedSize(2000);
    ASSERT_TRUE(WaitForUpdate(token));
    EXPECT_EQ(WindowTitle(token), "Downloading…");
    // 740 and 259 add up to 999. The label shows the expected size, 2000 / 1024 = 1.95, rounded to
    // "2.0K".
    PostProgress(740);
    PostProgress(259);
    ASSERT_TRUE(window->Lock());
    BStatusBar* bar = window->statusBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Frame(), BRect(5, 5, 195, 95));
    EXPECT_STREQ(bar->TrailingLabel(), "2.0K");
    EXPECT_EQ(bar->MaxValue(), 2000);
    EXPECT_EQ(bar->CurrentValue(), 999);
    // 999 of 2000 is 49.95%, truncated.
    EXPECT_STREQ(bar->Text(), "49%");
    window->Unlock();
}

TEST_F(ProgressWindowTest, TheCloseBoxHidesItUntilTheDownloadLetsGo) {
    // Closing hides the window and sets IsClosed but does not destroy it, so a download that still
    // holds the pointer can lock and quit it later. That is why Lock must still succeed below.
    PressCloseBox(token);
    const bigtime_t deadline = system_time() + 5000000;
    while (!window->IsClosed() && system_time() < deadline)
        snooze(5000);
    EXPECT_TRUE(window->IsClosed());
    // Still there for the download, which quits it from its own thread.
    ASSERT_TRUE(window->Lock());
    EXPECT_TRUE(window->IsHidden());
    window->Unlock();
}

TEST_F(ProgressWindowTest, TheBoxFillsTheWindowWithALightTopAndLeftEdge) {
    const BRect bounds = window->Bounds();
    // The right and bottom of a BRect are the last pixels inside it, not one past them.
    const auto right = static_cast<int32>(bounds.right);
    const auto bottom = static_cast<int32>(bounds.bottom);
    const rgb_color white = {255, 255, 255, 255};
    const rgb_color panel = {216, 216, 216, 255};
    EXPECT_EQ(PixelAt(token, 0, 0), white);
    EXPECT_EQ(PixelAt(token, right - 1, 0), white);
    EXPECT_EQ(PixelAt(token, 0, bottom - 1), white);
    // Row 0 and column 0 are white and the pixel at (1, 1) already has the panel color, so the
    // light edge is one pixel wide.
    EXPECT_EQ(PixelAt(token, 1, 1), panel);
    EXPECT_EQ(PixelAt(token, right / 2, bottom / 2), panel);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->box->Bounds(), bounds);
    window->Unlock();
}

} // namespace
