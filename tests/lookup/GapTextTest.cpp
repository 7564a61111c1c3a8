#include <gtest/gtest.h>

#include <random>

#include "lookup/GapText.h"

namespace {

// Cuts, searches, copies and the final take on a GapText and on a plain BString must always agree,
// across the join of the last cut too, and whichever way the cuts move.
TEST(GapText, AgreesWithBString) {
    std::mt19937 random(7);
    const char* needles[] = {"ab", "a", "bab", "", "ba", "abba", "Ab"};
    for (int round = 0; round < 2000; round++) {
        std::string start;
        const int length = int(random() % 24);
        for (int i = 0; i < length; i++)
            start += "abAB"[random() % 4];
        GapText gap(BString(start.c_str()));
        BString plain(start.c_str());
        const int steps = int(random() % 7);
        for (int step = 0; step < steps; step++) {
            const int32 from = int32(random() % (plain.Length() + 2)) - 1;
            const int32 count = int32(random() % 6) - 1;
            for (const char* needle : needles) {
                for (int32 at = -1; at <= plain.Length() + 1; at++)
                    ASSERT_EQ(gap.IFindFirst(needle, at), plain.IFindFirst(needle, at))
                        << start << " needle " << needle << " from " << at;
            }
            BString copy;
            plain.CopyInto(copy, from, count);
            ASSERT_EQ(gap.Copy(from, count), copy);
            gap.Remove(from, count);
            plain.Remove(from, count);
            ASSERT_EQ(gap.Length(), plain.Length());
            ASSERT_EQ(gap.Copy(0, gap.Length()), plain);
        }
        // Taking the bytes, with or without a cut before, gives what a copy gives and leaves
        // the text empty.
        const int32 from = int32(random() % (plain.Length() + 2)) - 1;
        const int32 count = int32(random() % 8) - 1;
        BString copy;
        plain.CopyInto(copy, from, count);
        ASSERT_EQ(gap.Take(from, count), copy) << start << " from " << from << " count " << count;
        ASSERT_EQ(gap.Length(), 0);
    }
}

} // namespace
