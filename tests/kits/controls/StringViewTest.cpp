// A string view shows its text whole: a text too wide ends in "...", and a view that reaches
// beyond its window's edge (a one-line status strip) keeps capitals and descenders in the rows
// that show, at any scale.
#include <gtest/gtest.h>

#include "ControlLook.h"
#include "Font.h"
#include "StringView.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

TEST(StringViewTest, FittedLabelEndsInDotsWithoutCuttingACharacterOrKeepingABlank) {
    BView view(BRect(0, 0, 10, 10), "measure", B_FOLLOW_NONE, 0);
    const char* label = "WordNet offline Wörterbuch";
    const float whole = view.StringWidth(label);
    EXPECT_EQ(BPrivate::FittedLabel(&view, label, whole), label);
    for (float width = whole - 1; width > 0; width -= 3) {
        const BString fitted = BPrivate::FittedLabel(&view, label, width);
        if (fitted.Length() == 0)
            continue;
        SCOPED_TRACE(fitted.String());
        EXPECT_LE(view.StringWidth(fitted.String()), width);
        ASSERT_GE(fitted.Length(), 3);
        EXPECT_EQ(BString(fitted.String() + fitted.Length() - 3), "...");
        const BString kept(fitted.String(), fitted.Length() - 3);
        EXPECT_EQ(BString(label).FindFirst(kept), 0) << "a start of the label";
        if (kept.Length() > 0) {
            const uint8 last = static_cast<uint8>(kept.ByteAt(kept.Length() - 1));
            EXPECT_NE(last, ' ');
            // "ö" is two bytes: a cut between them would leave its lead byte at the end.
            EXPECT_NE(last & 0xC0, 0xC0);
        }
    }
}

// Rows of the image between top and bottom (pixels) with a dark pixel in columns 0 to 100.
std::vector<int32> InkRows(const Image& image, int32 top, int32 bottom) {
    std::vector<int32> rows;
    for (int32 y = top; y <= bottom && y < image.height; y++) {
        for (int32 x = 0; x < 100 * image.width / 200; x++) {
            const uint32 pixel = image.pixels[y * image.width + x];
            if (((pixel >> 16) & 0xff) < 128) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST(StringViewTest, AStripReachingBelowTheWindowShowsCapitalsAndDescendersWhole) {
    UseHeadless();
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        // 30 rows: the strip's view starts at row 20 and reaches 3 rows below the window, so
        // 10 rows of it show, as in the main window's status strip.
        TestWindow* window = new TestWindow(BRect(0, 0, 199, 30));
        BFont font(be_plain_font);
        font.SetSize(10);
        auto* free = new BStringView(BRect(0, 0, 199, 15), "free", "Wg");
        auto* strip = new BStringView(BRect(0, 20, 199, 32), "strip", "Wg");
        free->SetFont(&font);
        strip->SetFont(&font);
        window->AddChild(free);
        window->AddChild(strip);
        const uint32 token = ShowAndWait(window);
        const Image image = LastImage(token);
        const std::vector<int32> whole = InkRows(image, 0, static_cast<int32>(16 * scale) - 1);
        const std::vector<int32> shown =
            InkRows(image, static_cast<int32>(20 * scale), image.height - 1);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(shown.size(), whole.size()) << "rows of ink in the strip and in the open";
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(shown.front(), static_cast<int32>(20 * scale) - 1);
        Close(window);
    }
    SetScale(1);
}

TEST(StringViewTest, ATextTooWideForTheViewEndsInDots) {
    UseHeadless();
    TestWindow* window = new TestWindow(BRect(0, 0, 99, 29));
    auto* view =
        new BStringView(BRect(0, 0, 59, 15), "narrow", "Search for 'house' at WordNet offline");
    window->AddChild(view);
    const uint32 token = ShowAndWait(window);
    const Image image = LastImage(token);
    // Nothing drawn in the last columns of the view: the text stops before its edge.
    for (int32 y = 0; y < 16; y++) {
        for (int32 x = 58; x < 60; x++)
            EXPECT_EQ(image.pixels[y * image.width + x], 0xffd8d8d8u) << x << "," << y;
    }
    Close(window);
}

} // namespace
