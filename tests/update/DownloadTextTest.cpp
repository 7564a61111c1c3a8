// The download's text pieces: the reply header's line splitter and URL splitting.
#include <gtest/gtest.h>

#include <string>

#include "update/CutFirstLine.h"
#include "update/UrlParts.h"

namespace {

// CutFirstLine changes its argument: it returns the text before the first line end and takes that
// text and the line end out of the BString. An empty line is consumed as well, so the third call
// returns "" and still shortens the text from "\n" to nothing.
TEST(CutFirstLineTest, TakesTheLineAndItsLineEnd) {
    BString text("HTTP/1.1 200 OK\nServer: x\n\n");
    EXPECT_STREQ(CutFirstLine(text).String(), "HTTP/1.1 200 OK");
    EXPECT_STREQ(text.String(), "Server: x\n\n");
    EXPECT_STREQ(CutFirstLine(text).String(), "Server: x");
    EXPECT_STREQ(CutFirstLine(text).String(), "");
    EXPECT_STREQ(text.String(), "");
}

// The result is "" here as it is for an empty line. A caller can tell the two apart by the text,
// which stays as it was when there is no line end.
TEST(CutFirstLineTest, LeavesATextWithoutLineEndAlone) {
    BString text("no line end");
    EXPECT_STREQ(CutFirstLine(text).String(), "");
    EXPECT_STREQ(text.String(), "no line end");
}

struct UrlCase {
    const char* url;
    const char* host;
    uint16 port;
    const char* path;
};

TEST(SplitUrlTest, SplitsHostPortAndPath) {
    // The expected paths come without their leading slash. A missing port gives 80, while a colon
    // with nothing after it gives 0. The port is a uint16, so 70000 wraps to 4464.
    const UrlCase cases[] = {
        {"http://example.org/Verbarium/update", "example.org", 80, "Verbarium/update"},
        {"HTTP://Example.org:8080/a/b", "Example.org", 8080, "a/b"},
        {"example.org", "example.org", 80, ""},
        {"example.org/", "example.org", 80, ""},
        {"example.org:", "example.org", 0, ""},
        // A colon in the path is part of the path, and a port keeps the path after it.
        {"example.org/a:b", "example.org", 80, "a:b"},
        {"example.org:81/a:b/c", "example.org", 81, "a:b/c"},
        {"example.org:70000/x", "example.org", 70000 % 65536, "x"},
        // Nothing in a path can end the request line or start a header line.
        {"example.org/file\n", "example.org", 80, "file%0A"},
        {"example.org/a b\r\nX: y", "example.org", 80, "a%20b%0D%0AX:%20y"},
        {"example.org/caf\xc3\xa9", "example.org", 80, "caf%C3%A9"},
    };
    for (const UrlCase& c : cases) {
        UrlParts parts;
        ASSERT_TRUE(SplitUrl(c.url, &parts)) << c.url;
        EXPECT_STREQ(parts.host.String(), c.host) << c.url;
        EXPECT_EQ(parts.port, c.port) << c.url;
        EXPECT_STREQ(parts.path.String(), c.path) << c.url;
    }
}

// A path with such bytes is escaped and accepted, but in the host they make SplitUrl return false.
TEST(SplitUrlTest, RefusesHostsWithBlanksOrControlBytes) {
    for (const char* url : {"http://127.0.0.1 evil/x", "127.0.0.1\r\nX: y/path", "host\t/x"}) {
        UrlParts parts;
        EXPECT_FALSE(SplitUrl(url, &parts)) << url;
    }
}

TEST(SplitUrlTest, RefusesATextAfterTheSchemeThatDoesNotFitTheBuffer) {
    const std::string fits = "h/" + std::string(kUrlBufferSize - 3, 'a');
    UrlParts parts;
    EXPECT_TRUE(SplitUrl(("http://" + fits).c_str(), &parts));
    EXPECT_EQ(parts.path.Length(), kUrlBufferSize - 3);
    EXPECT_FALSE(SplitUrl(("http://" + fits + "a").c_str(), &parts));
}

} // namespace
