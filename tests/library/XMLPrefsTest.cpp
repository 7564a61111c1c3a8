/*
 * Checks how XMLPrefs turns a library file into sources made of string fields, both through its
 * accessors and through the exact lines it prints. Element and SampleValues build texts in file
 * form, and the fixture's Load writes one to disk and constructs XMLPrefs while output is
 * captured. The fixture's output member carries the captured lines to the checks, so a load must
 * come before them. A table of hand-made texts covers single rules. The last test sends random
 * texts through both XMLPrefs and LiteralParse, a direct model of the parse, and requires the same
 * lines and fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "library/XMLPrefs.h"
#include "tests/library/StoreTestSupport.h"

namespace {

// One source's values, indexed by SourceField. In a text to be loaded, escapes stand as a
// backslash and a letter; in a Reference they are decoded.
typedef std::array<std::string, SourceField::COUNT> Values;

// A complete element with the given values as they stand in the file, fields in table order
// (or the reverse), each on its own line.
std::string Element(const Values& values, bool reversed = false) {
    std::string text = "<LIBRARY>\n";
    for (int32 i = 0; i < SourceField::COUNT; ++i) {
        // Reversed, the first field written is the last of the table: with 16 fields, i = 0 gives
        // 15.
        const int32 field = reversed ? SourceField::COUNT - 1 - i : i;
        text +=
            std::string(kSourceTags[field].start) + values[field] + kSourceTags[field].end + "\n";
    }
    return text + "</LIBRARY>\n";
}

// The braces fill the array by position, so the order must follow SourceField. The empty values
// read back as "NULL", and the doubled backslashes put a backslash and a letter into the file,
// which the parse turns into a control character.
Values SampleValues(const std::string& name) {
    return {
        name, "remote", "localhost", "2628", "no",         "DEFINE wn \"$word\"\\r\\nQUIT\\r\\n",
        "",   "150 ",   "\\n250 ",   "151 ", "\\r\\n.\\r", "",
        "",   "",       "",          "552 "};
}

class XMLPrefsTest : public TempHomeTest {
protected:
    // Loads text as a library file; the diagnostic lines of the load go to output.
    std::unique_ptr<XMLPrefs> Load(const std::string& text) {
        const std::string path = InHome("Verbarium.xml");
        WriteTextFile(path, text);
        std::unique_ptr<XMLPrefs> prefs;
        // The constructor does the whole parse, so it has to run inside the capture for its lines
        // to be seen.
        output = CapturedOutput([&] { prefs = std::make_unique<XMLPrefs>(path.c_str()); });
        return prefs;
    }

    // Holds the lines of the latest load; the next Load replaces them.
    std::string output;
};

// The positions show the cutting. With the library tags gone, a line feed stands at 0 and <NAME>
// at 1; <NAME>WordNet</NAME> has 6 + 7 + 7 = 20 characters, so it ends at 21. Each field is cut
// out with its tags but leaves its line feed behind, so the next starts one further on, up to 16.
// The ends count escapes as they stand in the file, two characters each.
TEST_F(XMLPrefsTest, PrintsEveryStepOfALoadAndTheRelease) {
    const std::string text = Element(SampleValues("WordNet"));
    std::unique_ptr<XMLPrefs> prefs = Load(text);
    EXPECT_EQ(output,
              "XMLPrefs:\tFile is " + std::to_string(text.size()) +
                  " bytes.\n"
                  "CreateSources:\tEntered\n"
                  "CreateSources:\tThere are ~1 sources\n"
                  "CreateSources:\t<NAME> is \"WordNet\" (1 to 21)\n"
                  "CreateSources:\t<TYPE> is \"remote\" (2 to 21)\n"
                  "CreateSources:\t<LOCATION> is \"localhost\" (3 to 33)\n"
                  "CreateSources:\t<PORT> is \"2628\" (4 to 21)\n"
                  "CreateSources:\t<HTTP> is \"no\" (5 to 20)\n"
                  "CreateSources:\t<OPEN> is \"DEFINE wn \"$word\"\r\nQUIT\r\n\" (6 to 48)\n"
                  "CreateSources:\t<CLOSE> is \"NULL\" (7 to 22)\n"
                  "CreateSources:\t<LIST START> is \"150 \" (8 to 37)\n"
                  "CreateSources:\t<LIST END> is \"\n250 \" (9 to 36)\n"
                  "CreateSources:\t<ITEM START> is \"151 \" (10 to 39)\n"
                  "CreateSources:\t<ITEM END> is \"\r\n.\r\" (11 to 39)\n"
                  "CreateSources:\t<REFERENCE START> is \"NULL\" (12 to 47)\n"
                  "CreateSources:\t<REFERENCE END> is \"NULL\" (13 to 44)\n"
                  "CreateSources:\t<LINK START> is \"NULL\" (14 to 39)\n"
                  "CreateSources:\t<LINK END> is \"NULL\" (15 to 36)\n"
                  "CreateSources:\t<NO RESULTS> is \"552 \" (16 to 45)\n"
                  "CreateSources:\tExiting\n");
    EXPECT_EQ(CapturedOutput([&] { prefs.reset(); }),
              "~XMLPrefs:\tEntered\n~XMLPrefs:\tDeleting array\n~XMLPrefs:\tExited\n");
}

TEST_F(XMLPrefsTest, AccessorsHandOutTheFieldsByIndex) {
    std::unique_ptr<XMLPrefs> prefs =
        Load(Element(SampleValues("First")) + Element(SampleValues("Second")));
    ASSERT_EQ(prefs->GetOkay(), 0);
    ASSERT_EQ(prefs->GetNumberOfSources(), 2);
    EXPECT_EQ(prefs->GetSourceName(1), "Second");
    EXPECT_EQ(prefs->GetField(0, SourceField::OPEN), "DEFINE wn \"$word\"\r\nQUIT\r\n");
    BString fields[SourceField::COUNT];
    // GetSource appends to the strings it is given, so a caller must pass empty ones to get the
    // bare values.
    fields[SourceField::NAME] = "was:";
    EXPECT_EQ(prefs->GetSource(1, fields), 0);
    EXPECT_EQ(fields[SourceField::NAME], "was:Second");
    EXPECT_EQ(fields[SourceField::ITEM_END], "\r\n.\r");
    EXPECT_EQ(fields[SourceField::CLOSE], "NULL");
    // Two sources have the indexes 0 and 1, so index 2 is refused.
    EXPECT_EQ(prefs->GetSource(2, fields), -1);
}

TEST_F(XMLPrefsTest, AFileThatCannotBeOpenedAnswersError) {
    std::unique_ptr<XMLPrefs> prefs;
    output = CapturedOutput([&] { prefs = std::make_unique<XMLPrefs>(InHome("none").c_str()); });
    EXPECT_EQ(output, "XMLPrefs:\tError opening File!!\n");
    // Only the failed open is reported here as -1; a parse that fails midway still answers 0, as
    // the parameterized test requires.
    EXPECT_EQ(prefs->GetOkay(), -1);
    EXPECT_EQ(prefs->GetNumberOfSources(), -1);
    EXPECT_EQ(prefs->GetField(0, SourceField::NAME), "Error");
    BString fields[SourceField::COUNT];
    EXPECT_EQ(prefs->GetSource(0, fields), -1);
    for (const BString& field : fields)
        EXPECT_EQ(field, "Error");
    EXPECT_EQ(CapturedOutput([&] { prefs.reset(); }), "~XMLPrefs:\tEntered\n~XMLPrefs:\tExited\n");
}

// One library text and what its sources must read.
struct ParseCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* name;
    std::string text;
    int32 sources;
    // Keyed by source index and field index; fields not listed are not checked.
    std::map<std::pair<int32, int32>, std::string> fields;
    // Text the diagnostic lines must hold, and whether the parse failed.
    std::string printed;
    bool failed;
};

// The value goes in as it is, so it can carry tags or raw line feeds into the element.
std::string WithValue(int32 field, const std::string& value, const std::string& name = "N") {
    Values values = SampleValues(name);
    values[field] = value;
    return Element(values);
}

std::string WithoutField(int32 field, const std::string& name) {
    std::string text = Element(SampleValues(name));
    const std::string start = kSourceTags[field].start;
    const size_t at = text.find(start);
    // Erases from the start tag up to the next line feed but not the feed itself, so an empty line
    // remains. This relies on Element giving each field its own line and on sample values holding
    // no raw line feed.
    return text.erase(at, text.find('\n', at) - at);
}

// Several cases edit Element's text by offset. The opening tag and its line feed take 0 to 9, so
// <NAME> starts at 10, a one-letter name stands at 16 and </NAME> at 17. Thus replace(10, 7, ...)
// swaps the tag and the name, and replace(18, 7, "") leaves just the "<" of the end tag. substr(9)
// drops the opening tag, substr(10) its line feed too.
std::vector<ParseCase> ParseCases() {
    using namespace SourceField;
    // With a commented opening tag before or inside the element, two tags are counted but the
    // first cut takes both. The second search then finds none, and the parse fails with source 0
    // already filled.
    return {
        {"EmptyValueIsNULL", WithValue(NAME, ""), 1, {{{0, NAME}, "NULL"}}, "", false},
        {"BlankValueStays", WithValue(NAME, " "), 1, {{{0, NAME}, " "}}, "", false},
        {"LoneLineFeedIsEmpty", WithValue(CLOSE, "\n"), 1, {{{0, CLOSE}, ""}}, "", false},
        {"EscapesInAnyCase",
         WithValue(OPEN, "a\\Nb\\Rc\nd"),
         1,
         {{{0, OPEN}, "a\nb\rcd"}},
         "",
         false},
        {"TagsInAnyCase",
         std::string(Element(SampleValues("x"))).replace(10, 7, "<name>Mixed"),
         1,
         {{{0, NAME}, "Mixed"}},
         "",
         false},
        {"GroupingTagsVanishEverywhere",
         "<LIBRARY><source><DATA>" + Element(SampleValues("a<ITEM>b")).substr(9) +
             "</DATA></SOURCE>",
         1,
         {{{0, NAME}, "ab"}},
         "",
         false},
        {"ReverseOrderParsesTheSame",
         Element(SampleValues("R"), true),
         1,
         {{{0, NAME}, "R"}, {{0, OPEN}, "DEFINE wn \"$word\"\r\nQUIT\r\n"}},
         "",
         false},
        {"CommentBeforeTheElement",
         "<!-- a library -->\n" + Element(SampleValues("C")),
         1,
         {{{0, NAME}, "C"}},
         "",
         false},
        {"CarriageReturnsOfACRLFFileStay",
         "<LIBRARY>\r\n" + WithValue(OPEN, "GET /\\r\\n\r\n\\r\\n", "W").substr(10),
         1,
         {{{0, NAME}, "W"}, {{0, OPEN}, "GET /\r\n\r\r\n"}},
         "",
         false},
        {"EmptyFile", "", 0, {}, "There are ~0 sources", false},
        {"NulEndsTheText",
         Element(SampleValues("A")) + std::string(1, '\0') + Element(SampleValues("B")),
         1,
         {{{0, NAME}, "A"}},
         "",
         false},
        {"MissingPortStopsTheParse",
         WithoutField(PORT, "A") + Element(SampleValues("B")),
         2,
         {{{0, NAME}, "A"},
          {{0, LOCATION}, "localhost"},
          {{0, PORT}, ""},
          {{0, HTTP}, ""},
          {{1, NAME}, ""}},
         "CreateSources:\tCouldn't find <PORT>\nXMLPrefs:\tError creating sources!\n",
         true},
        {"MissingEndTag",
         std::string(Element(SampleValues("x"))).replace(18, 7, ""),
         1,
         {{{0, NAME}, ""}},
         "CreateSources:\tCouldn't find </NAME> \nXMLPrefs:\tError creating sources!\n",
         true},
        {"MissingClosingLibraryTag",
         "junk" + WithValue(NAME, "A").substr(0, 30),
         1,
         {},
         "CreateSources:\tCouldn't find <NAME>\nXMLPrefs:\tError creating sources!\n",
         true},
        {"OpeningTagInACommentBeforeTheElement",
         "<!-- <LIBRARY> -->\n" + Element(SampleValues("A")),
         2,
         {{{0, NAME}, "A"}, {{1, NAME}, ""}},
         "(21 to 50)\nXMLPrefs:\tError creating sources!\n",
         true},
        {"OpeningTagInACommentInsideTheElement",
         "<LIBRARY><!-- <LIBRARY> -->" + Element(SampleValues("A")).substr(9),
         2,
         {{{0, NAME}, "A"}},
         "(25 to 54)\nXMLPrefs:\tError creating sources!\n",
         true},
        {"OpeningTagAfterTheElements",
         Element(SampleValues("A")) + "<!-- <LIBRARY> -->\n",
         2,
         {{{0, NAME}, "A"}, {{1, NAME}, ""}},
         "CreateSources:\tCouldn't find <NAME>\nXMLPrefs:\tError creating sources!\n",
         true},
    };
}

// GoogleTest finds this overload by argument type and prints the name instead of the struct's
// bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class XMLPrefsParseTest : public XMLPrefsTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(XMLPrefsParseTest, SourcesReadAsWritten) {
    const ParseCase& c = GetParam();
    std::unique_ptr<XMLPrefs> prefs = Load(c.text);
    // Holds for the failing cases too: a parse error shows in the printed lines, not in GetOkay or
    // in the count.
    EXPECT_EQ(prefs->GetOkay(), 0);
    EXPECT_EQ(prefs->GetNumberOfSources(), c.sources);
    for (const auto& [at, value] : c.fields)
        EXPECT_EQ(prefs->GetField(at.first, at.second), value.c_str())
            << "source " << at.first << " field " << at.second;
    // An empty expected text is found at position 0, so cases without one pass here.
    EXPECT_NE(output.find(c.printed), std::string::npos) << output;
    EXPECT_EQ(output.find("Error creating sources!") != std::string::npos, c.failed) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, XMLPrefsParseTest, testing::ValuesIn(ParseCases()),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                             return std::string(info.param.name);
                         });

// The parse as it reads when each element is cut out of the whole text before the next
// one is searched from its start: the library must give the same lines and fields.
struct Reference {
    std::string printed;
    // One entry for each opening tag counted up front; whatever the parse did not reach stays
    // empty.
    std::vector<Values> sources;
};

void Print(std::string& printed, const char* format, auto... values) {
    char line[4096];
    snprintf(line, sizeof(line), format, values...);
    printed += line;
}

Reference LiteralParse(const std::string& file) {
    Reference result;
    // Building from a C string ends the text at the first NUL byte, as the NulEndsTheText case
    // expects.
    BString text(file.c_str());
    int32 count = 0;
    // Counted once, before any cut. Cuts can later swallow an opening tag or join two halves into
    // a new one, so the count need not match what the loop below finds.
    for (int32 hit = text.IFindFirst("<LIBRARY>"); hit >= 0;
         hit = text.IFindFirst("<LIBRARY>", hit + 1))
        ++count;
    result.sources.resize(count);
    Print(result.printed, "CreateSources:\tEntered\nCreateSources:\tThere are ~%i sources\n",
          count);
    for (int32 i = 0; i < count; ++i) {
        // Searched from the start each time, because a cut may have formed a tag ahead of the
        // place where it was made.
        const int32 start = text.IFindFirst("<LIBRARY>");
        if (start < 0)
            return Print(result.printed, "XMLPrefs:\tError creating sources!\n"), result;
        BString element;
        // The 10 is the length of </LIBRARY>. When that tag is missing the search gives -1 and the
        // length becomes 9 - start: for "junk<LIBRARY>" start is 4, so the 5 characters "<LIBR"
        // are moved and the search for <NAME> fails.
        text.MoveInto(element, start, text.IFindFirst("</LIBRARY>", start) - start + 10);
        // The closing bracket is part of the match, so <ITEM START> and <LIST END> stay. The tags
        // go one after the other, so removing one can form another that comes later in the list.
        for (const char* tag : {"<LIBRARY>", "</LIBRARY>", "<SOURCE>", "</SOURCE>", "<DATA>",
                                "</DATA>", "<LIST>", "</LIST>", "<ITEM>", "</ITEM>"})
            element.IRemoveAll(tag);
        for (int32 field = 0; field < SourceField::COUNT; ++field) {
            const SourceTag& tag = kSourceTags[field];
            const int32 from = element.IFindFirst(tag.start);
            const int32 to = element.IFindFirst(tag.end, from);
            // The start tag is named when both are missing. The two messages differ by a blank
            // before the line feed.
            if (from < 0 || to < 0) {
                Print(result.printed,
                      from < 0 ? "CreateSources:\tCouldn't find %s\n"
                               : "CreateSources:\tCouldn't find %s \n",
                      from < 0 ? tag.start : tag.end);
                return Print(result.printed, "XMLPrefs:\tError creating sources!\n"), result;
            }
            const int32 end = to + static_cast<int32>(strlen(tag.end));
            BString value;
            // Moving the field out shortens the element, so later positions count in what is left,
            // and tags inside this field are gone for later fields.
            element.MoveInto(value, from, end - from);
            value.IRemoveAll(tag.start);
            value.IRemoveAll(tag.end);
            // The order of these steps matters. Emptiness is judged while raw line feeds are still
            // there, so a lone feed gives "" and not "NULL". Raw feeds go before escapes are
            // decoded, or the decoded feeds would be removed as well.
            if (value.IsEmpty())
                value = "NULL";
            value.RemoveAll("\n");
            value.IReplaceAll("\\n", "\n");
            value.IReplaceAll("\\r", "\r");
            result.sources[i][field] = value.String();
            Print(result.printed, "CreateSources:\t%s is \"%s\" (%i to %i)\n", tag.start,
                  value.String(), from, end);
        }
    }
    Print(result.printed, "CreateSources:\tExiting\n");
    return result;
}

// Library texts from pieces that make tags meet across the cuts: opening tags split around
// whole elements (so that a cut joins their halves), comments holding tags, grouping tags,
// elements with and without their opening tags.
std::string RandomLibrary(std::mt19937& random) {
    static const std::vector<std::string> pieces = {
        "<LIBRARY>",
        "</LIBRARY>",
        "<LIB",
        "RARY>",
        "<libr",
        "ary>",
        "</LIB",
        "<",
        ">",
        "x",
        "\n",
        "<ITEM>",
        "<ITEM START>",
        "</NAME>",
        "\\n",
        "<!-- <LIBRARY> -->",
    };
    // The bounds are inclusive: pick(24) gives 0 to 24, so an empty library can occur.
    auto pick = [&](int last) { return std::uniform_int_distribution<int>(0, last)(random); };
    std::string text;
    const int count = pick(24);
    for (int i = 0; i < count; ++i) {
        const std::string name = "s" + std::to_string(i);
        // With 16 pieces this is 0 to 19: 0 to 15 take a piece, 16 a whole element, 17 one without
        // its opening tag, 18 and 19 a split tag.
        const int choice = pick(static_cast<int>(pieces.size()) + 3);
        if (choice < static_cast<int>(pieces.size())) {
            text += pieces[choice];
        } else if (choice == static_cast<int>(pieces.size())) {
            text += Element(SampleValues(name), pick(1) == 1);
        } else if (choice == static_cast<int>(pieces.size()) + 1) {
            // An element without its opening tag, for a split one to complete.
            text += Element(SampleValues(name)).substr(9);
        } else {
            // An opening tag split around an element: cutting the element joins the halves.
            const size_t split = static_cast<size_t>(pick(8));
            const std::string element = Element(SampleValues(name));
            // Split 3 gives "<LI", the element, then "BRARY>". The element's last line feed is
            // left off, since it would stay behind after the cut and keep the halves apart. Split
            // 0 puts a whole tag after the element.
            text += std::string("<LIBRARY>").substr(0, split) +
                    element.substr(0, element.size() - 1) + std::string("<LIBRARY>").substr(split);
        }
    }
    return text;
}

TEST_F(XMLPrefsTest, MatchesCuttingEachElementOutOfTheWholeText) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 400; ++round) {
        const std::string text = RandomLibrary(random);
        const Reference expected = LiteralParse(text);
        std::unique_ptr<XMLPrefs> prefs = Load(text);
        // Skips the line with the file size, which LiteralParse does not produce.
        const size_t from = output.find("CreateSources:");
        ASSERT_EQ(output.substr(from), expected.printed) << "library: " << text;
        // Runs after failed parses as well, so fields read before the failure and those left empty
        // must agree too.
        for (size_t i = 0; i < expected.sources.size(); ++i) {
            for (int32 field = 0; field < SourceField::COUNT; ++field)
                ASSERT_EQ(prefs->GetField(i, field), expected.sources[i][field].c_str())
                    << "library: " << text;
        }
    }
}

} // namespace
