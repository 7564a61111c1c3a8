// A lookup at a local source through the lookup engine: the reply of the offline dictionary
// goes the way of a remote reply from its evaluation on, into definitions, titles and the
// status line of a window kept in memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "SampleDictionary.h"
#include "StdoutCapture.h"
#include "TestHome.h"
#include "library/XMLPrefs.h"
#include "lookup/LocalDictionaries.h"
#include "lookup/SourceLookup.h"

namespace {

using Texts = std::vector<std::string>;

class LocalLookupTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BuildSampleDictionary(home.Path()), "");
        SetLocalSource(host, sample);
        // A non-zero value, so that the tests can tell from the 0 they find afterwards that the
        // lookup itself cleared it.
        host.searchThread = 42;
    }

    // Returns once the lookup has ended and keeps its output in printed. The host is not reset, so
    // a second call starts from the state the first one left.
    int32 LookUp(const char* word) {
        host.word = word;
        int32 result = 0;
        printed = PrintedBy([&] { result = SourceLookup(host).RunLocal(dictionaries); });
        return result;
    }

    TestHome home;
    // Built from home, which therefore has to stay declared above it: members are initialised in
    // the order of declaration.
    const std::string sample = home.Path() + "/sample";
    MemoryHost host;
    LocalDictionaries dictionaries;
    std::string printed;
};

// What the sample dictionary holds for "bank", in the order the window pages through it; the first
// entry is the one shown at the end of a lookup.
const Texts kBankDefinitions = {
    "\"bank\" sample \"Sample Dictionary\"\nbank\n"
    "   The land beside a river: a bank of the river is its {shore}.",
    "\"bank\" sample \"Sample Dictionary\"\nbank\n   A business that keeps money; see {money}."};

// The positions of the lines in printed, -1 for a missing one.
std::vector<size_t> Positions(const std::string& printed, const Texts& lines) {
    std::vector<size_t> positions;
    // Each search starts again at the beginning, so a line printed twice counts with its first
    // position.
    for (const std::string& line : lines)
        positions.push_back(printed.find(line));
    return positions;
}

} // namespace

TEST_F(LocalLookupTest, AWordWithSeveralEntriesShowsThemAll) {
    // Tabs and line ends are deleted from the word, as for a remote lookup.
    EXPECT_EQ(LookUp("ba\tnk\r\n"), 0);
    EXPECT_EQ(host.UsedDefinitions(), kBankDefinitions);
    EXPECT_EQ(host.shownText, kBankDefinitions[0]);
    // The title counts from one, the splitter's statuses below from zero: two definitions give "1
    // of 2" here, but "0 of 1" and "1 of 1" there.
    EXPECT_EQ(host.title, "Verbarium: 1 of 2");
    EXPECT_TRUE(host.nextEnabled);
    EXPECT_EQ(host.label, "Clear");
    EXPECT_EQ(host.searchState, 2);
    EXPECT_EQ(host.searchThread, 0);
    EXPECT_FALSE(host.lookupFailed);
    EXPECT_EQ(host.Statuses(), (Texts{"Splitting definitions", "Found definition 0 of 1",
                                      "Found definition 1 of 1", "Done"}));

    const std::vector<size_t> positions =
        Positions(printed, {"RemoteSearch:\t1 is \"local\"\n", "RemoteSearch:\t15 is \"552 \"\n",
                            "LocalSearch:\tLooking up \"bank\" in " + sample + "\n",
                            "RemoteSearch:\tFinal buffer\n150 2 definitions retrieved\r\n",
                            "RemoteSearch:\tThere are approximately 1 defs.\n"});
    // Checked apart from the order, because npos is the largest size_t: with only the last line
    // missing, the positions would still be sorted.
    EXPECT_EQ(std::count(positions.begin(), positions.end(), std::string::npos), 0) << printed;
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << printed;
    EXPECT_EQ(printed.find("RemoteSearch:\tSource:"), std::string::npos) << "nothing is sent";
}

// Near words end like a found one, with result 0, state 2 and a single definition; the last status
// tells the user that the match was not exact.
TEST_F(LocalLookupTest, AMissingWordWithNearHeadwordsShowsThemAsLinks) {
    EXPECT_EQ(LookUp("wrod"), 0);
    EXPECT_EQ(host.UsedDefinitions(), Texts{"\"wrod\" sample \"Sample Dictionary\"\nwrod\n"
                                            "    No exact match. Similar words:\n    {word}"});
    EXPECT_EQ(host.title, "Verbarium: 1 of 1");
    EXPECT_EQ(host.searchState, 2);
    EXPECT_FALSE(host.lookupFailed);
    // Said after the splitter's "Done", which would not tell that the word was not found.
    const Texts statuses = host.Statuses();
    // Stops the test before size() - 2, which is unsigned and would wrap round with fewer than two
    // statuses.
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[statuses.size() - 2], "Done");
    EXPECT_EQ(statuses.back(), "No exact match for 'wrod'; similar words shown");
    EXPECT_EQ(host.label, "Clear");
}

struct FailureCase {
    const char* name;
    const char* word;
    // The location's last component, within the test's home.
    const char* database;
    // Goes into the NO_RESULTS field, and so decides how the reply for an unknown word is judged:
    // for "xyzzy", "552 " ends in "No matches found" and "NULL" in another error.
    const char* noResults;
    const char* error;
    const char* title;
};

// GoogleTest finds this by its name and argument type and prints the case name in messages in
// place of the struct's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalLookupFailures : public LocalLookupTest,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(LocalLookupFailures, EndAsAFailedLookup) {
    const FailureCase& failure = GetParam();
    // An index without its data is a damaged database.
    ASSERT_TRUE(WriteFileText(home.Path() + "/broken.index", ReadFileText(sample + ".index")));
    // Replaces the location from SetUp; "nothing" names no file that the test creates, while
    // "broken" has just the index written above.
    host.fields[SourceField::LOCATION] = (home.Path() + "/" + failure.database).c_str();
    host.fields[SourceField::NO_RESULTS] = failure.noResults;

    EXPECT_EQ(LookUp(failure.word), -1);
    const Texts events = host.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), std::string("error: ") + failure.error),
              events.end())
        << testing::PrintToString(events);
    EXPECT_EQ(host.status, failure.error);
    EXPECT_EQ(host.title, failure.title);
    EXPECT_EQ(host.label, "Clear");
    EXPECT_TRUE(host.lookupFailed);
    EXPECT_EQ(host.searchState, 1);
    EXPECT_EQ(host.searchThread, 0);
    EXPECT_EQ(host.shownText, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalLookupFailures,
    testing::Values(FailureCase{"NoNearWords", "xyzzy", "sample", "552 ", "No matches found",
                                "Verbarium... No Results"},
                    FailureCase{"NoResultsMarkerNotSet", "xyzzy", "sample", "NULL",
                                "Could not seperate results", "Verbarium... No Results"},
                    FailureCase{"MissingDatabase", "bank", "nothing", "552 ",
                                "Dictionary not found", "Verbarium... Error"},
                    FailureCase{"DamagedDatabase", "bank", "broken", "552 ",
                                "Dictionary is damaged", "Verbarium... Error"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped library's offline source against Debian's WordNet.
TEST_F(LocalLookupTest, TheShippedWordNetSourceReadsTheInstalledWordNet) {
    ASSERT_EQ(access("/usr/share/dictd/wn.index", R_OK), 0)
        << "WordNet is not installed: install the Debian package dict-wn";
    XMLPrefs library(VERBARIUM_SOURCE_DIR "/data/Verbarium.xml");
    ASSERT_EQ(library.GetField(0, SourceField::TYPE), "local");
    // Clears what SetUp stored for the sample source, so that the lookup below depends on the
    // library's fields alone.
    for (BString& field : host.fields)
        field = "";
    ASSERT_EQ(library.GetSource(0, host.fields), 0);

    EXPECT_EQ(LookUp("house"), 0);
    EXPECT_EQ(host.title, "Verbarium: 1 of 1");
    // With position 0, rfind can match only at the start, so this checks the beginning of the text
    // and leaves the rest of the long entry open.
    EXPECT_EQ(host.shownText.rfind("\"house\" wn \"WordNet (r) 3.0 (2006)\"\nhouse\n    n 1: a "
                                   "dwelling",
                                   0),
              0u)
        << host.shownText;
    EXPECT_NE(host.shownText.find("[syn: {firm}, {house}, {business firm}]"), std::string::npos);
    EXPECT_EQ(host.status, "Done");

    EXPECT_EQ(LookUp("wrod"), 0);
    EXPECT_NE(host.shownText.find("{word}"), std::string::npos) << host.shownText;
    EXPECT_EQ(host.status, "No exact match for 'wrod'; similar words shown");
}
