#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "lookup/DictMatchRules.h"
#include "tests/localdict/TestSupport.h"

namespace {

struct KeyCase {
    uint32 flags;
    const char* word;
    const char* key;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.flags << " " << localdict_test::Escaped(c.word);
}

class DictMatchRulesKey : public testing::TestWithParam<KeyCase> {};

// The outcomes were taken from dictd 1.13 with databases made by dictfmt in each mode.
TEST_P(DictMatchRulesKey, MatchesAsDictd) {
    DictMatchRules rules;
    rules.SetFlags(GetParam().flags);
    EXPECT_EQ(rules.Key(GetParam().word), GetParam().key);
}

constexpr uint32 kAll = DictMatchRules::kAllChars;
constexpr uint32 kUtf8 = DictMatchRules::kUtf8;

INSTANTIATE_TEST_SUITE_P(
    Cases, DictMatchRulesKey,
    testing::Values(
        // By default case folds and only letters, digits and blanks count; blanks stay.
        KeyCase{0, "X-Ray", "xray"}, KeyCase{0, "U.S.", "us"}, KeyCase{0, "a\tb", "a b"},
        KeyCase{0, " give  up ", " give  up "}, KeyCase{0, "...", ""},
        // Bytes above ASCII count as they are.
        KeyCase{0, "Caf\xC3\x89", "caf\xC3\x89"},
        // "allchars": every character counts.
        KeyCase{kAll, "X-Ray", "x-ray"}, KeyCase{kAll, "U.S.", "u.s."},
        // UTF-8: Unicode letters fold and Unicode punctuation drops out.
        KeyCase{kUtf8, "CAF\xC3\x89-Bar\xC2\xBB",
                "caf\xC3\xA9"
                "bar"},
        KeyCase{kUtf8 | kAll, "\xC3\x85NGSTR\xC3\x96M-x", "\xC3\xA5ngstr\xC3\xB6m-x"},
        // An invalid sequence counts as its bytes.
        KeyCase{kUtf8,
                "A\xFF"
                "B",
                "a\xFF"
                "b"},
        KeyCase{DictMatchRules::kCaseSensitive, "Apple", "Apple"}),
    [](const auto& info) {
        const auto& c = info.param;
        return test_names::Join({"Flags" + test_names::Part(c.flags), test_names::Part(c.word)});
    });

TEST(DictMatchRules, ReadsTheFlagsOfBothKindsOfIndex) {
    EXPECT_EQ(DictMatchRules::FlagOf("00-database-allchars"), kAll);
    EXPECT_EQ(DictMatchRules::FlagOf("00databaseutf8"), kUtf8);
    EXPECT_EQ(DictMatchRules::FlagOf("00-database-short"), 0u);
}

TEST(DictMatchRules, SplitsUtf8KeysIntoCharacters) {
    DictMatchRules rules;
    rules.SetFlags(kUtf8);
    std::vector<std::string_view> characters = rules.Characters("a\xC3\xA9z");
    ASSERT_EQ(characters.size(), 3u);
    EXPECT_EQ(characters[1], "\xC3\xA9");
}

} // namespace
