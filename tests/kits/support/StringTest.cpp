/*
 * Checks BString's searching, replacing, comparing and editing, together with the helpers
 * FindEachIgnoreCase and CountByte. Tables of cases drive the find and replace tests, running the
 * case-sensitive and the case-insensitive call on the same input. The searches and counts are also
 * compared with simpler ways of getting the same answer, over random texts whose fixed seeds
 * repeat them on every run. The remaining tests cover the edges: null and empty strings, NUL
 * bytes, ranges out of bounds, and arguments that point into the string being changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CaseName.h"
#include "String.h"

namespace {

// Offsets are in bytes, and -1 means that nothing was found. The last two fields are the results
// expected from FindFirst and IFindFirst.
struct FindCase {
    const char* text;
    const char* needle;
    int32 from;
    int32 sensitive;
    int32 insensitive;
};

class BStringFind : public testing::TestWithParam<FindCase> {};

TEST_P(BStringFind, FindsFirstOccurrenceAtOrAfterOffset) {
    const FindCase& c = GetParam();
    BString text(c.text);
    EXPECT_EQ(text.FindFirst(c.needle, c.from), c.sensitive);
    EXPECT_EQ(text.IFindFirst(c.needle, c.from), c.insensitive);
}

// An empty needle is found at the start offset itself, while a negative start or one past the end
// finds nothing. In the last case the needle fits only where its final B meets the b that ends the
// text, at 10, after many near misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, BStringFind,
    testing::Values(FindCase{"<LIBRARY><library>", "<library>", 0, 9, 0},
                    FindCase{"<LIBRARY><library>", "<library>", 1, 9, 9},
                    FindCase{"abcabc", "abc", 3, 3, 3}, FindCase{"abcabc", "abc", 4, -1, -1},
                    FindCase{"abc", "abc", -1, -1, -1}, FindCase{"abc", "", 1, 1, 1},
                    FindCase{"abc", "abcd", 0, -1, -1}, FindCase{"abc", "c", 3, -1, -1},
                    FindCase{"abc", "x", 99, -1, -1},
                    // Only ASCII letters fold; other bytes compare exactly.
                    FindCase{"\xC3\x84X", "\xC3\xA4x", 0, -1, -1},
                    FindCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "AAAAAAAAAAAAAAAAAAAAAB", 0, -1,
                             10}),
    [](const auto& info) {
        // Test names must be unique within a suite, so the start offset is part of them: the first
        // two cases differ in nothing else.
        const auto& c = info.param;
        return test_names::Join({test_names::Part(c.text), "Find", test_names::Part(c.needle),
                                 "From", test_names::Part(c.from)});
    });

// The search takes sixty-four bytes at a time and compares candidates in full: every length
// of text and needle (short and long), every start, and hits at block edges and in the tail
// give the first hit at or after the start, as comparing position by position does.
TEST(BString, CaseInsensitiveSearchFindsTheFirstHitOfEveryLengthAndStart) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; };
    // Tries each position in turn, simple enough to be trusted as the measure. The bound adds the
    // needle's size to the position instead of subtracting it from the text's, which would wrap
    // around for a needle longer than the text.
    auto reference = [&](const std::string& text, const std::string& needle, size_t from) {
        for (size_t at = from; at + needle.size() <= text.size(); ++at) {
            size_t k = 0;
            while (k < needle.size() && fold(text[at + k]) == fold(needle[k]))
                ++k;
            if (k == needle.size())
                return int32(at);
        }
        return int32(-1);
    };
    std::mt19937 random(15);
    // The characters '@' and '[' stand directly before 'A' and after 'Z', so a folding range that
    // is one too wide gives false hits. The byte above 127 must not fold either.
    const char letters[] = {'a', 'A', 'b', 'B', ' ', '\xC3', '@', '['};
    // Covers every length up to 90, past the first block of sixty-four, then every seventh up to
    // 160, past the second.
    for (size_t length = 1; length <= 160; length += (length < 90 ? 1 : 7)) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += letters[random() % sizeof(letters)];
        for (size_t size = 1; size <= 20 && size <= length; ++size) {
            // A needle from the text (so there is a hit) and one that is mostly not there.
            const size_t at = random() % (length - size + 1);
            std::string present = text.substr(at, size);
            // Raises some of the small letters, so that the needle usually differs from the text
            // in case but still matches it.
            for (char& c : present)
                c = (random() % 2 != 0 && c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
            // Runs of the letter a match most of this needle before its last byte fails. It may
            // occur by chance, above all at size 1, and then the reference gives the offset.
            const std::string absent = std::string(size - 1, 'a') + "b";
            for (const std::string& needle : {present, absent}) {
                // Includes the start just past the last byte, where nothing can be found.
                for (size_t from = 0; from <= length; ++from) {
                    SCOPED_TRACE(testing::Message()
                                 << '"' << text << "\" \"" << needle << "\" from " << from);
                    ASSERT_EQ(BString(text.c_str()).IFindFirst(needle.c_str(), int32(from)),
                              reference(text, needle, from));
                }
            }
        }
    }
}

// Every hit at once is what searching again after each hit finds, for short needles and long
// ones, overlapping hits included (the search goes on after the whole of each).
TEST(BString, EachHitIsFoundAsSearchingAgainFindsIt) {
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Between 0 and 299 bytes, so empty texts occur too.
        const size_t length = random() % 300;
        for (size_t i = 0; i < length; ++i)
            text += "aAb "[random() % 4];
        for (const std::string& needle :
             std::vector<std::string>{"a", "Ab", "aa", " a ", "AbA", std::string(18, 'a')}) {
            // Each search resumes after the whole of the previous hit: in "aaa" the needle "aa" is
            // found at 0 only, because the next search starts at 2.
            std::vector<size_t> expected;
            const BString string(text.c_str());
            for (int32 at = string.IFindFirst(needle.c_str()); at >= 0;
                 at = string.IFindFirst(needle.c_str(), at + int32(needle.size())))
                expected.push_back(size_t(at));
            ASSERT_EQ(BPrivate::FindEachIgnoreCase(text, needle), expected)
                << '"' << text << "\" \"" << needle << '"';
        }
    }
}

// Counted a block at a time, each count of a block's sums started afresh before it overflows:
// texts of every length up to past the first restart, with the byte anywhere, or everywhere.
TEST(BString, ByteCountsAreThoseOfEveryPosition) {
    std::mt19937 random(31);
    // The lengths lie on either side of 16 and of 4080, which is 16 times 255, the largest value a
    // byte holds. The last one goes well beyond both.
    for (size_t length : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(4079),
                          size_t(4080), size_t(4081), size_t(9000)}) {
        // A percentage: the remainder runs from 0 to 99, so 0 gives no line feeds and 100 gives
        // nothing else.
        for (int fill : {0, 3, 100}) {
            std::string text;
            for (size_t i = 0; i < length; ++i)
                text += int(random() % 100) < fill ? '\n' : char('a' + random() % 26);
            ASSERT_EQ(BPrivate::CountByte(text, '\n'),
                      size_t(std::count(text.begin(), text.end(), '\n')))
                << length << " bytes, " << fill << "% line feeds";
        }
    }
}

struct ReplaceCase {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* replaceAll;
    const char* iReplaceAll;
};

class BStringReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(BStringReplace, ReplacesEveryOccurrenceOfTheOriginalText) {
    const ReplaceCase& c = GetParam();
    BString sensitive(c.text);
    sensitive.ReplaceAll(c.oldText, c.newText);
    EXPECT_STREQ(sensitive.String(), c.replaceAll);
    // Starts from the original text again, because replacing changes the string in place.
    BString insensitive(c.text);
    insensitive.IReplaceAll(c.oldText, c.newText);
    EXPECT_STREQ(insensitive.String(), c.iReplaceAll);
}

// In the first case the new & and the amp; after it spell &amp; once more, which has to stay. An
// empty search text leaves the string as it is instead of matching everywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, BStringReplace,
    testing::Values(
        // The replacement is never scanned again.
        ReplaceCase{"&amp;amp;", "&amp;", "&", "&amp;", "&amp;"},
        ReplaceCase{"aaa", "a", "aa", "aaaaaa", "aaaaaa"},
        // Left to right, without overlapping.
        ReplaceCase{"aaaa", "aa", "b", "bb", "bb"}, ReplaceCase{"aaa", "aa", "b", "ba", "ba"},
        ReplaceCase{"<BR>x<br>", "<br>", "\n", "<BR>x\n", "\nx\n"},
        ReplaceCase{"$WORD $word", "$word", "cat", "$WORD cat", "cat cat"},
        ReplaceCase{"abc", "", "x", "abc", "abc"}, ReplaceCase{"", "a", "b", "", ""},
        ReplaceCase{"abc", "abc", "", "", ""},
        // Replacements no longer than the text they replace are written over the text.
        ReplaceCase{"a\rb\r\rc\r", "\r", "", "abc", "abc"},
        ReplaceCase{"xAxa", "a", "b", "xAxb", "xbxb"}),
    [](const auto& info) {
        const auto& c = info.param;
        return test_names::Join({test_names::Part(c.text), "Replace", test_names::Part(c.oldText),
                                 "By", test_names::Part(c.newText)});
    });

// The texts may be parts of the string being changed.
TEST(BString, ReplacesWithTextsOfItsOwn) {
    BString text("abcabc");
    // The arguments are "abc" and "bc" inside the string's own buffer, so their text has to
    // survive while that buffer is rewritten. Both halves are replaced, giving "bcbc".
    text.ReplaceAll(text.String() + 3, text.String() + 4);
    EXPECT_STREQ(text.String(), "bcbc");
    BString removed("xyxy");
    // Searches for the second "xy" and removes both, including the one the argument points at.
    removed.IRemoveAll(removed.String() + 2);
    EXPECT_STREQ(removed.String(), "");
}

TEST(BString, StringIsNeverNull) {
    EXPECT_STREQ(BString().String(), "");
    EXPECT_STREQ(BString(nullptr).String(), "");
    BString text("abc");
    text.Remove(0, 3);
    EXPECT_STREQ(text.String(), "");
    EXPECT_EQ(text.Length(), 0);
}

TEST(BString, NulEndsTheTakenText) {
    const char bytes[] = {'a', 'b', '\0', 'c', 'd'};
    BString text;
    // The count is only an upper limit: of the 5 bytes the two before the NUL are taken. In the
    // next call the count ends the text first, and no terminator is needed.
    text.Append(bytes, 5);
    EXPECT_EQ(text.Length(), 2);
    text.SetTo(bytes, 1);
    EXPECT_STREQ(text.String(), "a");
    EXPECT_STREQ(BString(std::string(bytes, 5)).String(), "ab");
    EXPECT_EQ(BString(std::string("whole")).Length(), 5);
}

TEST(BString, RangesAreClamped) {
    BString text("0123456789");
    BString part;
    text.CopyInto(part, 8, 10);
    EXPECT_STREQ(part.String(), "89");
    // A negative start gives an empty result; the range is not shifted to begin at 0.
    text.CopyInto(part, -1, 2);
    EXPECT_STREQ(part.String(), "");
    text.MoveInto(part, 2, 3);
    EXPECT_STREQ(part.String(), "234");
    EXPECT_STREQ(text.String(), "0156789");
    text.Remove(5, 100);
    EXPECT_STREQ(text.String(), "01567");
    // Neither range touches the text, which has 5 bytes by now, so both calls change nothing. They
    // can be chained because Remove returns the string.
    text.Remove(-1, 2).Remove(9, 1);
    EXPECT_STREQ(text.String(), "01567");
    // Reading outside the text gives 0, also at the offset equal to the length.
    EXPECT_EQ(text.ByteAt(-1), 0);
    EXPECT_EQ(text.ByteAt(5), 0);
    EXPECT_EQ(text.ByteAt(4), '7');
}

TEST(BString, AppendsNumbersAndText) {
    BString text;
    // Floats are written with two decimals, whole numbers included.
    text << "n=" << int32(-12) << ' ' << 235.0f << ' ' << 2.5f << ' ' << BString("x");
    text.Append("yz", 1);
    EXPECT_STREQ(text.String(), "n=-12 235.00 2.50 xy");
}

TEST(BString, ReplaceFirstAndCountedReplace) {
    BString text("a-A-a-A");
    // The limit of 1 stops after the first hit, even though the other letters would match without
    // regard to case.
    text.IReplace("a", "b", 1);
    EXPECT_STREQ(text.String(), "b-A-a-A");
    text.ReplaceFirst("A", "c");
    EXPECT_STREQ(text.String(), "b-c-a-A");
    // The last argument is the start offset: the a at 4 lies before it and stays, while the A at 6
    // is replaced. The limit of 5 is not reached.
    text.IReplace("a", "d", 5, 5);
    EXPECT_STREQ(text.String(), "b-c-a-d");
    text.IRemoveAll("B-");
    EXPECT_STREQ(text.String(), "c-a-d");
}

TEST(BString, ComparesWithAndWithoutCase) {
    BString text("Yes");
    EXPECT_TRUE(text == "Yes");
    EXPECT_FALSE(text == "yes");
    EXPECT_EQ(text.ICompare("yES"), 0);
    // When one text is the beginning of the other, the shorter one comes first.
    EXPECT_LT(text.ICompare("yesterday"), 0);
    EXPECT_GT(text.ICompare("ye"), 0);
    EXPECT_EQ(BString().ICompare(""), 0);
}

} // namespace
