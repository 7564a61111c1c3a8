// Single launch: a second start of the program hands over to the running one, which comes to
// the front; a socket left by a crash does not stop a start; another user is not heard.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "ProgramSession.h"
#include "XCover.h"

namespace {

constexpr int kExitTimeoutMs = 3000;
constexpr int kRaiseTimeoutMs = 3000;
// How long a request that must change nothing is given to change something.
constexpr int kIgnoredRequestMs = 500;
constexpr uid_t kNobody = 65534;
constexpr const char* kNotSingle =
    "the second start did not end: the program must declare be_app_launch_flags = "
    "B_SINGLE_LAUNCH (SingleLaunch.h)";

// True once window is stacked above cover, waiting up to timeoutMs.
bool RaisedAbove(const std::string& display, unsigned long window, unsigned long cover,
                 int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::vector<unsigned long> order = StackingOrder(display);
        const auto windowAt = std::find(order.begin(), order.end(), window);
        const auto coverAt = std::find(order.begin(), order.end(), cover);
        if (windowAt != order.end() && coverAt != order.end() && windowAt > coverAt)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

sockaddr_un Address(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// Says to the running instance what a second start says; true when it could connect (an
// instance that refuses the peer may close before the request is sent).
bool SendActivate(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = Address(path);
    const bool connected =
        fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (connected)
        send(fd, "activate\n", 9, MSG_NOSIGNAL);
    if (fd >= 0)
        close(fd);
    return connected;
}

class SingleLaunchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Prepare());
        ASSERT_TRUE(session.WriteDefaultSettings());
        socketPath = session.RuntimeFolder() + "/application_x-vnd.orlind-verbarium";
    }

    // Starts the first instance and covers its window with one of the test's own.
    void StartCovered() {
        ASSERT_TRUE(session.Launch(&first, "first"));
        window = session.WaitForWindow("Verbarium");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(cover.Open(session.Display()));
        ASSERT_TRUE(RaisedAbove(session.Display(), cover.Id(), window, kRaiseTimeoutMs));
    }

    ProgramSession session;
    ChildProcess first;
    XCover cover;
    unsigned long window = 0;
    std::string socketPath;
};

TEST_F(SingleLaunchTest, SecondStartBringsTheRunningWindowForwardAndEnds) {
    ASSERT_NO_FATAL_FAILURE(StartCovered());
    ChildProcess second;
    ASSERT_TRUE(session.Launch(&second, "second"));
    EXPECT_EQ(second.WaitForExit(kExitTimeoutMs), 0) << kNotSingle;
    EXPECT_EQ(session.WindowsNamed("Verbarium").size(), 1u);
    EXPECT_TRUE(RaisedAbove(session.Display(), window, cover.Id(), kRaiseTimeoutMs));
    const std::string output = session.Output("second");
    EXPECT_EQ(output.find("Main:\t\tCalling Run()"), std::string::npos)
        << "the second start ends before its application object is made:\n"
        << output;
}

TEST_F(SingleLaunchTest, SocketLeftByACrashIsReplaced) {
    // A bound socket whose process went without removing it: nobody listens on it.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(socketPath);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(stale);
    struct stat status;
    ASSERT_EQ(stat(socketPath.c_str(), &status), 0);
    // A new socket may get the freed inode again, but not its change time.
    const struct stat staleStatus = status;
    const auto isStale = [&] {
        return status.st_ino == staleStatus.st_ino &&
               status.st_ctim.tv_sec == staleStatus.st_ctim.tv_sec &&
               status.st_ctim.tv_nsec == staleStatus.st_ctim.tv_nsec;
    };

    ASSERT_TRUE(session.Launch(&first, "first"));
    window = session.WaitForWindow("Verbarium");
    ASSERT_NE(window, 0u);
    // The program listens from a thread of its own, which on a busy machine may come after
    // the window.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(gui::kWindowDeadlineMs);
    while ((stat(socketPath.c_str(), &status) != 0 || isStale()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(isStale()) << "the socket left by a crash was not replaced";
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "only the user may connect";

    ChildProcess second;
    ASSERT_TRUE(session.Launch(&second, "second"));
    EXPECT_EQ(second.WaitForExit(kExitTimeoutMs), 0) << kNotSingle;
    EXPECT_EQ(session.WindowsNamed("Verbarium").size(), 1u);

    ASSERT_TRUE(gui::CloseWindow(session.Display(), window));
    EXPECT_EQ(first.WaitForExit(kExitTimeoutMs), 0);
    EXPECT_NE(access(socketPath.c_str(), F_OK), 0) << "a clean end removes the socket";
}

TEST_F(SingleLaunchTest, AnotherUserIsNotHeard) {
    if (geteuid() != 0)
        GTEST_SKIP() << "connecting as another user needs root";
    ASSERT_NO_FATAL_FAILURE(StartCovered());
    // The program listens from a thread of its own, which on a busy machine may come after
    // the window: the socket may not be there yet, nor listened on.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(gui::kWindowDeadlineMs);
    struct stat status;
    while (stat(socketPath.c_str(), &status) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Let the other user reach the socket, so that only the peer check stands in the way.
    chmod(session.RuntimeFolder().c_str(), 0755);
    ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0) << "the program made no socket";
    const pid_t child = fork();
    if (child == 0) {
        bool connected = setgid(kNobody) == 0 && setuid(kNobody) == 0;
        while (connected && !SendActivate(socketPath)) {
            if (std::chrono::steady_clock::now() >= deadline)
                connected = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _exit(connected ? 0 : 1);
    }
    int childStatus = -1;
    waitpid(child, &childStatus, 0);
    ASSERT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0)
        << "the other user could not connect";
    EXPECT_FALSE(RaisedAbove(session.Display(), window, cover.Id(), kIgnoredRequestMs));

    ASSERT_TRUE(SendActivate(socketPath));
    EXPECT_TRUE(RaisedAbove(session.Display(), window, cover.Id(), kRaiseTimeoutMs))
        << "the same request from the user is heard";
}

} // namespace
