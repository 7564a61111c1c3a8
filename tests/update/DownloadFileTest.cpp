// Downloads from a real HTTP/1.1 server: Debian's nginx, which keeps connections open, sends
// redirects and, through a filter, chunked replies.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "DisplayServer.h"
#include "File.h"
#include "NginxServer.h"
#include "Ports.h"
#include "TestHome.h"
#include "fs_attr.h"
#include "update/DownloadFile.h"

namespace {

// /hop<n> redirects n + 1 times before it reaches the small file.
std::string Directives(const std::string& www) {
    // /found leads through /moved to the big file, two redirects in a row. For /chunked the filter
    // swaps a word for itself, so the text stays as it is, but nginx can no longer announce a
    // length and sends chunks.
    std::string directives = "    location = /moved { return 301 /files/big.bin; }\n"
                             "    location = /found { return 302 /moved; }\n"
                             "    location = /hop0 { return 302 /files/small.txt; }\n"
                             "    location = /chunked { alias " +
                             www +
                             "/files/lines.txt; sub_filter 'never' 'never'; "
                             "sub_filter_once off; sub_filter_types *; }\n";
    for (int n = 1; n <= kMaxRedirects; n++)
        directives += "    location = /hop" + std::to_string(n) + " { return 302 /hop" +
                      std::to_string(n - 1) + "; }\n";
    return directives;
}

// The fixed seed gives the same bytes in each run, so a failure can be repeated; zeros and line
// ends among them show up code that treats the body as text.
std::string RandomBytes(size_t size) {
    std::mt19937 random(42);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

class DownloadFileTest : public testing::Test {
protected:
    void SetUp() override {
        BPrivate::UseHeadlessDisplay();
        const std::string www = home.Path() + "/www";
        mkdir(www.c_str(), 0755);
        mkdir((www + "/files").c_str(), 0755);
        // The 17 bytes over 3 MiB keep the size from being a multiple of a usual buffer size, so
        // the last read is a partial one.
        big = RandomBytes(3 * 1024 * 1024 + 17);
        for (int i = 0; i < 30000; i++)
            lines += "line " + std::to_string(i) + "\n";
        ASSERT_TRUE(WriteFileText(www + "/files/big.bin", big));
        ASSERT_TRUE(WriteFileText(www + "/files/small.txt", "small\n"));
        ASSERT_TRUE(WriteFileText(www + "/files/a:b.txt", "colon\n"));
        ASSERT_TRUE(WriteFileText(www + "/files/lines.txt", lines));
        const std::string error = nginx.Start(home.Path(), Directives(www));
        ASSERT_EQ(error, "");
    }

    int32 Download(const std::string& path, bool showProgress = false) {
        return DownloadFile(nginx.Url(path).c_str(), output.c_str(), showProgress);
    }

    // Declared before nginx and so destroyed after it: the server, started on this directory, goes
    // before its files do.
    TestHome home;
    NginxServer nginx;
    const std::string output = home.Path() + "/upgradefile1";
    std::string big;
    std::string lines;
};

TEST_F(DownloadFileTest, ALargeFileArrivesWholeWithoutWaitingForTheServerToClose) {
    const auto start = std::chrono::steady_clock::now();
    // The progress window is on here, so the path that updates it is run with many receives.
    EXPECT_EQ(Download("/files/big.bin", true), kDownloadOk);
    // nginx keeps the connection open; only the announced length ends the body in time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Compared with EXPECT_TRUE, as EXPECT_EQ would print megabytes of binary data on a failure.
    EXPECT_TRUE(ReadFileText(output) == big) << "the body differs from the served file";
    struct stat status;
    ASSERT_EQ(stat(output.c_str(), &status), 0);
    // The mask drops the file type bits; what remains must be exactly read and write for the
    // owner, nothing for group or others.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(DownloadFileTest, TheContentTypeBecomesTheFileType) {
    ASSERT_EQ(Download("/files/big.bin"), kDownloadOk);
    BFile file(output.c_str(), B_READ_ONLY);
    char type[64] = {};
    // ReadAttr gives the number of bytes read or a negative error. One byte of the zeroed buffer
    // is held back, so the type ends in a zero.
    ASSERT_GT(file.ReadAttr("BEOS:TYPE", 'MIME', 0, type, sizeof(type) - 1), 0);
    EXPECT_STREQ(type, "application/x-test");
}

// /hop9 takes ten redirects (9 down to 0, then the file) and arrives; /hop10 takes eleven, so the
// last redirect is reported as a bad status.
TEST_F(DownloadFileTest, FollowsUpToTenRedirects) {
    EXPECT_EQ(Download("/found", true), kDownloadOk);
    EXPECT_TRUE(ReadFileText(output) == big);
    EXPECT_EQ(Download("/hop9"), kDownloadOk);
    EXPECT_EQ(ReadFileText(output), "small\n");
    // Removes what /hop9 left, or the check below would find that file and say nothing about
    // /hop10.
    unlink(output.c_str());
    EXPECT_EQ(Download("/hop10"), kDownloadBadStatus);
    EXPECT_EQ(access(output.c_str(), F_OK), -1) << "no file for a failed status";
}

TEST_F(DownloadFileTest, DecodesAChunkedReply) {
    ASSERT_EQ(Download("/chunked"), kDownloadOk);
    EXPECT_EQ(ReadFileText(output), lines);
}

// The URL has one colon before the port and one in the path; cutting at the wrong one would lose
// part of the path.
TEST_F(DownloadFileTest, KeepsThePathAfterAPortAndAColonInIt) {
    ASSERT_EQ(Download("/files/a:b.txt"), kDownloadOk);
    EXPECT_EQ(ReadFileText(output), "colon\n");
}

TEST_F(DownloadFileTest, ReplacesAnOlderLongerFile) {
    // The new text has 6 bytes, so without truncation 94 of the old ones would follow it.
    ASSERT_TRUE(WriteFileText(output, std::string(100, 'o')));
    ASSERT_EQ(Download("/files/small.txt"), kDownloadOk);
    EXPECT_EQ(ReadFileText(output), "small\n");
}

// The order matters: the directory made at the output path stays for the last two downloads, which
// still report the host and the connect, so these must fail before the file is opened.
TEST_F(DownloadFileTest, FailuresHaveTheirResults) {
    EXPECT_EQ(Download("/missing"), kDownloadBadStatus);
    ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
    EXPECT_EQ(Download("/files/small.txt"), kDownloadOpenFailed);
    // Names under .invalid are reserved and do not resolve.
    EXPECT_EQ(DownloadFile("http://name.invalid/x", output.c_str(), false), kDownloadBadHost);
    const std::string refused = "http://127.0.0.1:" + std::to_string(FindFreePort()) + "/";
    EXPECT_EQ(DownloadFile(refused.c_str(), output.c_str(), false), kDownloadConnectFailed);
}

} // namespace
