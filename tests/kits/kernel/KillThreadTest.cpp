// kill_thread on threads blocked in each kind of wait the program's workers use.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <vector>

#include "OS.h"

namespace {

// Shared by the test and the thread it spawns. Both flags are atomic because one thread sets them
// while the other reads them; block is set before the thread is spawned and not changed
// afterwards.
struct Blocker {
    std::function<void()> block;
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};
};

int32 RunBlocker(void* data) {
    auto* blocker = static_cast<Blocker*>(data);
    blocker->entered = true;
    blocker->block();
    blocker->returned = true;
    return B_OK;
}

// Starts a thread in block(), kills it once it waits and checks that it ended at once.
void ExpectKilledPromptly(std::function<void()> block) {
    // The thread works on this stack object through a raw pointer, so it has to be gone before the
    // function returns.
    Blocker blocker;
    blocker.block = std::move(block);
    const thread_id thread = spawn_thread(RunBlocker, "blocked", B_NORMAL_PRIORITY, &blocker);
    ASSERT_GT(thread, 0);
    resume_thread(thread);
    while (!blocker.entered)
        snooze(1000);
    // entered is set just before block() runs, so the thread gets 30 ms more to reach the call it
    // should be killed in.
    snooze(30000);

    const bigtime_t start = system_time();
    EXPECT_EQ(kill_thread(thread), B_OK);
    // Times are in microseconds, so the limit is one second. The snooze and select cases would
    // last ten seconds on their own, and a kill that waited for their end would fail here.
    EXPECT_LT(system_time() - start, 1000000) << "kill_thread returned late";
    EXPECT_FALSE(blocker.returned);
    thread_info info;
    EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
    EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
    status_t exitValue = B_OK;
    // The id is unknown to the calls above, but the exit status can still be fetched. exitValue
    // starts as B_OK, so the last check also fails if nothing was written to it.
    EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_NE(exitValue, B_OK);
}

// Owns the listener and the client sockets made by Connect. Nothing calls accept, so connections
// stay in the listener's queue and their clients receive no data.
class Loopback {
public:
    // A listener on 127.0.0.1 with a free port; backlog 0 keeps one connection at most.
    explicit Loopback(int backlog = 8) {
        fListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        fAddress.sin_family = AF_INET;
        fAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 here, which lets the kernel choose one; getsockname then writes it
        // into fAddress, where the clients find it.
        bind(fListener, reinterpret_cast<sockaddr*>(&fAddress), sizeof(fAddress));
        socklen_t length = sizeof(fAddress);
        getsockname(fListener, reinterpret_cast<sockaddr*>(&fAddress), &length);
        listen(fListener, backlog);
    }
    ~Loopback() {
        for (int socket : fSockets)
            close(socket);
        close(fListener);
    }

    // A new socket; connected when the connection completes within the wait.
    int Connect(bool blocking, int waitMilliseconds = 200) {
        const int client =
            socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
        // Stored before connecting, so that the destructor also closes a socket whose connection
        // never completes.
        fSockets.push_back(client);
        if (blocking) {
            connect(client, Address(), sizeof(fAddress));
            return client;
        }
        connect(client, Address(), sizeof(fAddress));
        // A non-blocking connect returns early, and the socket becomes writable when the
        // connection is made. A poll that runs out gives 0, and so -1.
        pollfd writable{client, POLLOUT, 0};
        return poll(&writable, 1, waitMilliseconds) == 1 ? client : -1;
    }

    // Connects until the accept queue is full, so that the next connect blocks.
    void FillBacklog() {
        // The first connection that does not complete within the wait ends the loop; 16 only
        // bounds it.
        for (int i = 0; i < 16 && Connect(false) >= 0; i++) {
        }
    }

    const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&fAddress); }

private:
    int fListener = -1;
    sockaddr_in fAddress{};
    std::vector<int> fSockets;
};

TEST(KillThreadTest, EndsThreadsBlockedInEachKindOfWait) {
    SCOPED_TRACE("snooze");
    ExpectKilledPromptly([] { snooze(10000000); });

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    {
        SCOPED_TRACE("select");
        ExpectKilledPromptly([&] {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(pipeEnds[0], &readable);
            timeval timeout{10, 0};
            select(pipeEnds[0] + 1, &readable, nullptr, nullptr, &timeout);
        });
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    Loopback server;
    const int client = server.Connect(true);
    {
        SCOPED_TRACE("recv");
        ExpectKilledPromptly([&] {
            char buffer[16];
            recv(client, buffer, sizeof(buffer), 0);
        });
    }

    Loopback full(0);
    full.FillBacklog();
    {
        SCOPED_TRACE("connect");
        ExpectKilledPromptly([&] {
            const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            connect(socket, full.Address(), sizeof(sockaddr_in));
            close(socket);
        });
    }
}

// The thread is never resumed, so the kill has to end it before RunBlocker sets entered, and a
// later resume must not find it.
TEST(KillThreadTest, KilledSuspendedThreadNeverRuns) {
    Blocker blocker;
    blocker.block = [] {};
    const thread_id thread = spawn_thread(RunBlocker, "never", B_NORMAL_PRIORITY, &blocker);
    EXPECT_EQ(kill_thread(thread), B_OK);
    EXPECT_FALSE(blocker.entered);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

} // namespace
