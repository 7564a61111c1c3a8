// The text view's layout without a window: wrapping, hit testing, positions, and byte
// offsets that stay aligned over bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PangoText.h"
#include "TextView.h"

namespace {

// A text view whose text starts at (4, 3) and wraps at `width` pixels.
class TextViewLayoutTest : public testing::Test {
protected:
    void MakeView(float width) {
        view = std::make_unique<BTextView>(BRect(0, 0, width + 20, 199), "text",
                                           BRect(4, 3, 4 + width, 100), B_FOLLOW_NONE);
    }

    std::vector<int32> LineStarts() {
        std::vector<int32> starts;
        for (int32 line = 0; line < view->CountLines(); line++)
            starts.push_back(view->OffsetAt(line));
        return starts;
    }

    // Every character boundary's caret point maps back to it.
    void ExpectRoundTrip(const std::vector<int32>& offsets) {
        for (int32 offset : offsets) {
            BPoint point = view->PointAt(offset);
            EXPECT_EQ(view->OffsetAt(point + BPoint(0.5f, 1)), offset) << "offset " << offset;
        }
    }

    std::unique_ptr<BTextView> view;
};

TEST_F(TextViewLayoutTest, WrapsAtTheTextRectangleWidth) {
    // Room for two words and the start of a third, so the third always moves down.
    MakeView(be_plain_font->StringWidth("aaaa bbbb c"));
    view->SetText("aaaa bbbb cccc dddd eeee\nff\n");
    EXPECT_EQ(view->CountLines(), 5);
    EXPECT_EQ(LineStarts(), (std::vector<int32>{0, 10, 20, 25, 28}));
    EXPECT_EQ(view->LineAt(9), 0);
    EXPECT_EQ(view->LineAt(10), 1) << "a wrap point belongs to the line it starts";
    EXPECT_EQ(view->LineAt(24), 2) << "a newline belongs to its own line";
    EXPECT_EQ(view->LineAt(28), 4);

    float lineHeight = view->LineHeight(0);
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(view->PointAt(10), BPoint(4, 3 + lineHeight));
    EXPECT_FLOAT_EQ(view->TextHeight(0, 4), 5 * lineHeight);
    EXPECT_FLOAT_EQ(view->TextRect().bottom, 3 + 5 * lineHeight);
}

TEST_F(TextViewLayoutTest, LinesDoNotWrapWithoutWordWrap) {
    MakeView(30);
    view->SetWordWrap(false);
    view->SetText("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(view->CountLines(), 1);
    view->SetWordWrap(true);
    EXPECT_GT(view->CountLines(), 1);
}

TEST_F(TextViewLayoutTest, OffsetAtFindsTheNearestCaretPosition) {
    MakeView(be_plain_font->StringWidth("aaaa bbbb c"));
    view->SetText("aaaa bbbb cccc dddd");
    const float lineHeight = view->LineHeight(0);
    const float widthOfA = be_plain_font->StringWidth("a");
    const float secondLine = 3 + lineHeight * 1.5f;

    EXPECT_EQ(view->OffsetAt(BPoint(50, 0)), 0) << "above the first line";
    EXPECT_EQ(view->OffsetAt(BPoint(-20, 5)), 0);
    EXPECT_EQ(view->OffsetAt(BPoint(4 + widthOfA * 0.25f, 5)), 0) << "left half of a";
    EXPECT_EQ(view->OffsetAt(BPoint(4 + widthOfA * 0.75f, 5)), 1) << "right half of a";
    EXPECT_EQ(view->OffsetAt(BPoint(500, 5)), 9) << "right of a wrapped line stays on it";
    EXPECT_EQ(view->OffsetAt(BPoint(0, secondLine)), 10) << "start of the wrapped line";
    EXPECT_EQ(view->OffsetAt(BPoint(500, secondLine)), 19) << "end of the text";
    EXPECT_EQ(view->OffsetAt(BPoint(0, 1000)), 19) << "below the last line";
    ExpectRoundTrip({0, 1, 4, 5, 9, 10, 13, 15, 18});
}

TEST_F(TextViewLayoutTest, InvalidBytesKeepOffsetsAligned) {
    MakeView(300);
    // a, a stray continuation byte, b, é (two bytes), an invalid lead byte, c, a cut
    // sequence at the end.
    const char bytes[] = "a\x80"
                         "b\xc3\xa9\xff"
                         "c\xe2\x82";
    view->SetText(bytes, sizeof(bytes) - 1);
    ASSERT_EQ(view->TextLength(), 9);
    EXPECT_EQ(view->ByteAt(1), '\x80');
    ExpectRoundTrip({0, 1, 2, 3, 5, 6, 7, 8, 9});
    // Every invalid byte is drawn as a character of its own.
    const float placeholder = be_plain_font->StringWidth("?");
    EXPECT_NEAR(view->PointAt(2).x - view->PointAt(1).x, placeholder, 1);
    EXPECT_NEAR(view->PointAt(9).x - view->PointAt(7).x, 2 * placeholder, 1);
    // é is one character: no caret position inside it.
    EXPECT_EQ(view->PointAt(4), view->PointAt(3));
}

TEST_F(TextViewLayoutTest, CarriageReturnsAndNulBytesStayOnTheirLine) {
    MakeView(300);
    const char bytes[] = "one\r\ntwo\0three";
    view->SetText(bytes, sizeof(bytes) - 1);
    EXPECT_EQ(view->TextLength(), 14);
    EXPECT_EQ(view->CountLines(), 2);
    EXPECT_EQ(view->OffsetAt(1), 5);
}

TEST_F(TextViewLayoutTest, LongParagraphsWrapAsOneLayoutWould) {
    // Laid out in pieces, a long paragraph must break exactly where one pango layout of the
    // whole paragraph breaks.
    const float width = 200;
    MakeView(width);
    std::string paragraph;
    for (int i = 0; paragraph.size() < 12000; i++)
        paragraph += (i % 7 == 0 ? "Unbreakablewordsometimes " : "word ") + std::to_string(i) + " ";
    view->SetText(paragraph.c_str());

    std::vector<int32> expected;
    {
        BPrivate::TextLock lock;
        PangoLayout* layout = pango_layout_new(BPrivate::SharedPangoContext());
        PangoFontDescription* font = BPrivate::CreateFontDescription(*be_plain_font);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_width(layout, int(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, paragraph.data(), int(paragraph.size()));
        for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next)
            expected.push_back(static_cast<PangoLayoutLine*>(line->data)->start_index);
        g_object_unref(layout);
    }

    EXPECT_EQ(LineStarts(), expected);
    EXPECT_EQ(view->LineAt(view->TextLength()), int32(expected.size()) - 1);
}

TEST_F(TextViewLayoutTest, EditsReflowOnlyWhatChanged) {
    MakeView(be_plain_font->StringWidth("aaaa bbbb c"));
    view->SetText("aaaa bbbb\ncccc\ndddd");
    EXPECT_EQ(LineStarts(), (std::vector<int32>{0, 10, 15}));
    view->Insert(14, " eeee ffff", 10);
    EXPECT_EQ(view->Text(), std::string("aaaa bbbb\ncccc eeee ffff\ndddd"));
    EXPECT_EQ(LineStarts(), (std::vector<int32>{0, 10, 20, 25}));
    view->Delete(4, 15);
    EXPECT_EQ(view->Text(), std::string("aaaaeeee ffff\ndddd"));
    EXPECT_EQ(LineStarts(), (std::vector<int32>{0, 9, 14}));
}

// Far questions asked first lay out only what they reach, with the heights before it
// estimated; line numbers, and positions once everything before is laid out, are those of a
// whole layout. In one long paragraph the far questions start its lines at guessed places:
// prose soon breaks as the whole paragraph does, while a run of one letter breaks every so
// many letters from wherever it starts, so those guesses are wrong and given up.
TEST_F(TextViewLayoutTest, FarQuestionsFirstAgreeWithAWholeLayout) {
    std::string paragraphs;
    for (int paragraph = 0; paragraph < 300; paragraph++) {
        for (int word = 0; word < (paragraph % 13 + 1) * 7; word++)
            paragraphs += "word" + std::to_string(word) + " ";
        paragraphs += "\n";
    }
    std::string prose;
    for (int word = 0; prose.size() < 150000; word++)
        prose += (word % 11 == 0 ? "Somewhatlongerword" : "word") + std::to_string(word) + " ";
    const std::string letters = "start\n" + std::string(60000, 'x') + "\nend";

    for (const std::string& text : {paragraphs, prose, letters}) {
        std::vector<int32> offsets;
        for (int32 offset = int32(text.size()); offset > 0; offset -= 4999)
            offsets.push_back(offset);

        MakeView(200);
        view->SetText(text.c_str());
        view->CountLines();
        std::vector<int32> lines;
        std::vector<BPoint> points;
        for (int32 offset : offsets) {
            lines.push_back(view->LineAt(offset));
            points.push_back(view->PointAt(offset));
        }

        MakeView(200);
        view->SetText(text.c_str());
        const BPoint end = view->PointAt(int32(text.size()));
        EXPECT_EQ(view->OffsetAt(end + BPoint(0.5f, 1)), int32(text.size()));
        for (int32 offset : offsets)
            ExpectRoundTrip({offset});
        for (size_t i = 0; i < offsets.size(); i++) {
            EXPECT_EQ(view->LineAt(offsets[i]), lines[i]) << "offset " << offsets[i];
            EXPECT_EQ(view->PointAt(offsets[i]), points[i]) << "offset " << offsets[i];
        }
    }
}

} // namespace
