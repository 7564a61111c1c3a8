// The text view's bytes, style runs and selection, without a window.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TextView.h"

namespace {

// Drives text views by direct calls and compares what they report with fixed expectations or with
// a second view styled another way. Style checks go through RunsOf, which turns the view's run
// array into plain Style values that can be compared and printed; the remaining checks read the
// selection and the bytes. The colours here are shared by the calls that set styles and the runs
// expected back.
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlue = {0, 0, 255, 0};

// One style run reduced to where it starts, whether it is bold, and its colour. Font size is not
// kept, so runs that differ only in size can be told apart here only by their offsets.
struct Style {
    int32 offset;
    bool bold;
    rgb_color color;
    bool operator==(const Style& other) const = default;
};

// Lets a failed comparison print readable runs. The casts make the channels print as numbers, not
// characters; alpha is left out, so colours differing only there print alike.
std::ostream& operator<<(std::ostream& out, const Style& run) {
    return out << "{" << run.offset << (run.bold ? " bold " : " plain ") << int(run.color.red)
               << "," << int(run.color.green) << "," << int(run.color.blue) << "}";
}

// Offsets in the result count from start, not from the beginning of the text. The array belongs to
// the caller, so its runs are copied out before it is freed.
std::vector<Style> RunsOf(const BTextView& view, int32 start, int32 end) {
    text_run_array* array = view.RunArray(start, end);
    std::vector<Style> runs;
    for (int32 i = 0; i < array->count; i++) {
        const text_run& run = array->runs[i];
        runs.push_back({run.offset, (run.font.Face() & B_BOLD_FACE) != 0, run.color});
    }
    BTextView::FreeRunArray(array);
    return runs;
}

class TextViewStyleTest : public testing::Test {
protected:
    // Each test gets a fresh view, which is not stylable until the test makes it so.
    BTextView view{BRect(0, 0, 199, 99), "text", BRect(2, 2, 197, 97), B_FOLLOW_NONE};
};

TEST_F(TextViewStyleTest, OverlappingStylesGiveSeparateRuns) {
    view.SetStylable(true);
    view.SetText("0123456789");
    view.SetFontAndColor(2, 6, be_bold_font);
    // Only the size is taken from the plain font, so 4 to 6 stays bold while all of 4 to 8 turns
    // red.
    view.SetFontAndColor(4, 8, be_plain_font, B_FONT_SIZE, &kRed);
    EXPECT_EQ(RunsOf(view, 0, 10), (std::vector<Style>{{0, false, kBlack},
                                                       {2, true, kBlack},
                                                       {4, true, kRed},
                                                       {6, false, kRed},
                                                       {8, false, kBlack}}));
    // A reader of part of the text gets offsets relative to its start.
    EXPECT_EQ(RunsOf(view, 5, 7), (std::vector<Style>{{0, true, kRed}, {1, false, kRed}}));

    // Restyling everything plain merges the runs again; a null colour leaves colours alone.
    view.SetFontAndColor(0, 10, be_plain_font);
    // With the weight equal everywhere, the edges at 2 and 6 vanish; those at 4 and 8 stay because
    // the colour still changes there.
    EXPECT_EQ(RunsOf(view, 0, 10),
              (std::vector<Style>{{0, false, kBlack}, {4, false, kRed}, {8, false, kBlack}}));

    BFont font;
    rgb_color color;
    view.GetFontAndColor(5, &font, &color);
    EXPECT_EQ(color, kRed);
    EXPECT_EQ(font, *be_plain_font);
}

// Styling many ranges at once gives the runs that styling them one after the other gives,
// whatever runs the text had: ranges at the ends, touching, over run edges, a font attribute
// alone or a colour alone.
TEST(TextViewStyles, ManyRangesAtOnceAsOneAfterTheOther) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(21);
    for (int round = 0; round < 150; round++) {
        BTextView together(BRect(0, 0, 199, 99), "together", BRect(2, 2, 197, 97), B_FOLLOW_NONE);
        BTextView apart(BRect(0, 0, 199, 99), "apart", BRect(2, 2, 197, 97), B_FOLLOW_NONE);
        const std::string text(size_t(1 + random() % 30), 'x');
        for (BTextView* view : {&together, &apart}) {
            view->SetStylable(true);
            view->SetText(text.c_str());
        }
        // The runs the text had before.
        for (int run = 0; run < 3; run++) {
            const int32 start = int32(random() % text.size());
            // The range may be empty or run past the end of the text.
            const int32 end = start + int32(random() % 6);
            for (BTextView* view : {&together, &apart})
                view->SetFontAndColor(start, end, be_bold_font, B_FONT_ALL, &kRed);
        }
        std::vector<std::pair<int32, int32>> ranges;
        // Ranges come out ordered and never overlap: each starts 0 to 4 after the previous end,
        // and a gap of 0 makes them touch. The last may end beyond the text, and a very short text
        // may get no range at all.
        for (int32 at = int32(random() % 4); at < int32(text.size()); at += int32(random() % 5)) {
            const int32 end = at + 1 + int32(random() % 4);
            ranges.push_back({at, end});
            at = end;
        }
        const bool sizeOnly = random() % 2 != 0;
        BFont font(be_plain_font);
        font.SetSize(15);
        // With the size alone, bold runs must stay bold; with all attributes they become plain.
        const uint32 mode = sizeOnly ? B_FONT_SIZE : B_FONT_ALL;
        const rgb_color* color = random() % 3 == 0 ? &kBlue : nullptr;
        together.SetFontAndColor(ranges, &font, mode, color);
        for (auto [start, end] : ranges)
            apart.SetFontAndColor(start, end, &font, mode, color);
        const int32 length = int32(text.size());
        ASSERT_EQ(RunsOf(together, 0, length), RunsOf(apart, 0, length)) << "round " << round;
        // RunsOf sees only boldness and colour, so the whole font, size included, is compared at
        // each offset.
        for (int32 at = 0; at < length; at++) {
            BFont one, other;
            together.GetFontAndColor(at, &one);
            apart.GetFontAndColor(at, &other);
            ASSERT_EQ(one, other) << "round " << round << " offset " << at;
        }
    }
}

TEST_F(TextViewStyleTest, EditsKeepRunsInStep) {
    view.SetStylable(true);
    view.SetText("aaaabbbb");
    view.SetFontAndColor(4, 8, be_bold_font, B_FONT_ALL, &kBlue);
    // Offset 6 is inside the bold run, which grows to cover 4 to 10.
    view.Insert(6, "XY", 2);
    EXPECT_EQ(RunsOf(view, 0, 10), (std::vector<Style>{{0, false, kBlack}, {4, true, kBlue}}))
        << "inserted text takes the style before it";
    // Takes two bytes from each run, so the bold one now starts at 2.
    view.Delete(2, 6);
    EXPECT_EQ(view.Text(), std::string("aaXYbb"));
    EXPECT_EQ(RunsOf(view, 0, 6), (std::vector<Style>{{0, false, kBlack}, {2, true, kBlue}}));

    text_run_array* runs = BTextView::AllocRunArray(2);
    // These offsets count from the start of the inserted text.
    runs->runs[0] = {0, *be_plain_font, kRed};
    runs->runs[1] = {1, *be_bold_font, kBlack};
    view.Insert(0, "12", 2, runs);
    BTextView::FreeRunArray(runs);
    EXPECT_EQ(RunsOf(view, 0, 8),
              (std::vector<Style>{
                  {0, false, kRed}, {1, true, kBlack}, {2, false, kBlack}, {4, true, kBlue}}));
}

TEST_F(TextViewStyleTest, AViewThatIsNotStylableKeepsOneStyle) {
    view.SetText("0123456789");
    // Without separate styles, a range of 2 to 6 still restyles the whole text.
    view.SetFontAndColor(2, 6, be_bold_font, B_FONT_ALL, &kRed);
    EXPECT_EQ(RunsOf(view, 0, 10), (std::vector<Style>{{0, true, kRed}}));
    text_run_array* runs = BTextView::AllocRunArray(1);
    runs->runs[0] = {0, *be_plain_font, kBlack};
    // The plain black run passed along is ignored, and the new bytes take the view's one style.
    view.Insert(3, "xy", 2, runs);
    BTextView::FreeRunArray(runs);
    EXPECT_EQ(RunsOf(view, 0, 12), (std::vector<Style>{{0, true, kRed}}));
}

TEST_F(TextViewStyleTest, TextSetAgainTakesTheFirstStyle) {
    view.SetStylable(true);
    view.SetText("abcdef");
    view.SetFontAndColor(0, 2, be_bold_font);
    view.SetText("xyz");
    EXPECT_EQ(RunsOf(view, 0, 3), (std::vector<Style>{{0, true, kBlack}}));
    // The source points into the view's own text, so it must survive being replaced by itself.
    view.SetText(view.Text() + 1);
    EXPECT_EQ(std::string(view.Text()), "yz") << "a text of its own";
    view.SetText("");
    // An empty range in an empty text still sets the style that the next typed text takes.
    view.SetFontAndColor(0, 0, be_plain_font, B_FONT_ALL, &kRed);
    view.Insert("typed");
    EXPECT_EQ(RunsOf(view, 0, 5), (std::vector<Style>{{0, false, kRed}}));
}

TEST_F(TextViewStyleTest, SelectionIsClampedOrderedAndFollowsEdits) {
    view.SetText("0123456789");
    struct Case {
        int32 start, end, expectedStart, expectedEnd;
    };
    for (Case c :
         {Case{3, 7, 3, 7}, Case{-5, 100, 0, 10}, Case{7, 3, 3, 7}, Case{12, 12, 10, 10}}) {
        view.Select(c.start, c.end);
        // No case expects -1, so a value left unset fails.
        int32 start = -1, end = -1;
        view.GetSelection(&start, &end);
        EXPECT_EQ(start, c.expectedStart) << c.start << "," << c.end;
        EXPECT_EQ(end, c.expectedEnd) << c.start << "," << c.end;
    }

    view.Select(3, 7);
    // Two bytes inserted before the selection shift both ends by two.
    view.Insert(1, "ab", 2);
    int32 start, end;
    view.GetSelection(&start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 9);
    // The start, 5, lies inside the deleted range and falls back to 4; the end, 9, moves back by
    // the three deleted bytes to 6.
    view.Delete(4, 7);
    view.GetSelection(&start, &end);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 6);
    view.SetText("new");
    view.GetSelection(&start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(TextViewStyleTest, BytesOutsideTheTextAreZero) {
    const char bytes[] = "ab\0\xff";
    // The length is given because the text holds a zero byte, where a C string would end.
    view.SetText(bytes, 4);
    EXPECT_EQ(view.TextLength(), 4);
    EXPECT_EQ(view.ByteAt(0), 'a');
    EXPECT_EQ(view.ByteAt(2), '\0');
    EXPECT_EQ(view.ByteAt(3), '\xff');
    for (int32 offset : {-1, -100, 4, 5, 1000})
        EXPECT_EQ(view.ByteAt(offset), 0) << offset;

    char buffer[8];
    // Only three bytes remain from offset 1, so the request for 100 must be cut short to fit the
    // buffer.
    view.GetText(1, 100, buffer);
    EXPECT_EQ(std::string(buffer, 3), std::string("b\0\xff", 3));
    // A negative start counts as 0 and the length stays 2. The earlier call left a nonzero byte at
    // index 2, so reading "ab" back also shows that a terminator is written.
    view.GetText(-3, 2, buffer);
    EXPECT_EQ(std::string(buffer), "ab");
}

} // namespace
