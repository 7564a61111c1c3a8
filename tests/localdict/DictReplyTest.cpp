/*
 * Pins the exact bytes DictReply appends to a reply: definitions with their status line and
 * closing dot, the count line, and the two endings. The calls add to the same BString, so a full
 * answer comes from calling them in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "lookup/DictReply.h"
#include "tests/localdict/TestSupport.h"

namespace {

struct TextCase {
    // A std::string and not a C string, because one case holds a NUL byte in the middle.
    std::string text;
    const char* sent;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << localdict_test::Escaped(c.text);
}

class DictReplyText : public testing::TestWithParam<TextCase> {};

// Each case is what dictd 1.13 sends for the same text in its .dict file, except the last
// line holding only ".", which dictd sends unstuffed and so ends the definition early.
TEST_P(DictReplyText, WritesTheTextAsDictdDoes) {
    BString reply;
    DictReply::AppendDefinition(&reply, "w", "db", "Db", GetParam().text);
    EXPECT_STREQ(reply.String(),
                 (std::string("151 \"w\" db \"Db\"\r\n") + GetParam().sent + ".\r\n").c_str());
}

// Only a line that is exactly "." gets a second dot: ".x" and ".." stay, and so does ".\r", where
// the carriage return belongs to the line. Each line feed becomes "\r\n", and a last line without
// one gets it too. A NUL ends the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictReplyText,
    testing::Values(TextCase{"a\nb\n", "a\r\nb\r\n"}, TextCase{"", ""}, TextCase{"\n", "\r\n"},
                    TextCase{"no final feed", "no final feed\r\n"},
                    TextCase{"a\n.\n.x\n..\n. \n", "a\r\n..\r\n.x\r\n..\r\n. \r\n"},
                    TextCase{"a\n.", "a\r\n..\r\n"}, TextCase{"a\rb\r", "a\rb\r\r\n"},
                    TextCase{"a\r\n.\r\n", "a\r\r\n.\r\r\n"},
                    TextCase{std::string("cut\0here\n", 9), "cut\r\n"}),
    [](const auto& info) {
        const auto& c = info.param;
        return test_names::Part(c.text);
    });

TEST(DictReply, QuotesTheHeadwordButNotTheDescription) {
    BString reply;
    // Quotes and backslashes in the headword gain a backslash; the description keeps its inner
    // quotes bare.
    DictReply::AppendDefinition(&reply, "say \"hi\" \\o/", "q", "The \"Q\" dict", "x\n");
    EXPECT_STREQ(reply.String(),
                 "151 \"say \\\"hi\\\" \\\\o/\" q \"The \"Q\" dict\"\r\nx\r\n.\r\n");
}

TEST(DictReply, FramesTheDefinitionsAndTheNoMatchAnswer) {
    BString reply;
    DictReply::AppendDefinitionCount(&reply, 2);
    DictReply::AppendEnd(&reply, 2);
    EXPECT_STREQ(reply.String(), "150 2 definitions retrieved\r\n"
                                 "250 ok [d/m/c = 2/0/0; 0.000r 0.000u 0.000s]\r\n"
                                 "221 bye [d/m/c = 0/0/0; 0.000r 0.000u 0.000s]\r\n");
    // Emptied first, since the next call would otherwise append to the earlier answer.
    reply = "";
    DictReply::AppendNoMatch(&reply);
    EXPECT_STREQ(reply.String(), "552 no match [d/m/c = 0/0/0; 0.000r 0.000u 0.000s]\r\n"
                                 "221 bye [d/m/c = 0/0/0; 0.000r 0.000u 0.000s]\r\n");
}

} // namespace
