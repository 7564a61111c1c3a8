// Text handed to pango: each invalid byte becomes one placeholder, so that byte offsets
// stay those of the original text, and valid sequences pass unchanged.
#include <gtest/gtest.h>

#include "Font.h"
#include "PangoText.h"

using BPrivate::ValidUTF8;

TEST(Utf8Test, InvalidBytesBecomeOnePlaceholderEach) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},       // é
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"}, // €
        {"a\xe9z", "a?z"},                    // Latin-1 é
        {"\xc3", "?"},                        // cut sequence at the end
        {"\xe2\x82z", "??z"},                 // cut sequence in the middle
        {"\xc0\xaf", "??"},                   // overlong slash
        {"\xed\xa0\x80", "???"},              // surrogate
        {"\xff\xfe"
         "ok",
         "??ok"},
    };
    for (const Case& c : cases) {
        std::string valid = ValidUTF8(c.text.data(), static_cast<int32>(c.text.size()));
        EXPECT_EQ(valid, c.expected);
        EXPECT_EQ(valid.size(), c.text.size());
    }
}

TEST(Utf8Test, WidthsCountAnInvalidByteAsOnePlaceholder) {
    EXPECT_EQ(be_plain_font->StringWidth("a\xe9z"), be_plain_font->StringWidth("a?z"));
    EXPECT_GT(be_bold_font->StringWidth("Lookup"), be_plain_font->StringWidth("Look"));
    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_GT(height.ascent, 8);
    EXPECT_LT(height.ascent + height.descent, 15);
}
