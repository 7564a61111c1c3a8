#include <gtest/gtest.h>

#include "SplitFixture.h"
#include "StdoutCapture.h"
#include "TestHome.h"
#include "lookup/LookupLimits.h"

namespace {

using Slots = std::vector<std::string>;

struct SplitCase {
    const char* name;
    SplitSource source;
    const char* word;
    const char* reply;
    Slots expected;
    const char* title;
};

SplitSource Http() {
    SplitSource source;
    source.http = "yes";
    source.linkStart = "<a href=\"$wild\">";
    source.linkEnd = "</a>";
    return source;
}

SplitSource References(const char* start, const char* end) {
    SplitSource source;
    source.referenceStart = start;
    source.referenceEnd = end;
    return source;
}

SplitSource HttpInCapitals() {
    SplitSource source = Http();
    source.http = "YES";
    return source;
}

const char kTail[] = "\n\n\n\n\n\n\n\n.";

const SplitCase kSplitCases[] = {
    {"item right after the list start is skipped",
     {},
     "",
     "<ol><li>a</li><li>b</li></ol>",
     {"b"},
     "Verbarium: 1 of 1"},
    {"one item start too many outside the list",
     {},
     "",
     "<li>menu</li><ol>\n<li>one</li>\n<li>two</li>\n<li>three</li>\n</ol>",
     {"one", "two", "three"},
     "Verbarium: 1 of 3"},
    {"two too many leave an empty slot",
     {},
     "",
     "<li><li>menu</li><ol>\n<li>one</li>\n<li>two</li>\n<li>three</li>\n</ol>",
     {"one", "two", "three", ""},
     "Verbarium: 1 of 4"},
    {"empty item gives its slot to the next",
     {},
     "",
     "<ol> <li></li><li>two</li></ol>",
     {"two"},
     "Verbarium: 1 of 1"},
    {"item of only tags stays as an empty definition",
     Http(),
     "",
     "<ol> <li><b></b></li><li>x</li></ol>",
     {"", "x"},
     "Verbarium: 1 of 2"},
    {"markers and carriage returns removed",
     {},
     "",
     "<ol> <li>a\r\nb<OL>c</li></ol>",
     {"a\nbc"},
     "Verbarium: 1 of 1"},
    // A removed marker joins the bytes around it, which may make the next marker.
    {"list start removed makes a list end",
     {},
     "",
     "<ol> <li>a</<ol>ol>b</li></ol>",
     {"ab"},
     "Verbarium: 1 of 1"},
    {"item start removed makes an item end",
     {},
     "",
     "<ol> <li>a</<li>li>b</li></ol>",
     {"ab", "li>b"},
     "Verbarium: 1 of 2"},
    {"missing item end ends the list",
     {},
     "",
     "<ol> <li>one</li><li>two</ol>",
     {"one"},
     "Verbarium: 1 of 1"},
    {"every item empty", {}, "", "<ol> <li></li></ol>", {}, "Verbarium: 1 of 0"},
    {"links converted and html stripped",
     Http(),
     "",
     "<ol> <li><b>a</b> <a href=\"x\">b</a> &amp; c<br>d</li></ol>",
     {"a {b} & c\nd"},
     "Verbarium: 1 of 1"},
    {"HTTP field in capitals strips",
     HttpInCapitals(),
     "",
     "<ol> <li><b>x</b> &amp; y</li></ol>",
     {"x & y"},
     "Verbarium: 1 of 1"},
    {"reference inside the item",
     References("[", "]"),
     "",
     "<ol> <li>text [ref] more</li></ol>",
     {std::string("text  more\n\t\t---ref") + kTail},
     "Verbarium: 1 of 1"},
    {"reference after the item",
     References("[", "]"),
     "",
     "<ol> <li>one</li>[r1]<li>two</li>[r2]</ol>",
     {std::string("one\n\t\t---r1") + kTail, std::string("two\n\t\t---r2") + kTail},
     "Verbarium: 1 of 2"},
    {"reference markers with the word",
     References("[$word:", "]"),
     "run",
     "<ol> <li>a [run:ref] b</li></ol>",
     {std::string("a  b\n\t\t---ref") + kTail},
     "Verbarium: 1 of 1"},
    // The markers are filled in again for every item, so they grow with a word holding "$word".
    {"reference markers refilled for every item",
     References("[$word", "]"),
     "x$WORDy",
     "<ol> <li>a</li><li>b [x$wordy r]</li></ol>",
     {std::string("a\n\t\t--- r") + kTail},
     "Verbarium: 1 of 1"},
    {"missing reference end ends the list",
     References("[", "]"),
     "",
     "<ol> <li>one [r]</li><li>two [</li></ol>",
     {std::string("one \n\t\t---r") + kTail},
     "Verbarium: 1 of 1"},
};

// Test names and failure messages show the case by its name.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class DefinitionSplitterTest : public testing::TestWithParam<SplitCase> {};

TEST_P(DefinitionSplitterTest, Splits) {
    const SplitCase& c = GetParam();
    MemoryHost host;
    SetSource(host, c.source);
    host.word = c.word;
    MakeSlots(host, c.reply);
    int32 result;
    PrintedBy([&] { result = host.SplitDefinitions(c.reply); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.UsedDefinitions(), c.expected);
    EXPECT_EQ(host.searchState, 2);
    EXPECT_EQ(host.title, c.title);
    EXPECT_EQ(host.shownText, c.expected.empty() ? "" : c.expected[0]);
    EXPECT_FALSE(host.previousEnabled);
    EXPECT_EQ(host.nextEnabled, c.expected.size() > 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DefinitionSplitterTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; c++)
                                 name += isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(DefinitionSplitter, ReportsEachDefinitionAndPrintsItsLines) {
    MemoryHost host;
    SetSource(host, {});
    const char reply[] = "<ol> <li>one</li><li>two</li><li>three</li></ol>";
    MakeSlots(host, reply);
    const std::string printed = PrintedBy([&] { host.SplitDefinitions(reply); });
    EXPECT_EQ(host.Statuses(),
              (Slots{"Splitting definitions", "Found definition 0 of 2", "Found definition 1 of 2",
                     "Found definition 2 of 2", "Done"}));
    const std::string rule = "\n------------------------------\n";
    std::string expected = "Start: 0\nStart: 0\nRawdef:  <li>one</li><li>two</li><li>three</li>\n";
    int index = 0;
    for (const char* item : {"one", "two", "three"}) {
        expected += "SplitDefs:\tDefinition " + std::to_string(index) + " follows:\n" + item + rule;
        expected += "SplitDefs:\tReference " + std::to_string(index) + " follows:\n" + rule;
        index++;
    }
    EXPECT_EQ(printed, expected);
}

TEST(DefinitionSplitter, MissingListMarkersShowNoResults) {
    struct {
        const char* reply;
        const char* printed;
    } cases[] = {
        {"<li>x</li>", "Start: -1\nSplitDefs:\tCouldn't find <ol>\n"},
        {"<ol><li>x</li>", "Start: 0\nStart: 0\nSplitDefs:\tCouldn't find </ol>\n"},
    };
    for (const auto& c : cases) {
        MemoryHost host;
        SetSource(host, {});
        MakeSlots(host, c.reply);
        int32 result;
        const std::string printed = PrintedBy([&] { result = host.SplitDefinitions(c.reply); });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(host.Events(),
                  (Slots{"status: Splitting definitions", "status: Could not seperate results",
                         "error: Could not seperate results", "title: Verbarium... No Results"}));
        EXPECT_EQ(host.searchState, 1);
        EXPECT_TRUE(host.lookupFailed);
    }
}

TEST(DefinitionSplitter, SplitsARealDictReply) {
    MemoryHost host;
    SplitSource dict;
    dict.listStart = "150 ";
    dict.listEnd = "\n250 ";
    dict.itemStart = "151 ";
    dict.itemEnd = "\r\n.\r";
    SetSource(host, dict);
    const BString reply(ReadFileText(TEST_FIXTURE_DIR "/gcide_house.raw").c_str());
    MakeSlots(host, reply);
    PrintedBy([&] { host.SplitDefinitions(reply); });
    ASSERT_EQ(host.lastDefinition, 2);
    EXPECT_EQ(host.title, "Verbarium: 1 of 3");
    for (const BString& definition : host.definitions) {
        EXPECT_EQ(definition.IFindFirst("\"House\" gcide \"The Collaborative International "
                                        "Dictionary of English v.0.48\"\n"),
                  0);
        EXPECT_LT(definition.FindFirst("\r"), 0);
    }
    EXPECT_GE(host.definitions[0].FindFirst("{Houses}"), 0);
}

// A large last item takes the list's own bytes instead of a copy; wherever the large item
// stands, and whether or not the slot count is right, the definitions are the same texts.
TEST(DefinitionSplitter, LargeItemsGiveTheirWholeText) {
    SplitSource dict;
    dict.listStart = "150 ";
    dict.listEnd = "\n250 ";
    dict.itemStart = "151 ";
    dict.itemEnd = "\r\n.\r";
    std::string large;
    while (large.size() < 3 * 1024 * 1024 / 2)
        large += "a line of the large entry\r\n";
    const std::string largeShown = [&] {
        std::string shown;
        for (char c : large)
            if (c != '\r')
                shown += c;
        return shown;
    }();
    struct {
        const char* name;
        std::string reply;
        Slots expected;
    } cases[] = {
        {"large last",
         "150 2\r\n151 small\r\n.\r\n151 " + large + "\r\n.\r\n250 ok\r\n",
         {"small", largeShown}},
        {"large first",
         "150 2\r\n151 " + large + "\r\n.\r\n151 small\r\n.\r\n250 ok\r\n",
         {largeShown, "small"}},
        {"one slot too many", "151 150 1\r\n151 " + large + "\r\n.\r\n250 ok\r\n", {largeShown}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryHost host;
        SetSource(host, dict);
        const BString reply(c.reply.c_str());
        MakeSlots(host, reply);
        PrintedBy([&] { host.SplitDefinitions(reply); });
        EXPECT_EQ(host.UsedDefinitions(), c.expected);
        EXPECT_EQ(host.shownText, c.expected[0]);
    }
}

// Items whose end marker is missing overlap: each runs to the one end at the bottom, so their
// texts together grow with the square of the reply. The list ends before they pass the limit.
TEST(DefinitionSplitter, OverlappingItemsStopAtTheLimit) {
    MemoryHost host;
    SetSource(host, {});
    BString reply("<ol>");
    for (int i = 0; i < 5000; i++)
        reply << " <li>" << BString("item text of a fair length").String();
    reply << "</li></ol>";
    MakeSlots(host, reply);
    PrintedBy([&] { host.SplitDefinitions(reply); });
    ASSERT_GT(host.lastDefinition, 0);
    EXPECT_LT(host.lastDefinition, 4999);
    int64 total = 0;
    for (const std::string& slot : host.UsedDefinitions()) {
        EXPECT_FALSE(slot.empty());
        total += int64(slot.size());
    }
    EXPECT_LE(total, kDefinitionsLimit);
    EXPECT_EQ(host.Statuses().back(), "Done");
}

} // namespace
