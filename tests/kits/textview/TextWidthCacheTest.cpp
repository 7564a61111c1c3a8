// The cache of text widths: one measurement per text and font, the least recently used
// forgotten first once it is full, and the width of any font and text always the right one.
#include <gtest/gtest.h>

#include <string>

#include "Font.h"
#include "TextWidthCache.h"

using BPrivate::FontKey;
using BPrivate::TextWidthCache;

namespace {

struct Counted {
    int measured = 0;
    float Width(TextWidthCache& cache, const FontKey& font, const std::string& text) {
        return cache.Width(font, text, [&] {
            measured++;
            return static_cast<float>(text.size()) * font.size;
        });
    }
};

} // namespace

TEST(TextWidthCache, MeasuresEachTextAndFontOnceAndForgetsTheLeastRecentlyUsed) {
    TextWidthCache cache(3);
    Counted counted;
    const FontKey plain{"DejaVu Sans", B_REGULAR_FACE, 11};
    const FontKey bold{"DejaVu Sans", B_BOLD_FACE, 11};
    const FontKey larger{"DejaVu Sans", B_REGULAR_FACE, 11.5f};

    EXPECT_EQ(counted.Width(cache, plain, "word"), 44);
    EXPECT_EQ(counted.Width(cache, larger, "word"), 46);
    EXPECT_EQ(counted.Width(cache, plain, "word"), 44);
    EXPECT_EQ(counted.measured, 2) << "sizes that print alike are still different fonts";

    counted.Width(cache, bold, "word");
    counted.Width(cache, plain, "word");
    counted.Width(cache, plain, "more");
    EXPECT_EQ(cache.Count(), 3u) << "full: the least recently used one went";
    EXPECT_EQ(counted.measured, 4);
    counted.Width(cache, plain, "word");
    counted.Width(cache, bold, "word");
    EXPECT_EQ(counted.measured, 4);
    counted.Width(cache, larger, "word");
    EXPECT_EQ(counted.measured, 5);
}

// Far more labels than the old cache held, measured through the fonts: each width stays that
// of its own text.
TEST(TextWidthCache, FontWidthsStayRightForManyDistinctLabels) {
    const float one = be_plain_font->StringWidth("Source 1");
    const float wide = be_plain_font->StringWidth("Source 1 with a much longer name");
    for (int i = 0; i < 10000; i++)
        be_plain_font->StringWidth(("Source " + std::to_string(i)).c_str());
    EXPECT_EQ(be_plain_font->StringWidth("Source 1"), one);
    EXPECT_EQ(be_plain_font->StringWidth("Source 1 with a much longer name"), wide);
    EXPECT_NE(be_bold_font->StringWidth("Source 1"), one);
}
