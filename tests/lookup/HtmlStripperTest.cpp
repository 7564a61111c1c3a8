/*
 * Checks how markup becomes plain text, first on bare strings and then on a definition held by a
 * host. The table fixes the order of the work: line breaks and list items, then the other tags,
 * then entities. The host test shows that links are converted through the host before their tags
 * are lost.
 */
#include <gtest/gtest.h>

#include "MemoryHost.h"
#include "lookup/HtmlStripper.h"

namespace {

struct StripCase {
    const char* text;
    const char* expected;
};

// In the row with "< y and <i>", the lone "<" pairs with the next ">", so " y and <i" goes with it
// and "x z" is left.
const StripCase kStripCases[] = {
    {"a <b>bold</b> word", "a bold word"},
    {"&lt;word&gt;", "<word>"},
    {"&amp;lt;", "<"},
    {"&amp;amp;", "&amp;"},
    {"&AMP; &Quot;", "& \""},
    {"<b>x</b> < y", "x < y"},
    {"<b>x</b> < y and <i>z</i>", "x z"},
    {"x > y <b>z</b>", " y z"},
    {"a<BR>b<br>c<br/>d<br class=x>e", "a\nb\ncd"
                                       "e"},
    {"<LI>one<li>two<li class=x>three", "\n  one\n  twothree"},
    {"&quot;&amp;&#145;&#146;&#38;&gt;&lt;&nbsp;&copy;&reg;&#174;&#183;&#147;&#148;&iexcl;",
     "\"&''&>< \xC2\xA9\xC2\xAE\xC2\xAE\xC2\xB7\"\"\xC2\xA1"},
    {"&#8212; &mdash;", "&#8212; &mdash;"},
    {"  blank  \n\n runs ", "  blank  \n\n runs "},
    {"", ""},
};

TEST(HtmlStripper, Strips) {
    for (const StripCase& c : kStripCases) {
        BString text(c.text);
        HtmlStripper::Strip(text);
        EXPECT_STREQ(text.String(), c.expected) << "for " << c.text;
    }
}

class CountingHost : public MemoryHost {
public:
    // Forwarding to the base keeps the real conversion, so the test can check the resulting text
    // as well as the count.
    void ConvertLinks(int32 index) override {
        conversions++;
        MemoryHost::ConvertLinks(index);
    }
    int conversions = 0;
};

TEST(HtmlStripper, DefinitionGetsItsLinksConvertedFirst) {
    CountingHost host;
    host.fields[SourceField::LINK_START] = "<a href=\"$wild\">";
    host.fields[SourceField::LINK_END] = "</a>";
    host.definitions = {"", "see <a href=\"x\"><b>home</b></a>"};
    HtmlStripper::StripDefinition(host, 0);
    // An empty definition is left alone without any link conversion.
    EXPECT_EQ(host.conversions, 0);
    EXPECT_EQ(host.definitions[0], "");
    HtmlStripper::StripDefinition(host, 1);
    EXPECT_EQ(host.conversions, 1);
    EXPECT_EQ(host.definitions[1], "see {home}");
}

} // namespace
