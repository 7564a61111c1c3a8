#include <gtest/gtest.h>

#include "LookupRun.h"
#include "MemoryHost.h"
#include "TestSources.h"
#include "lookup/HtmlEntities.h"

namespace {

struct EntityCase {
    const char* text;
    const char* decoded;
};

TEST(HtmlEntitiesTest, NamedAndNumericReferencesDecodeToUtf8) {
    const EntityCase cases[] = {
        {"caf&eacute;", "caf\u00e9"},
        {"&Eacute;&mdash;&frac12;&hellip;", "\u00c9\u2014\u00bd\u2026"},
        {"&NotNestedLessLess;", "\u2aa1\u0338"}, // two code points
        {"&#233;&#xE9;&#Xe9;&#x1F600;", "\u00e9\u00e9\u00e9\U0001F600"},
        {"&#65;&#x41;", "AA"},
        // Left as written: unknown, no semicolon, no digits, no character.
        {"&unknownname; &eacute &#; &#x; &#0; &#xD800; &#x110000; &#99999999999;",
         "&unknownname; &eacute &#; &#x; &#0; &#xD800; &#x110000; &#99999999999;"},
        {"a & b &; &&eacute;", "a & b &; &\u00e9"},
        {"&amp;eacute;", "&eacute;"}, // one pass: what a reference gives is not read again
        {"&", "&"},
        {"&#x", "&#x"},
    };
    for (const EntityCase& c : cases)
        EXPECT_EQ(HtmlEntities::Decode(c.text), c.decoded) << c.text;
}

TEST(HtmlEntitiesTest, TableHasHtmlsNamesAndNoOthers) {
    EXPECT_STREQ(HtmlEntities::Lookup("amp"), "&");
    EXPECT_STREQ(HtmlEntities::Lookup("zwnj"), "\u200c");
    EXPECT_STREQ(HtmlEntities::Lookup("AElig"), "\u00c6");
    EXPECT_EQ(HtmlEntities::Lookup("aelig;"), nullptr);
    EXPECT_EQ(HtmlEntities::Lookup("Amp1"), nullptr);
    EXPECT_EQ(HtmlEntities::Lookup(""), nullptr);
}

// Only a web source's definitions get the whole table, after the fifteen entities that every
// source with HTML has.
TEST(HtmlEntitiesTest, OnlyWebSourcesDecodeEveryReference) {
    for (const char* type : {"web", "WEB", "remote"}) {
        MemoryHost host;
        SetWebSource(host, 0, "NULL");
        host.fields[SourceField::TYPE] = type;
        host.definitions = {"&eacute;t&eacute; &amp; &#233; &copy;"};
        host.StripHTML(0);
        const bool web = std::string(type) != "remote";
        EXPECT_EQ(host.definitions[0].String(),
                  std::string(web ? "\u00e9t\u00e9 & \u00e9 \u00a9"
                                  : "&eacute;t&eacute; & &#233; \u00a9"))
            << type;
    }
}

} // namespace
