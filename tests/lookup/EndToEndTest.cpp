// Whole lookups against real servers: Debian's dictd, a small web server, and the web server
// through tinyproxy.
#include <gtest/gtest.h>

#include "DictServer.h"
#include "HttpServer.h"
#include "LookupRun.h"
#include "ProxyServer.h"
#include "TestHome.h"
#include "TestSources.h"

namespace {

using Texts = std::vector<std::string>;

// Members are destroyed in reverse order, so home, which made the server's folder, outlives the
// server object.
class DictLookupTest : public testing::Test {
protected:
    void SetUp() override {
        // Start gives back an error text that is empty on success. A failed assertion in SetUp
        // keeps the test body from running, so no lookup is tried against a server that did not
        // start.
        const std::string error =
            dict.Start(home.MakeFolder("dictd"), "words", TEST_FIXTURE_DIR "/dict_words.txt");
        ASSERT_EQ(error, "");
        SetDictSource(host, dict.Port(), "words");
    }

    TestHome home;
    DictServer dict;
    MemoryHost host;
};

// Both entries carry the same header, so it is built once. With the first of two definitions
// showing there is another to go to, hence the enabled next button.
TEST_F(DictLookupTest, FindsEveryDefinition) {
    host.word = "house";
    ASSERT_EQ(RunLookup(host), 0);
    const std::string header = "\"house\" words \"Lookup test words\"\nhouse\n\n";
    EXPECT_EQ(host.UsedDefinitions(),
              (Texts{header + "  A building for people to live in; see also {home} and {dwelling}.",
                     header + "  The audience of a theatre; a full {house}."}));
    EXPECT_EQ(host.title, "Verbarium: 1 of 2");
    EXPECT_TRUE(host.nextEnabled);
    EXPECT_EQ(host.searchState, 2);
}

// The blank must not split the word: the single definition found is the one for the whole phrase.
TEST_F(DictLookupTest, WordWithABlank) {
    host.word = "foot race";
    ASSERT_EQ(RunLookup(host), 0);
    EXPECT_EQ(
        host.UsedDefinitions(),
        (Texts{"\"foot race\" words \"Lookup test words\"\nfoot race\n\n  A race run on foot."}));
    EXPECT_EQ(host.title, "Verbarium: 1 of 1");
}

TEST_F(DictLookupTest, UnknownWordFindsNoMatches) {
    host.word = "zebra";
    EXPECT_EQ(RunLookup(host), -1);
    EXPECT_EQ(host.status, "No matches found");
    EXPECT_EQ(host.title, "Verbarium... No Results");
    EXPECT_TRUE(host.lookupFailed);
}

// The direct and the proxied lookup must both give exactly these texts. The blank after \xA9 also
// ends the hex escape; a digit directly after it would be read as part of it.
const Texts kHouseOnTheWeb = {
    "house: a building where people live; see {home} & {dwelling}.",
    "the audience of a theatre, \"a full house\" \xC2\xA9 2024",
    "a dynasty: the House of Windsor\n(<royal>)",
};

class WebLookupTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string error =
            web.Start(home.MakeFolder("web"), TEST_FIXTURE_DIR "/define_server.py");
        ASSERT_EQ(error, "");
        // The lookup puts the word in place of $word, and the empty line at the end closes the
        // HTTP request header.
        SetWebSource(host, web.Port(), "GET /define?q=$word HTTP/1.0\r\n\r\n");
    }

    TestHome home;
    HttpServer web;
    MemoryHost host;
};

TEST_F(WebLookupTest, PageIsSplitAndStripped) {
    host.word = "house";
    ASSERT_EQ(RunLookup(host), 0);
    EXPECT_EQ(host.UsedDefinitions(), kHouseOnTheWeb);
    EXPECT_EQ(host.title, "Verbarium: 1 of 3");
}

TEST_F(WebLookupTest, UnknownWordFindsNoMatches) {
    host.word = "zebra";
    EXPECT_EQ(RunLookup(host), -1);
    EXPECT_EQ(host.status, "No matches found");
    EXPECT_EQ(host.title, "Verbarium... No Results");
}

// A proxy needs the full URL in the request line, so the source from SetUp is replaced by one with
// host and port in it.
TEST_F(WebLookupTest, ThroughTheProxy) {
    ProxyServer proxy;
    ASSERT_EQ(proxy.Start(home.MakeFolder("proxy")), "");
    const std::string url = "http://127.0.0.1:" + std::to_string(web.Port()) + "/define?q=";
    SetWebSource(host, web.Port(), "GET " + url + "$word HTTP/1.0\r\n\r\n");
    // This location cannot be connected to, so the lookup succeeds only if it uses the proxy's
    // address instead.
    host.fields[SourceField::LOCATION] = "no server here";
    host.proxy = true;
    host.proxyAddress = "127.0.0.1";
    host.proxyPort = proxy.Port();
    host.word = "house";
    ASSERT_EQ(RunLookup(host), 0);
    EXPECT_EQ(host.UsedDefinitions(), kHouseOnTheWeb);
    // The proxy's own log shows that the request passed through it, with the word already filled
    // in.
    EXPECT_NE(proxy.Log().find("GET " + url + "house HTTP/1.0"), std::string::npos) << proxy.Log();
}

} // namespace
