#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "lookup/LocalDictionaries.h"
#include "tests/localdict/TestSupport.h"

using namespace localdict_test;

namespace {

const char kWordNet[] = "/usr/share/dictd/wn";

class WordNetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access((std::string(kWordNet) + ".index").c_str(), R_OK), 0)
            << "WordNet is not installed: install the Debian package dict-wn";
    }

    std::string Lookup(const char* word) {
        EXPECT_EQ(dictionaries.BuildDefineReply(kWordNet, word, &reply, &message), B_OK);
        return reply.String();
    }

    // The links of a similar-words reply, in the order shown.
    std::vector<std::string> Links() {
        std::vector<std::string> links;
        for (int32 open = reply.FindFirst('{'); open >= 0; open = reply.FindFirst('{', open)) {
            int32 close = reply.FindFirst('}', open);
            links.push_back(std::string(reply.View().substr(open + 1, close - open - 1)));
            open = close;
        }
        return links;
    }

    TestHome folder;
    LocalDictionaries dictionaries;
    BString reply;
    BString message;
};

// Replies of Debian's dictd 1.13 to the same words in the same database.
TEST_F(WordNetTest, RepliesAsDictdDid) {
    for (const char* word : {"house", "run"}) {
        std::string captured = ReadFile(std::string(TEST_FIXTURE_DIR) + "/wn_" + word + ".raw");
        ASSERT_FALSE(captured.empty());
        EXPECT_EQ(Comparable(Lookup(word)), Comparable(captured)) << word;
    }
}

TEST_F(WordNetTest, ListsUpToTwentySimilarWordsInIndexOrder) {
    Lookup("wrod");
    std::vector<std::string> links = Links();
    for (const char* near : {"word", "rod", "prod", "wood"})
        EXPECT_NE(std::find(links.begin(), links.end(), near), links.end()) << near;
    EXPECT_TRUE(std::is_sorted(links.begin(), links.end()));
    EXPECT_STREQ(message.String(), "No exact match for 'wrod'; similar words shown");

    // "hous" begins hundreds of headwords; the list stops at twenty, lines at 72 columns.
    Lookup("hous");
    links = Links();
    EXPECT_EQ(links.size(), 20u);
    EXPECT_TRUE(std::is_sorted(links.begin(), links.end()));
    for (std::string_view rest = reply.View(); !rest.empty();) {
        size_t end = rest.find("\r\n");
        if (rest.starts_with("    {")) {
            EXPECT_LE(end, 72u);
        }
        rest.remove_prefix(end + 2);
    }
}

} // namespace
