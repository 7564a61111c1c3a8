// A string view shows its text whole: a text too wide ends in "...", and a view that reaches
// beyond its window's edge (a one-line status strip) keeps capitals and descenders in the rows
// that show, at any scale.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ControlLook.h"
#include "Font.h"
#include "StringView.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

// The fitted label is the longest start of label that fits with "..." after it: the start
// kept, without a blank at the cut or half a character, and with one more character it would
// no longer fit.
void ExpectFitted(const BView& view, const std::string& label, float width) {
    const BString fitted = BPrivate::FittedLabel(&view, label.c_str(), width);
    if (fitted.Length() == 0) {
        EXPECT_GT(view.StringWidth("..."), width);
        return;
    }
    EXPECT_LE(view.StringWidth(fitted.String()), width);
    ASSERT_GE(fitted.Length(), 3);
    EXPECT_EQ(BString(fitted.String() + fitted.Length() - 3), "...");
    const std::string kept(fitted.String(), size_t(fitted.Length() - 3));
    ASSERT_EQ(label.compare(0, kept.size(), kept), 0) << "a start of the label";
    if (!kept.empty()) {
        const uint8 last = static_cast<uint8>(kept.back());
        EXPECT_NE(last, ' ');
        // "ö" is two bytes: a cut between them would leave its lead byte at the end.
        EXPECT_NE(last & 0xC0, 0xC0);
    }
    // The next cut: past the blanks and the next whole character.
    size_t next = kept.size();
    while (next < label.size() && label[next] == ' ')
        next++;
    do
        next++;
    while (next < label.size() && (static_cast<uint8>(label[next]) & 0xC0) == 0x80);
    if (next < label.size()) {
        EXPECT_GT(view.StringWidth((label.substr(0, next) + "...").c_str()), width);
    }
}

// A text that grows, shrinks, changes or stays keeps what it was set to, whether the new text
// starts with the old one or not.
TEST(StringViewTest, TextIsWhatItWasSetTo) {
    BStringView view(BRect(0, 0, 99, 14), "status", "Receiving");
    for (const char* text : std::initializer_list<const char*>{
             "Receiving .", "Receiving . .", "Receiving . .", "Receiving", "Rec", "", "", "Done",
             "Receiving .", nullptr, "x"}) {
        view.SetText(text);
        EXPECT_STREQ(view.Text(), text != nullptr ? text : "");
    }
}

TEST(StringViewTest, FittedLabelIsTheLongestStartThatFitsWithDots) {
    BView view(BRect(0, 0, 10, 10), "measure", B_FOLLOW_NONE, 0);
    const std::string label = "WordNet offline Wörterbuch";
    const float whole = view.StringWidth(label.c_str());
    EXPECT_EQ(BPrivate::FittedLabel(&view, label.c_str(), whole), label.c_str());
    for (float width = whole - 1; width > 0; width -= 3) {
        SCOPED_TRACE(width);
        ExpectFitted(view, label, width);
    }
}

// The receiving progress of a large reply: thousands of " ." after the text.
TEST(StringViewTest, FittedLabelOfAVeryLongText) {
    BView view(BRect(0, 0, 10, 10), "measure", B_FOLLOW_NONE, 0);
    std::string progress = "Receiving response";
    for (int chunk = 0; chunk < 8000; chunk++)
        progress += " .";
    for (float width : {380.0f, 40.0f, 1.0f}) {
        SCOPED_TRACE(width);
        ExpectFitted(view, progress, width);
    }
    EXPECT_EQ(BPrivate::FittedLabel(&view, progress.c_str(), 1e9f), progress.c_str());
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
