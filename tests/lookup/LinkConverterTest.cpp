/*
 * Checks the rewriting of a source's link markup into braces, one named table row per test. A
 * start marker holding $wild is split into the text before and after it, and what lies between
 * them in a link is dropped; without it both markers are simply replaced. A last test runs one
 * converter twice over the same text.
 */
#include <gtest/gtest.h>

#include "lookup/LinkConverter.h"

namespace {

struct LinkCase {
    const char* name;
    const char* linkStart;
    const char* linkEnd;
    const char* text;
    const char* expected;
};

const char kAnchor[] = "<a href=\"$wild\">";

// In "link end inside the tail" the first ">" belongs to the opening tag, so the end has to be
// searched again once that tag is gone. In "nested links" the outer start takes the inner end, yet
// the braces come out the same.
const LinkCase kLinkCases[] = {
    {"no links", "NULL", "NULL", "a null word", "a null word"},
    {"markers replaced wherever they are", "[[", "]]", "see [[run]] and ]] too",
     "see {run} and } too"},
    {"markers ignore case", "<LINK>", "</LINK>", "<link>a</Link>", "{a}"},
    {"only LINK START given", "NULL", "</a>", "null and a</a>", "{ and a}"},
    {"anchors become braces", kAnchor, "</a>",
     "see <a href=\"/x\">home</a> and <A HREF=\"y\">dwelling</A>.", "see {home} and {dwelling}."},
    {"prefix without its tail before the end stays", kAnchor, "</a>",
     "<a href=\"x </a> then <a href=\"y\">z</a>", "<a href=\"x </a> then {z}"},
    {"prefix without an end after it stops the walk", kAnchor, "</a>",
     "<a href=\"1\">one</a> <a href=\"2\">two", "{one} <a href=\"2\">two"},
    {"nested links", kAnchor, "</a>", "<a href=\"1\">x<a href=\"2\">y</a>z</a>", "{x{y}z}"},
    {"further wildcards are deleted", "<a href=\"$wild\"$WILD>", "</a>", "<a href=\"u\">w</a>",
     "{w}"},
    {"link end inside the tail", kAnchor, ">", "<a href=\"x\">word> rest", "{word} rest"},
    {"wildcard at the start", "$wild\">", "</a>", "<a href=\"x\">w</a>", "<a href=\"x\">w</a>"},
    {"wildcard at the end", "<a href=$wild", "</a>", "<a href=x>w</a>", "<a href=x>w</a>"},
};

// Test names and failure messages show the case by its name.
void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class LinkConverterTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkConverterTest, Converts) {
    const LinkCase& c = GetParam();
    BString text(c.text);
    LinkConverter(c.linkStart, c.linkEnd).Convert(text);
    EXPECT_STREQ(text.String(), c.expected);
}

// The last argument builds the test names, which may hold only letters, digits and underscores and
// must be unique: "no links" becomes "no_links". Two rows differing only in punctuation would
// clash.
INSTANTIATE_TEST_SUITE_P(Cases, LinkConverterTest, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (const char* c = info.param.name; *c != '\0'; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Braces match neither marker, so a converted text must pass through unchanged.
TEST(LinkConverter, SecondRunChangesNothing) {
    const LinkConverter converter(kAnchor, "</a>");
    BString text("a <a href=\"1\">b</a> c <a href=\"2\">d</a>");
    converter.Convert(text);
    const BString once = text;
    converter.Convert(text);
    EXPECT_EQ(text, once);
}

} // namespace
