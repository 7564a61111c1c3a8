/*
 * Runs web lookups against local page, TLS, proxy and fault servers and checks the definitions
 * shown or the error reported. A test starts the servers it needs, builds an address from their
 * ports and passes it to Lookup, which stores it in the source and keeps the result and the
 * printed text for the Expect helpers. Settings in the host, such as the word or the proxy, stay
 * in force for later lookups of the same test, so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <thread>

#include "FaultServer.h"
#include "FullListenQueue.h"
#include "HttpServer.h"
#include "LookupRun.h"
#include "ProxyServer.h"
#include "TestHome.h"
#include "TestSources.h"
#include "TlsSite.h"
#include "app/Constants.h"
#include "library/XMLPrefs.h"

namespace {

using Texts = std::vector<std::string>;

// The two definitions of every page of web_pages.py and words/house.html, as shown.
const Texts kHouse = {
    "house: caf\u00e9 au lait, \u201cquoted\u201d, see {atomic number\n        49}",
    "house \u00e9t\u00e9 \u00e9\u00e9 \u2014 \u00bd &unknownname; &#0; &#x110000;"};

// Mixes raw UTF-8, named entities and decimal and hexadecimal ones, which must all come out as the
// same letters. The unknown name, &#0; and &#x110000; (past the last code point) are to stay as
// written, and the link text ends up in braces.
const char kHousePage[] =
    "<html><head><title>house</title></head><body>\n<ol>\n"
    "<li>house: caf&eacute; au lait, &ldquo;quoted&rdquo;, see <a href=\"/x\">atomic number\n"
    "        49</a></li>\n"
    "<li>house \xC3\xA9t&eacute; &#233;&#xE9; &mdash; &frac12; &unknownname; &#0; &#x110000;</li>\n"
    "</ol></body></html>\n";

// The count also takes in the entries "." and ".." and the descriptor opendir itself uses. These
// are the same on each call, so only the difference between two calls means anything.
int OpenDescriptors() {
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder) != nullptr)
            count++;
        closedir(folder);
    }
    return count;
}

class WebSourceTest : public testing::Test {
protected:
    void SetUp() override {
        SetWebSource(host, 0, "NULL");
        host.fields[SourceField::TYPE] = "Web";
        host.word = "house";
        host.searchThread = 42;
        // The environment outlives a test, so a bundle set by StartSite earlier in the same
        // process would still be trusted here.
        unsetenv("SSL_CERT_FILE");
    }

    bool StartPages() {
        const std::string error =
            pages.Start(home.MakeFolder("pages"), std::string(TEST_FIXTURE_DIR) + "/web_pages.py");
        EXPECT_EQ(error, "");
        return error.empty();
    }
    std::string PagesUrl(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(pages.Port()) + path;
    }

    // The site with its CA trusted through SSL_CERT_FILE.
    bool StartSite() {
        const std::string folder = home.MakeFolder("site");
        std::string error = site.Start(folder);
        // The page goes below www, the root that the site's server blocks name. It can be written
        // after nginx has started, as files are opened per request.
        if (error.empty() && (home.MakeFolder("site/www/words").empty() ||
                              !WriteFileText(folder + "/www/words/house.html", kHousePage)))
            error = "cannot write the page";
        EXPECT_EQ(error, "");
        // Has to be set before a lookup starts, or the site's certificate is refused as not
        // trusted.
        setenv("SSL_CERT_FILE", site.CaBundle().c_str(), 1);
        return error.empty();
    }
    std::string SecureUrl(const std::string& path) const {
        return "https://localhost:" + std::to_string(site.SecurePort()) + path;
    }

    bool StartProxy() {
        const std::string error = proxy.Start(home.MakeFolder("proxy"));
        EXPECT_EQ(error, "");
        // This sets only the host's side; the source's HTTP field must also be "yes" for the proxy
        // to be used.
        host.proxy = true;
        host.proxyAddress = "127.0.0.1";
        host.proxyPort = proxy.Port();
        return error.empty();
    }

    int32 Lookup(const std::string& url) {
        host.fields[SourceField::LOCATION] = url.c_str();
        // RunWeb works on the calling thread, so the lookup is over and the host can be read
        // without waiting once this returns.
        const std::string text = PrintedBy([&] { result = SourceLookup(host).RunWeb(); });
        printed = text;
        return result;
    }

    void ExpectShown(const Texts& definitions) {
        EXPECT_EQ(result, 0) << testing::PrintToString(host.Events());
        EXPECT_EQ(host.UsedDefinitions(), definitions);
        EXPECT_EQ(host.searchState, 2);
        EXPECT_EQ(host.title, "Verbarium: 1 of " + std::to_string(definitions.size()));
    }

    void ExpectError(const std::string& text, const char* title = "Verbarium... Error") {
        // Web lookups that fail are expected to give -1, also when the page merely has no match.
        EXPECT_EQ(result, -1);
        const Texts events = host.Events();
        EXPECT_NE(std::find(events.begin(), events.end(), "error: " + text), events.end())
            << "no error " << text << " in " << testing::PrintToString(events);
        EXPECT_EQ(host.status, text);
        EXPECT_EQ(host.title, title);
        EXPECT_EQ(host.label, "Clear");
        EXPECT_EQ(host.searchThread, 0);
    }

    TestHome home;
    MemoryHost host;
    HttpServer pages;
    TlsSite site;
    ProxyServer proxy;
    // Neither 0 nor -1, so an Expect helper called before any lookup fails.
    int32 result = 1;
    std::string printed;
};

TEST_F(WebSourceTest, ChunkedPageWithEntitiesAndTheRequestItWasSent) {
    ASSERT_TRUE(StartPages());
    host.word = "ice cream";
    host.fields[SourceField::OPEN] = "Accept-Language: en\r\n";
    Lookup(PagesUrl("/chunked?q=$word"));
    // The server puts the word it was asked for into the page. The second definition is built by
    // dropping the five letters of "house": "ice cream" is followed by the rest from the blank on.
    ExpectShown(
        {"ice cream: caf\u00e9 au lait, \u201cquoted\u201d, see {atomic number\n        49}",
         "ice cream" + kHouse[1].substr(5)});
    // The blank in the word must arrive as %20, and the OPEN field must be sent as a header line
    // of its own.
    EXPECT_NE(pages.Log().find("/chunked?q=ice%20cream ua=Verbarium/" APP_VERSION
                               " lang=en connection=close\n"),
              std::string::npos)
        << pages.Log();
    EXPECT_NE(printed.find("WebSearch:\tGET " + PagesUrl("/chunked?q=ice%20cream") + "\n"),
              std::string::npos);
}

TEST_F(WebSourceTest, DeflatedPagesAndEveryKindOfRedirect) {
    ASSERT_TRUE(StartPages());
    Lookup(PagesUrl("/deflate?q=$word"));
    ExpectShown(kHouse);
    for (const char* status : {"301", "302", "303", "307", "308"}) {
        Lookup(PagesUrl(std::string("/redirect/") + status));
        // Not an ASSERT, so one status that fails does not hide the ones after it.
        EXPECT_EQ(host.UsedDefinitions(), kHouse) << status;
    }
}

TEST_F(WebSourceTest, PagesInOtherCharsetsAreConvertedToUtf8) {
    ASSERT_TRUE(StartPages());
    const std::pair<const char*, const char*> cases[] = {
        {"/latin1?q=$word", "house: caf\u00e9 au lait, \"quoted\""},       // header
        {"/meta?q=$word", "house: caf\u00e9 au lait, \u201cquoted\u201d"}, // meta tag
        {"/bare?q=$word", "house: caf\u00e9 au lait, \u201cquoted\u201d"}, // neither
    };
    for (const auto& [path, start] : cases) {
        Lookup(PagesUrl(path));
        EXPECT_EQ(result, 0) << path;
        const Texts shown = host.UsedDefinitions();
        // Stops the test before the two elements are read below if the page was split differently.
        ASSERT_EQ(shown.size(), 2u) << path;
        // Only the start of the first definition is compared, up to the quoted word; the second is
        // compared whole.
        EXPECT_EQ(shown[0].substr(0, std::string(start).size()), start) << path;
        EXPECT_EQ(shown[1], kHouse[1]) << path;
    }
}

TEST_F(WebSourceTest, StatusesAndRedirectsThatEndTheLookup) {
    ASSERT_TRUE(StartPages());
    const std::pair<std::string, std::string> cases[] = {
        {"/status/404", "No matches found"},
        {"/status/410", "No matches found"},
        {"/status/500", "127.0.0.1 answered 500 Internal Server Error"},
        {"/status/403", "127.0.0.1 answered 403 Forbidden"},
        {"/chunked?q=nothing", "No matches found"},
        {"/loop", "Too many redirects from 127.0.0.1"},
        {"/big", "Malformed Reply"},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        // With "nothing" the page comes back but counts as no match, the same outcome as a 404 or
        // 410.
        host.word = path == "/chunked?q=nothing" ? "nothing" : "house";
        Lookup(PagesUrl(path));
        ExpectError(error, error == "No matches found" ? TITLE_NO_RESULTS : "Verbarium... Error");
    }
    // Ten redirects are followed, the eleventh is not.
    const std::string log = pages.Log();
    // One log line per request: six of the seven cases ask once, and /loop asks 11 times, the
    // first request and the ten redirects followed.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6 + 11) << log;
}

TEST_F(WebSourceTest, AddressThatIsNotAWebAddress) {
    // No server is started, as the scheme alone must be enough to refuse the address.
    Lookup("ftp://127.0.0.1/$word");
    ExpectError("Source address is not an http or https URL");
}

TEST_F(WebSourceTest, ServerOnIpv6IsReached) {
    FaultServer server(
        FaultServer::Behaviour::kReply,
        "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<ol>\n<li>one</li>\n</ol>\n");
    ASSERT_EQ(server.Start(true), "");
    // An IPv6 address needs brackets in a URL, to keep its colons apart from the one before the
    // port.
    Lookup("http://[::1]:" + std::to_string(server.Port()) + "/?q=$word");
    ExpectShown({"one"});
}

TEST_F(WebSourceTest, HttpsPageIsDecompressedAndShown) {
    ASSERT_TRUE(StartSite());
    Lookup(SecureUrl("/words/$word.html"));
    ExpectShown(kHouse);
    // The body went compressed: fewer bytes than the page has. nginx logs a request once it
    // has sent the reply, which may be after the client has it.
    std::string log = site.AccessLog();
    // Waits at most 200 times 10 ms, that is 2 s.
    for (int i = 0; i < 200 && log.find("\" 200 ") == std::string::npos; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = site.AccessLog();
    }
    const size_t status = log.find("\" 200 ");
    ASSERT_NE(status, std::string::npos) << log;
    // The text searched for is six characters long, so the number read starts right behind it: the
    // bytes sent. sizeof counts the closing NUL of the page, hence the - 1.
    EXPECT_LT(std::stoul(log.substr(status + 6)), sizeof(kHousePage) - 1) << log;
}

// The shipped library's web example, pointed at the test's site in place of its example host.
TEST_F(WebSourceTest, TheShippedWebSourceReadsAnHttpsPage) {
    ASSERT_TRUE(StartSite());
    XMLPrefs library(VERBARIUM_SOURCE_DIR "/data/Verbarium.xml");
    // The web example is taken to be the library's last source; the check of the type below fails
    // if another is added behind it.
    const int32 web = library.GetNumberOfSources() - 1;
    // Empties what SetUp filled in, so that the fields can come only from the library.
    for (BString& field : host.fields)
        field = "";
    ASSERT_EQ(library.GetSource(web, host.fields), 0);
    ASSERT_EQ(host.fields[SourceField::TYPE], "web");
    std::string location = host.fields[SourceField::LOCATION].String();
    const std::string example = "https://dictionary.example.org/";
    ASSERT_EQ(location.rfind(example, 0), 0u) << location;
    ASSERT_TRUE(WriteFileText(home.Path() + "/site/www/define", kHousePage));
    // Keeps the path and query of the shipped address and swaps only the host, so the query is
    // tested as shipped. The page was written as www/define because that is the path asked for.
    Lookup(SecureUrl("/") + location.substr(example.size()));
    ExpectShown(kHouse);
}

TEST_F(WebSourceTest, CertificateFailuresAndRedirects) {
    ASSERT_TRUE(StartSite());
    const std::string untrusted = "https://localhost:" + std::to_string(site.UntrustedPort());
    const std::string wrongHost = "https://127.0.0.1:" + std::to_string(site.SecurePort());
    const std::string plain = "http://127.0.0.1:" + std::to_string(site.PlainPort());
    // This certificate does name localhost, so the error must be about trust and not about the
    // host.
    Lookup(untrusted + "/words/$word.html");
    ExpectError("Certificate not trusted for localhost");
    // Without a server name the site shows its default server's certificate, for another host.
    Lookup(wrongHost + "/words/$word.html");
    ExpectError("Certificate is not for 127.0.0.1");
    Lookup(SecureUrl("/downgrade"));
    ExpectError("Refused a redirect from https to http by localhost");
    // The scheme is accepted in capitals too.
    Lookup(SecureUrl("/words/$word.html").replace(0, 5, "HTTPS"));
    ExpectShown(kHouse);
    // The way up from http to https is followed, while the way down was refused above.
    Lookup(plain + "/words/$word.html");
    ExpectShown(kHouse);
    host.word = "absent";
    Lookup(SecureUrl("/words/$word.html"));
    ExpectError("No matches found", TITLE_NO_RESULTS);
    // The system's bundle does not have the test's CA.
    unsetenv("SSL_CERT_FILE");
    host.word = "house";
    Lookup(SecureUrl("/words/$word.html"));
    ExpectError("Certificate not trusted for localhost");
}

TEST_F(WebSourceTest, ThroughTheProxyHttpsGoesByConnect) {
    ASSERT_TRUE(StartSite());
    ASSERT_TRUE(StartPages());
    ASSERT_TRUE(StartProxy());
    Lookup(SecureUrl("/words/$word.html"));
    ExpectShown(kHouse);
    // For https the proxy is told only the host and port; for the http page below it gets the full
    // address.
    EXPECT_NE(proxy.Log().find("CONNECT localhost:" + std::to_string(site.SecurePort())),
              std::string::npos)
        << proxy.Log();
    Lookup(PagesUrl("/chunked?q=$word"));
    ExpectShown(kHouse);
    EXPECT_NE(proxy.Log().find(PagesUrl("/chunked?q=house")), std::string::npos) << proxy.Log();

    // Only an HTTP field of exactly "yes" goes through the proxy.
    host.fields[SourceField::HTTP] = "Yes";
    // A new word, because the log already holds "house" from the lookups above; "home" can appear
    // only if this one went through the proxy.
    host.word = "home";
    Lookup(PagesUrl("/chunked?q=$word"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(proxy.Log().find("home"), std::string::npos);
}

TEST_F(WebSourceTest, StopEndsALookupAtOnceAndLeavesNothingOpen) {
    ASSERT_TRUE(StartPages());
    host.fields[SourceField::LOCATION] = PagesUrl("/slow").c_str();
    // Counted after the page server has started, so that what it holds open is in both counts.
    const int before = OpenDescriptors();
    {
        LookupThread thread(host, &SourceLookup::RunWeb);
        // Until the body is coming in.
        for (int i = 0; i < 200 && host.CurrentStatus().find("Receiving") == std::string::npos; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(host.CurrentStatus().find("Receiving"), std::string::npos)
            << host.CurrentStatus();
        const auto start = std::chrono::steady_clock::now();
        // Kill also joins, so the time covers the whole unwinding of the thread and the count
        // below is taken after it.
        thread.Kill();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(200));
        // Cancelled in the middle: a lookup that had run to its end would have set this.
        EXPECT_FALSE(thread.Finished());
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(WebSourceTest, UnansweredConnectEndsIn15Seconds) {
    FullListenQueue queue;
    ASSERT_EQ(queue.Start(), "");
    const auto start = std::chrono::steady_clock::now();
    Lookup("http://127.0.0.1:" + std::to_string(queue.Port()) + "/?q=$word");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    ExpectError("Error connecting to source");
    // A limit of 15 s, with room for timers below and for a busy machine above.
    EXPECT_GE(seconds.count(), 14.5);
    EXPECT_LT(seconds.count(), 20.0);
}

// A server that trickles its page forever is cut off after the whole lookup's 30 s.
TEST_F(WebSourceTest, TricklingPageTimesOut) {
    ASSERT_TRUE(StartPages());
    const auto start = std::chrono::steady_clock::now();
    Lookup(PagesUrl("/slow"));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    ExpectError("Timed out waiting for 127.0.0.1");
    // Data keeps coming in, so a limit on silence alone would not end this lookup; the bounds
    // allow for a total of 30 s.
    EXPECT_GE(seconds.count(), 29.5);
    EXPECT_LT(seconds.count(), 35.0);
}

} // namespace
