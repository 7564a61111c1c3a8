#include <gtest/gtest.h>

#include <string>

#include "DictServer.h"
#include "lookup/LocalDictionaries.h"
#include "tests/localdict/TestSupport.h"

using namespace localdict_test;

namespace {

const char* const kDatabases[] = {"plain", "zipped", "allchars"};

class DictdComparison : public testing::Test {
protected:
    void SetUp() override {
        std::string sample = std::string(TEST_FIXTURE_DIR) + "/sample.txt";
        ASSERT_EQ(BuildDatabase(sample, folder.File("plain"), "", false), "");
        ASSERT_EQ(BuildDatabase(sample, folder.File("zipped"), "", true), "");
        ASSERT_EQ(BuildDatabase(sample, folder.File("allchars"), "--allchars", true), "");
        std::string utf8 = std::string(TEST_FIXTURE_DIR) + "/utf8.txt";
        ASSERT_EQ(BuildDatabase(utf8, folder.File("utf8"), "--utf8", true), "");
        ASSERT_EQ(server.Serve(folder.Path(), {{"plain", folder.File("plain"), false},
                                               {"zipped", folder.File("zipped"), true},
                                               {"allchars", folder.File("allchars"), true},
                                               {"utf8", folder.File("utf8"), true}}),
                  "");
    }

    void ExpectSameReply(const std::string& database, const std::string& word) {
        BString reply, message;
        ASSERT_EQ(dictionaries.BuildDefineReply(folder.File(database).c_str(), word.c_str(), &reply,
                                                &message),
                  B_OK);
        // Words that dictd does not know are chosen with no similar words either.
        EXPECT_STREQ(message.String(), "") << database << " " << word;
        EXPECT_EQ(Comparable(reply.String()), Comparable(server.Define(database, word)))
            << database << " \"" << word << "\"";
    }

    TestHome folder;
    DictServer server;
    LocalDictionaries dictionaries;
};

TEST_F(DictdComparison, RepliesByteForByteAsDictd) {
    // Two entries with a "." line and a line starting with "."; case, punctuation and
    // blanks inside the word; a word not there.
    for (const char* database : kDatabases) {
        for (const char* word : {"apple", "APPLE", "x-ray", "u.s.", "give up", "GIVE UP", "co-op",
                                 "coop", "zebra", "00-database-short", "qqqqqq"})
            ExpectSameReply(database, word);
    }
    // Without "allchars" punctuation does not count.
    for (const char* word : {"X.Ray", "us", "a.p.p.l.e", "Co-Op"})
        ExpectSameReply("plain", word);
    // In UTF-8 databases letters beyond ASCII fold and their punctuation does not count.
    for (const char* word : {"café", "CAFÉ", "ÅNGSTRÖM", "Naïve-Ish", "NAÏVEISH", "straße"})
        ExpectSameReply("utf8", word);
}

} // namespace
