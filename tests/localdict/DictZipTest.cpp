/*
 * Checks random access into a dictzip file against the plain text it was made from. Each test
 * starts from a fresh archive, compressed by the real dictzip program and opened by DictZip in
 * SetUp.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lookup/DictZip.h"
#include "tests/localdict/TestSupport.h"

using namespace localdict_test;

namespace {

// About eight of dictzip's chunks of text that compresses like a dictionary's.
std::string SampleText() {
    // Engine output is used directly with %, so the fixed seed gives the same text on every
    // platform.
    std::mt19937 random(7);
    const char* words[] = {"house", "n", "1:", "dwelling", "[syn:", "{firm}", "the", "of", "é"};
    std::string text;
    while (text.size() < 8 * 58315 + 1234) {
        text += words[random() % 9];
        text += random() % 9 == 0 ? "\n    " : " ";
    }
    return text;
}

class DictZipRead : public testing::Test {
protected:
    void SetUp() override {
        std::string dictzip = FindProgram("dictzip");
        ASSERT_FALSE(dictzip.empty()) << MissingProgram("dictzip", "dictzip");
        text = SampleText();
        WriteFile(folder.File("sample.dict"), text);
        // dictzip replaces sample.dict with sample.dict.dz, so the plain bytes remain only in
        // text.
        ASSERT_TRUE(RunCommand(dictzip + " " + folder.File("sample.dict")));
        ASSERT_EQ(zip.SetTo(folder.File("sample.dict.dz").c_str()), B_OK);
    }

    TestHome folder;
    std::string text;
    DictZip zip;
};

TEST_F(DictZipRead, GivesTheSameBytesAsThePlainText) {
    ASSERT_EQ(zip.Size(), text.size());
    std::mt19937_64 random(11);
    std::string range;
    for (int i = 0; i < 3000; i++) {
        uint64 offset = random() % text.size();
        // Mostly definition-sized ranges, some spanning several chunks.
        uint64 length = random() % (i % 10 == 0 ? 150000 : 3000);
        // Cut at the end of the text, so each range is valid; a length of 0 can occur.
        length = std::min<uint64>(length, text.size() - offset);
        ASSERT_EQ(zip.Read(offset, length, &range), B_OK);
        // Comparing with == keeps a failure to offset and length instead of printing whole ranges.
        ASSERT_TRUE(range == text.substr(offset, length)) << offset << "+" << length;
    }
    ASSERT_EQ(zip.Read(0, text.size(), &range), B_OK);
    EXPECT_TRUE(range == text);
    EXPECT_EQ(zip.Read(text.size(), 0, &range), B_OK);
    EXPECT_TRUE(range.empty());
}

TEST_F(DictZipRead, RefusesRangesBeyondTheText) {
    std::string range;
    EXPECT_EQ(zip.Read(text.size() - 1, 2, &range), B_BAD_VALUE);
    EXPECT_EQ(zip.Read(text.size() + 1, 0, &range), B_BAD_VALUE);
    // 1 + UINT64_MAX wraps to 0, so a check on the plain sum would let this range through.
    EXPECT_EQ(zip.Read(1, UINT64_MAX, &range), B_BAD_VALUE);
}

} // namespace
