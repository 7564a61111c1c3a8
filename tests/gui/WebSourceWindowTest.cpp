// Web sources as a user meets them in the window: an https site (reached through its http
// address, which redirects, gzip-compressed, chosen by server name) through tinyproxy and
// without it, chunked and windows-1252 pages, a link broken across lines, a word the site
// does not have, a certificate nobody trusts, and Stop during a lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "GuiSupport.h"
#include "HttpServer.h"
#include "ProgramSession.h"
#include "ProxyServer.h"
#include "TlsSite.h"
#include "WindowDriver.h"

namespace {

constexpr int kExitTimeoutMs = 5000;
// Passed to WaitForBlue as the top of the area searched for the link's colour.
constexpr int kResultsTop = 110;

// Two list items, so the title the tests wait for reads "1 of 2". The link's text holds a newline
// and eight spaces, which the lookup must fold into one blank. Between them the items use named,
// decimal and hexadecimal character references.
const char kHousePage[] =
    "<html><body>\n<ol>\n"
    "<li>house: caf&eacute; cr&egrave;me, &ldquo;quoted&rdquo;, see <a href=\"/x\">atomic\n"
    "        number 49</a></li>\n"
    "<li>house: &#233;t&#xE9; &mdash; &frac12;</li>\n"
    "</ol></body></html>\n";

// Builds one entry of the library list. The text is pasted in without escaping, and the tag names
// hold spaces and the values bare tags, so the result is not well-formed XML and cannot be checked
// with an XML parser. In location, $word stands for the word looked up.
std::string Source(const std::string& name, const std::string& location) {
    return "<LIBRARY><NAME>" + name + "</NAME><TYPE>web</TYPE><LOCATION>" + location +
           "</LOCATION><PORT></PORT><HTTP>yes</HTTP><OPEN>NULL</OPEN><CLOSE></CLOSE>"
           "<LIST START><ol></LIST START><LIST END></ol></LIST END>"
           "<ITEM START><li></ITEM START><ITEM END></li></ITEM END>"
           "<REFERENCE START></REFERENCE START><REFERENCE END></REFERENCE END>"
           "<LINK START><a href=\"$wild\"></LINK START><LINK END></a></LINK END>"
           "<NO RESULTS>No entry found for $word</NO RESULTS></LIBRARY>\n";
}

// Launch picks a source by its place in the list that SetUp writes: 0 secure, 1 chunked, 2
// windows-1252, 3 untrusted, 4 slow. A source inserted anywhere but at the end shifts the numbers
// that the tests pass.
class WebSourceWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Prepare());
        const std::string siteFolder = home.MakeFolder("site");
        ASSERT_EQ(site.Start(siteFolder), "");
        // This folder must exist before house.html can be written into it. The page's path answers
        // /words/$word.html for the word "house".
        ASSERT_FALSE(home.MakeFolder("site/www/words").empty());
        ASSERT_TRUE(WriteFileText(siteFolder + "/www/words/house.html", kHousePage));
        ASSERT_EQ(pages.Start(home.MakeFolder("pages"),
                              VERBARIUM_SOURCE_DIR "/tests/lookup/fixtures/web_pages.py"),
                  "");
        ASSERT_EQ(proxy.Start(home.MakeFolder("proxy")), "");
        // OpenSSL takes its default certificate bundle from this variable. A child gets its
        // environment when it starts, so this has to come before Launch.
        setenv("SSL_CERT_FILE", site.CaBundle().c_str(), 1);
        const std::string pagesAt = "http://127.0.0.1:" + std::to_string(pages.Port());
        // Written after the servers have started, because the locations contain the ports they
        // listen on.
        ASSERT_TRUE(WriteFileText(
            session.SettingsPath() + ".xml",
            Source("Secure site",
                   "http://127.0.0.1:" + std::to_string(site.PlainPort()) + "/words/$word.html") +
                Source("Chunked pages", pagesAt + "/chunked?q=$word") +
                Source("Windows-1252 pages", pagesAt + "/bare?q=$word") +
                Source("Untrusted site",
                       "https://localhost:" + std::to_string(site.UntrustedPort()) +
                           "/words/$word.html") +
                Source("Slow pages", pagesAt + "/slow?q=$word")));
    }
    // setenv changed the test process itself, so the bundle would otherwise still be set for tests
    // that run later in it.
    void TearDown() override { unsetenv("SSL_CERT_FILE"); }

    // Starts the program on source, through the proxy when told.
    void Launch(int source, bool throughProxy) {
        // The edges give the idle window size that StopEndsASlowLookup waits for: 614 - 235 = 379
        // wide and 444 - 327 = 117 high. The proxy's address and port are written even when
        // UseProxy is false, so a program that ignored the switch would reach the proxy and show
        // up in its log.
        ASSERT_TRUE(WriteFileText(
            session.SettingsPath(),
            "Left: 235.00\nRight: 614.00\nTop: 327.00\nBottom: 444.00\n"
            "SaveWindow: true\nDatabase: " +
                std::to_string(source) +
                "\nColour: true\nClearInput: true\nUseProxy: " + (throughProxy ? "true" : "false") +
                "\nProxyAddr: 127.0.0.1\nProxyPort: " + std::to_string(proxy.Port()) +
                "\nCheckUpdate: false\nPredictText: true\n"
                "XMLVersion: 0001\n"));
        // The first launch logs as "web1", the next as "web2". Close reads the log by the current
        // value of runs, so each run has to be closed before the next Launch.
        ASSERT_TRUE(session.Launch(&program, "web" + std::to_string(++runs)));
        const unsigned long window = session.WaitForWindow("Verbarium");
        ASSERT_NE(window, 0u);
        main = std::make_unique<WindowDriver>(session.Display(), window);
    }

    // Needs a Launch that succeeded, since it uses main. The log is read only after the wait for
    // the exit, so that it includes what the program writes while closing. The checks are EXPECT
    // because a fatal ASSERT can only stand in a function returning void.
    std::string Close() {
        EXPECT_TRUE(gui::CloseWindow(session.Display(), main->Id()));
        const int status = program.WaitForExit(kExitTimeoutMs);
        const std::string output = session.Output("web" + std::to_string(runs));
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    // Members are destroyed in reverse order, so the program's object goes before the servers and
    // home goes last, after the servers whose folders it made.
    TestHome home;
    ProgramSession session;
    TlsSite site;
    HttpServer pages;
    ProxyServer proxy;
    ChildProcess program;
    std::unique_ptr<WindowDriver> main;
    int runs = 0;
};

TEST_F(WebSourceWindowTest, SecureSiteThroughTheProxyAndALinkBrokenAcrossLines) {
    // A failed ASSERT inside Launch returns from Launch alone; without this wrapper the test would
    // go on and use a null main.
    ASSERT_NO_FATAL_FAILURE(Launch(0, true));
    main->LookUp("house");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");
    const PixelBox link = main->WaitForBlue(kResultsTop);
    ASSERT_FALSE(link.Empty()) << "no link to be seen in the result view";
    session.SaveScreenshot("web-secure-through-proxy.png");
    // The configured address is plain http. The CONNECT shows that the redirect to https was
    // followed and that the second request went through the proxy as well, as a tunnel.
    EXPECT_NE(proxy.Log().find("CONNECT localhost:" + std::to_string(site.SecurePort())),
              std::string::npos)
        << proxy.Log();
    // The link's second line: the word looked up is the link as it reads.
    main->ClickAt(link.left + 4, link.bottom - 4);
    // The click starts a lookup of its own, and the site has no page for that word.
    EXPECT_EQ(main->WaitForTitle("Verbarium... No Results"), "Verbarium... No Results");
    session.SaveScreenshot("web-no-results.png");
    const std::string output = Close();
    EXPECT_NE(output.find("MouseDown:\tClicked word is \"atomic number 49\""), std::string::npos)
        << output;
    // The blanks of the clicked word are escaped in the address: "atomic number 49" becomes
    // atomic%20number%2049. The request starts again from the plain http address, not from the one
    // it was redirected to.
    EXPECT_NE(output.find("WebSearch:\tGET http://127.0.0.1:" + std::to_string(site.PlainPort()) +
                          "/words/atomic%20number%2049.html through 127.0.0.1:"),
              std::string::npos)
        << output;
}

TEST_F(WebSourceWindowTest, ChunkedAndWindows1252PagesShowTheirAccents) {
    // Each source gets a full run of the program, closed at the end of the pass.
    for (const int source : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(Launch(source, false));
        main->LookUp("house");
        ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2") << source;
        EXPECT_FALSE(main->WaitForBlue(kResultsTop).Empty()) << source;
        session.SaveScreenshot("web-pages-" + std::to_string(source) + ".png");
        // The page as the program took it in, converted to UTF-8.
        EXPECT_NE(Close().find("house: caf\u00e9 au lait, \u201cquoted\u201d"), std::string::npos)
            << source;
    }
    // Both pages are plain http, which a proxy would be asked for with GET, so one search after
    // the two runs covers both.
    EXPECT_EQ(proxy.Log().find("GET"), std::string::npos) << "the proxy was off";
}

TEST_F(WebSourceWindowTest, UntrustedCertificateEndsWithAnError) {
    // This source is https from the start, with no redirect, so the error comes from the first
    // connection.
    ASSERT_NO_FATAL_FAILURE(Launch(3, false));
    main->LookUp("house");
    EXPECT_EQ(main->WaitForTitle("Verbarium... Error"), "Verbarium... Error");
    session.SaveScreenshot("web-untrusted.png");
    Close();
}

// Return while a page trickles in is Stop: the window is idle again at once.
TEST_F(WebSourceWindowTest, StopEndsASlowLookup) {
    ASSERT_NO_FATAL_FAILURE(Launch(4, false));
    main->LookUp("house");
    // The window grows from 117 to 333 rows when the lookup starts, before there is any result.
    ASSERT_EQ(main->WaitForSize("379x333"), "379x333");
    // Until the page has begun to come in.
    for (int i = 0; i < 100 && pages.Log().find("/slow") == std::string::npos; i++)
        usleep(20000);
    // The loop above gives the request up to 100 x 20 ms = 2 s to reach the server's log; this
    // pause then lets the first part of the page arrive.
    usleep(300000);
    ASSERT_NE(pages.Log().find("/slow?q=house"), std::string::npos) << pages.Log();
    // Proves that the lookup is still running, since Return in an idle window would not be a Stop.
    ASSERT_EQ(main->Title(), "Verbarium... Searching");
    session.SaveScreenshot("web-slow.png");
    main->Key("Return");
    // The limit of one second makes a window that goes idle only later fail the test.
    EXPECT_EQ(main->WaitForSize("379x117", 1000), "379x117");
    EXPECT_EQ(main->WaitForTitle("Verbarium", 1000), "Verbarium");
    session.SaveScreenshot("web-stopped.png");
    Close();
}

} // namespace
