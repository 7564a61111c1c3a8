// Servers that misbehave: each ends the download with its result, never later than one
// receive timeout or the whole limit (shortened here to keep the tests fast).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "DisplayServer.h"
#include "FaultServer.h"
#include "FullListenQueue.h"
#include "HeadlessDisplay.h"
#include "TestHome.h"
#include "update/DownloadFile.h"

namespace {

using Behaviour = FaultServer::Behaviour;

using Clock = std::chrono::steady_clock;

// The limits are in microseconds, so a receive gives up after 300 ms; the other limits keep their
// defaults.
DownloadLimits ShortLimits() {
    DownloadLimits limits;
    limits.receiveTimeout = 300000;
    return limits;
}

class DownloadFaultTest : public testing::Test {
protected:
    // Set before each test, because a download that shows progress opens a window.
    void SetUp() override { BPrivate::UseHeadlessDisplay(); }

    static std::string Url(const FaultServer& server, const std::string& path = "/file") {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }

    // The download of url in a thread of its own.
    std::future<int32> Start(const std::string& url, bool showProgress,
                             const DownloadLimits& limits) {
        // The url and limits are copied, since the caller's may be temporaries that are gone
        // before the thread reads them. The output path is read through this, so the fixture has
        // to outlive the download.
        return std::async(std::launch::async, [=, this] {
            return DownloadFile(url.c_str(), output.c_str(), showProgress, limits);
        });
    }

    // The download's result; when it has not ended within seconds, a failure, and stop(),
    // which makes it end.
    static int32 Result(std::future<int32>& download, int seconds, const std::string& what,
                        const std::function<void()>& stop) {
        if (download.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
            ADD_FAILURE() << what << ": still downloading after " << seconds << " s";
            // ADD_FAILURE does not leave the function, so stop must end the download here;
            // otherwise the get below would block for good.
            stop();
        }
        return download.get();
    }

    // Members are initialised in the order they are declared, so home has to stand before output,
    // which takes its path.
    TestHome home;
    const std::string output = home.Path() + "/upgradefile1";
};

// Each case sets what the server does and sends against the result expected. A missing body length
// makes silence count as the end of the body, while a length or chunks not fulfilled make it
// incomplete.
TEST_F(DownloadFaultTest, EachFaultEndsWithItsResult) {
    const std::string body11 = "hello world";
    const struct {
        const char* name;
        Behaviour behaviour;
        std::string reply;
        int32 result;
        // Null where the download fails: the file is then not looked at, as it may hold part of a
        // body or an earlier case's.
        const char* body;
    } cases[] = {
        {"nothing at all", Behaviour::kSilent, "", kDownloadNoHeader, nullptr},
        {"closed at once", Behaviour::kCloseAtOnce, "", kDownloadNoHeader, nullptr},
        {"an endless header", Behaviour::kFlood, "", kDownloadNoHeader, nullptr},
        {"not HTTP", Behaviour::kReply, "SSH-2.0-OpenSSH\r\n\r\n", kDownloadBadStatusLine, nullptr},
        {"a redirect without location", Behaviour::kReply, "HTTP/1.1 301 Moved\r\n\r\n",
         kDownloadBadStatus, nullptr},
        {"an empty location", Behaviour::kReply, "HTTP/1.1 302 Found\r\nLocation: \r\n\r\n",
         kDownloadBadHost, nullptr},
        {"a status without reason", Behaviour::kReply, "HTTP/1.1 200\r\n\r\nbody", kDownloadOk,
         "body"},
        {"a body shorter than announced", Behaviour::kReply,
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", kDownloadIncompleteBody, nullptr},
        {"a short body, then silence", Behaviour::kReplyKeepOpen,
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", kDownloadIncompleteBody, nullptr},
        {"a body longer than announced", Behaviour::kReplyKeepOpen,
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n" + body11, kDownloadOk, "hello"},
        {"a length without blank", Behaviour::kReply,
         "HTTP/1.1 200 OK\r\nContent-Length:5\r\n\r\n" + body11, kDownloadOk, "hello world"},
        {"no length, then silence", Behaviour::kReplyKeepOpen, "HTTP/1.1 200 OK\r\n\r\nopen",
         kDownloadOk, "open"},
        {"chunks", Behaviour::kReply,
         "HTTP/1.1 200 OK\r\ntransfer-encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         kDownloadOk, "hello"},
        {"broken chunks", Behaviour::kReply,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n",
         kDownloadIncompleteBody, nullptr},
        {"chunks cut short", Behaviour::kReplyKeepOpen,
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", kDownloadIncompleteBody,
         nullptr},
    };
    for (const auto& c : cases) {
        // A new server for each case, but the same output file, so a good download must also
        // replace what the case before it left.
        FaultServer server(c.behaviour, c.reply);
        ASSERT_EQ(server.Start(), "");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(DownloadFile(Url(server).c_str(), output.c_str(), false, ShortLimits()), c.result)
            << c.name;
        // Room for one receive timeout of 300 ms and some slack; a server that stays silent or
        // keeps the connection open must not hold the download longer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
        if (c.body != nullptr) {
            EXPECT_EQ(ReadFileText(output), c.body) << c.name;
        }
    }
}

TEST_F(DownloadFaultTest, ABodyLargerThanTheLimitIsRefused) {
    const std::string ten = "0123456789";
    // The limit has to hold whichever way the size becomes known: from the announced length, from
    // the sum of the chunks (5 + 6 = 11) or only by counting the received bytes. Ten bytes exactly
    // still pass.
    const struct {
        const char* name;
        std::string reply;
        int32 result;
    } cases[] = {
        {"announced larger", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n" + ten + "x",
         kDownloadTooLarge},
        {"chunked larger",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n01234\r\n6\r\n56789x\r\n"
         "0\r\n\r\n",
         kDownloadTooLarge},
        {"unannounced larger", "HTTP/1.1 200 OK\r\n\r\n" + ten + "x", kDownloadTooLarge},
        {"exactly the limit", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n" + ten, kDownloadOk},
        {"unannounced, the limit", "HTTP/1.1 200 OK\r\n\r\n" + ten, kDownloadOk},
    };
    DownloadLimits limits = ShortLimits();
    limits.maxBodySize = 10;
    for (const auto& c : cases) {
        FaultServer server(Behaviour::kReply, c.reply);
        ASSERT_EQ(server.Start(), "");
        EXPECT_EQ(DownloadFile(Url(server).c_str(), output.c_str(), false, limits), c.result)
            << c.name;
        // A refused body may leave a part in the file, but not one byte beyond the limit.
        EXPECT_LE(ReadFileText(output).size(), 10u) << c.name;
    }
}

TEST_F(DownloadFaultTest, AConnectThatGetsNoAnswerEndsAtItsTimeout) {
    FullListenQueue queue;
    ASSERT_EQ(queue.Start(), "");
    DownloadLimits limits = ShortLimits();
    // 300 ms, a tenth of the 3 s that Result waits, so a connect that ignores this limit is
    // reported as a failure.
    limits.connectTimeout = 300000;
    auto download =
        Start("http://127.0.0.1:" + std::to_string(queue.Port()) + "/file", false, limits);
    // Closing the queue refuses the connect at its next try.
    EXPECT_EQ(Result(download, 3, "the connect", [&] { queue.Close(); }), kDownloadConnectFailed);
}

TEST_F(DownloadFaultTest, WithoutAWindowASlowServerEndsAtTheWholeLimit) {
    // One byte every 40 ms: no receive ever times out.
    const struct {
        const char* name;
        std::string reply;
        // The result tells where the limit struck. A body without a length that falls silent
        // counts as complete, but one stopped by the whole limit does not.
        int32 result;
    } cases[] = {
        {"a header that never ends", "HTTP/1.1 200 OK\r\nX-Slow: ", kDownloadNoHeader},
        {"a body that never ends", "HTTP/1.1 200 OK\r\n\r\n", kDownloadIncompleteBody},
    };
    DownloadLimits limits;
    // The second reply's header is 19 bytes, 0.76 s at 40 ms each, so 1.2 s is enough to get into
    // the body and the case does not end in the header by mistake.
    limits.wholeLimit = 1200000; // the header alone takes 0.8 s
    for (const auto& c : cases) {
        // Held by pointer so that stop can destroy the server while the download is still reading
        // from it.
        auto server = std::make_unique<FaultServer>(Behaviour::kTrickle, c.reply);
        ASSERT_EQ(server->Start(), "");
        const auto start = Clock::now();
        auto download = Start(Url(*server), false, limits);
        EXPECT_EQ(Result(download, 4, c.name, [&] { server.reset(); }), c.result) << c.name;
        // The start is taken before the thread begins, so an end before 1.2 s means something
        // other than the whole limit stopped the download.
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1200)) << c.name;
    }
}

TEST_F(DownloadFaultTest, SendsTheRequestAsGivenWithNothingInjectable) {
    FaultServer server(Behaviour::kReply, "HTTP/1.1 404 Not Found\r\n\r\n");
    ASSERT_EQ(server.Start(), "");
    // The last section of update information ends in a line end.
    EXPECT_EQ(DownloadFile(Url(server, "/Verbarium/update\n").c_str(), output.c_str(), false),
              kDownloadBadStatus);
    // The line end in the path is sent as %0A; sent raw it would break the request line in two and
    // let the path add header lines. The whole request is compared, so an extra header fails too.
    EXPECT_EQ(server.Request(), "GET /Verbarium/update%0A HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\n"
                                "User-Agent: Swapling/BeOS\r\n"
                                "\r\n");
}

TEST_F(DownloadFaultTest, FollowsALowerCaseLocationWithoutBlank) {
    FaultServer target(Behaviour::kReply, "HTTP/1.0 200 OK\r\n\r\nmoved here");
    ASSERT_EQ(target.Start(), "");
    // The target must already be started, because its port goes into this reply. The two servers
    // have different ports, so the port has to be taken from the location.
    FaultServer redirect(Behaviour::kReply,
                         "HTTP/1.1 302 Found\r\nlocation:" + Url(target, "/new") + "\r\n\r\n");
    ASSERT_EQ(redirect.Start(), "");
    EXPECT_EQ(DownloadFile(Url(redirect).c_str(), output.c_str(), false), kDownloadOk);
    EXPECT_EQ(ReadFileText(output), "moved here");
    // Thirteen is the length of "GET /new HTTP": the target must be asked for the new path, not
    // for the first one.
    EXPECT_EQ(target.Request().substr(0, 13), "GET /new HTTP");
}

TEST_F(DownloadFaultTest, WithAWindowOnlyClosingItEndsASlowServer) {
    // One byte every 40 ms, forever.
    const struct {
        const char* name;
        std::string reply;
        bool bodyFirst;
    } cases[] = {
        {"a header that never ends", "HTTP/1.1 200 OK\r\nX-Slow: ", false},
        // The header, then the same bytes as the body.
        {"a body that never ends", "HTTP/1.1 200 OK\r\n\r\n", true},
    };
    DownloadLimits limits = ShortLimits();
    // Well below the 800 ms waited further down, so a download that applied this limit would have
    // ended by then.
    limits.wholeLimit = 300000;
    for (const auto& c : cases) {
        auto server = std::make_unique<FaultServer>(Behaviour::kTrickle, c.reply);
        ASSERT_EQ(server->Start(), "");
        auto download = Start(Url(*server), true, limits);
        using namespace BPrivate::Headless;
        // The window is opened by the download's thread, so it may take a while to appear; this
        // waits for up to 5 s.
        const uint32 window = FindWindow("Contacting server…", 5000000);
        // Only an EXPECT, so that without a window the test still reaches Result, which stops the
        // server and ends the thread.
        EXPECT_NE(window, 0u) << c.name;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        // Three bytes in the file prove that the header is over and the close will fall within the
        // body. The header case skips this wait, and the deadline keeps a download that writes
        // nothing from hanging the test.
        while (c.bodyFirst && ReadFileText(output).size() < 3 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The whole limit does not apply with a window.
        EXPECT_EQ(download.wait_for(std::chrono::milliseconds(800)), std::future_status::timeout)
            << c.name;
        if (window != 0)
            PressCloseBox(window);
        // Closing the window must end the download though the server keeps sending; the result is
        // the same in header and body.
        EXPECT_EQ(Result(download, 3, c.name, [&] { server.reset(); }), kDownloadProgressGone)
            << c.name;
    }
}

} // namespace
