/*
 * Checks how a page's bytes become UTF-8 and which byte sequences count as valid UTF-8. The table
 * shows the order in which the charset is decided: the header first, then a meta tag near the
 * start, then UTF-8 if the bytes are valid, else windows-1252.
 */
#include <gtest/gtest.h>

#include "lookup/WebCharset.h"

namespace {

struct CharsetCase {
    const char* name;
    const char* contentType;
    std::string body;
    std::string utf8;
};

TEST(WebCharsetTest, BodyIsConvertedFromTheCharsetItDeclares) {
    // The bytes are picked so that a wrong choice shows: C1 is U+0430 in koi8-r but U+00C1 in
    // windows-1252, which is the result once the meta tag lies behind 4096 blanks.
    const CharsetCase cases[] = {
        {"header", "text/html; charset=ISO-8859-1", "caf\xE9", "caf\u00e9"},
        {"quoted header", "text/html; Charset=\"windows-1252\"", "\x93hi\x94", "\u201chi\u201d"},
        // As in browsers: Latin-1 labels are windows-1252, whose 0x80-0x9F are letters.
        {"latin1 label", "text/html;charset=latin1", "\x80", "\u20ac"},
        {"header before meta", "text/html; charset=utf-8",
         "<meta charset=\"iso-8859-1\">caf\xC3\xA9", "<meta charset=\"iso-8859-1\">caf\u00e9"},
        {"meta charset", "text/html", "<META CHARSET=iso-8859-15>\xA4",
         "<META CHARSET=iso-8859-15>\u20ac"},
        {"meta http-equiv", "text/html",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">\xC1",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">\u0430"},
        {"meta after 4 KB", "text/html", std::string(4096, ' ') + "<meta charset=koi8-r>\xC1",
         std::string(4096, ' ') + "<meta charset=koi8-r>\u00c1"},
        {"unknown label", "text/html; charset=no-such-set", "caf\xE9", "caf\u00e9"},
        {"valid utf-8", "", "caf\xC3\xA9 \xE2\x80\x94", "caf\u00e9 \u2014"},
        {"not utf-8", "", "caf\xE9 \x93", "caf\u00e9 \u201c"},
        // windows-1252 leaves five bytes undefined; each becomes U+FFFD.
        {"undefined byte", "text/html; charset=windows-1252", "a\x81z", "a\ufffdz"},
        {"declared utf-8 kept", "text/html; charset=UTF-8", "a\xFFz", "a\xFFz"},
    };
    for (const CharsetCase& c : cases)
        EXPECT_EQ(WebCharset::ToUtf8(c.body, c.contentType), c.utf8) << c.name;
}

TEST(WebCharsetTest, Utf8Validity) {
    for (const char* valid : {"", "plain", "\xC3\xA9", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80"})
        EXPECT_TRUE(WebCharset::IsValidUtf8(valid)) << valid;
    // In order: a lead byte alone, two overlong forms of "/", the surrogate U+D800, U+110000
    // beyond the last code point, and two sequences cut short.
    for (const char* invalid : {"\xE9", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "\xC3", "\xF0\x9F\x98"})
        EXPECT_FALSE(WebCharset::IsValidUtf8(invalid)) << invalid;
}

} // namespace
