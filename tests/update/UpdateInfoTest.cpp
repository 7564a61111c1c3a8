// The update information: preparation, sections and the version rule.
#include <gtest/gtest.h>

#include "update/UpdateInfo.h"

namespace {

BString Prepared(const char* text) {
    BString prepared(text);
    PrepareUpdateInfo(&prepared);
    return prepared;
}

TEST(UpdateInfoTest, PreparationDropsThePreambleAndCarriageReturns) {
    EXPECT_STREQ(Prepared("Update\r\n\r\n[version]\r\n0096\r\n\r\n[message]\r\nNew\r\n").String(),
                 "[version]\n0096\n\n[message]\nNew\n");
    // Only the first paragraph goes.
    EXPECT_STREQ(Prepared("one\n\ntwo\n\nthree").String(), "two\n\nthree");
    // Without an empty line the text is used from its first character.
    EXPECT_STREQ(Prepared("[version]\n0096\n").String(), "[version]\n0096\n");
    // With nothing after the empty line the result is empty; the preamble is not used in its
    // place.
    EXPECT_STREQ(Prepared("preamble only\n\n").String(), "");
}

TEST(UpdateInfoTest, SectionValuesRunToTheNextSectionOrTheEnd) {
    // The message contains an empty line of its own, which does not end it. The value stops before
    // the empty line that is followed by the next header.
    const BString text("[version]\n0096\n\n[message]\nLine one\n\nstill the message\n\n"
                       "[file]\nhttp://host/file\n\n[execute]\n#!/bin/sh\necho caf\xc3\xa9\n");
    EXPECT_STREQ(GetSection(text, "version").String(), "0096");
    EXPECT_STREQ(GetSection(text, "message").String(), "Line one\n\nstill the message");
    EXPECT_STREQ(GetSection(text, "file").String(), "http://host/file");
    // The last value keeps the text's final line end and every byte before it.
    EXPECT_STREQ(GetSection(text, "execute").String(), "#!/bin/sh\necho caf\xc3\xa9\n");
    // A section that is not there reads the same as one with an empty value.
    EXPECT_STREQ(GetSection(text, "webpage").String(), "");
    EXPECT_STREQ(GetSection(text, "Version").String(), "") << "names are matched with case";
}

TEST(UpdateInfoTest, TheFirstHeaderCountsWhereverItStands) {
    // The search for [file] finds the one inside the message first. Its value starts on the
    // following line and stops before the real header, which gives "below" and not the address.
    const BString text("[message]\nSee the [file]\nbelow\n\n[file]\nhttp://host/real\n");
    EXPECT_STREQ(GetSection(text, "file").String(), "below");
}

// The comparison is of bytes, not numbers: "1" beats "0095" at its first byte, and "009" loses as
// a mere beginning of it. Anything appended, even a line end, makes the text greater. The byte
// 0xc3 must count as unsigned, or it would sort below the digits.
TEST(UpdateInfoTest, AnOfferIsNewerOnlyWhenItComparesGreaterBytewise) {
    const struct {
        const char* offered;
        bool newer;
    } cases[] = {
        {"0096", true}, {"0095", false}, {"0094", false},    {"0095\n", true}, {"009", false},
        {"1", true},    {"", false},     {"\xc3\xa9", true}, {"00950", true},  {"0095 ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(BString(c.offered), "0095"), c.newer) << '"' << c.offered << '"';
}

} // namespace
