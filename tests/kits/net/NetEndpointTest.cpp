/*
 * Checks network endpoints and addresses against real sockets on the loopback interface, with the
 * test playing the server through plain system calls. The fixture connects an endpoint to a
 * listening socket and accepts the other end as peer, so a test can send, stay silent or close at
 * a chosen moment. The remaining tests need no connection: they look at names that do not resolve,
 * refused connections and closed endpoints.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "NetAddress.h"
#include "NetEndpoint.h"
#include "ThreadState.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A socket bound to a free port on 127.0.0.1, listening when asked to. A bound socket that
// does not listen keeps its port taken, so connections to it are refused.
class LocalSocket {
public:
    explicit LocalSocket(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still zero, which asks the system for a free one; getsockname
        // then reads which it was. If either call fails, port stays 0, and the tests check for
        // that.
        socklen_t length = sizeof address;
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        // The backlog lets the system complete a connection before Accept is called, so one thread
        // can connect first and accept afterwards.
        if (listening)
            listen(fd, 4);
    }
    ~LocalSocket() { close(fd); }

    // Blocks until a connection is there. The caller has to close the returned descriptor.
    int Accept() { return accept(fd, nullptr, nullptr); }

    int fd;
    unsigned short port = 0;
};

// Everything the peer sends until it closes.
std::string ReceiveAll(BNetEndpoint& endpoint) {
    std::string text;
    char buffer[4000];
    int32 count;
    // The loop ends on 0, the peer's close, as well as on a negative error; the check after it
    // tells the two apart.
    while ((count = endpoint.Receive(buffer, sizeof buffer)) > 0)
        text.append(buffer, count);
    EXPECT_EQ(count, 0) << "the connection should end with the peer's close";
    return text;
}

// One recv may give fewer bytes than asked for, so it goes on until size bytes are there. On an
// early close or an error the text is cut to what arrived, so a comparison with the expected text
// fails.
std::string ReadExactly(int fd, size_t size) {
    std::string text(size, '\0');
    size_t done = 0;
    while (done < size) {
        ssize_t count = recv(fd, text.data() + done, size - done, 0);
        if (count <= 0)
            break;
        done += count;
    }
    text.resize(done);
    return text;
}

class ConnectedEndpoint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.port, 0);
        ASSERT_EQ(endpoint.InitCheck(), B_OK);
        ASSERT_EQ(endpoint.Connect("127.0.0.1", server.port), B_OK);
        peer = server.Accept();
        ASSERT_GE(peer, 0);
    }
    void TearDown() override { ClosePeer(); }

    // Resetting peer makes a second call harmless: tests close the peer themselves and TearDown
    // calls this again. Closing the same number twice could hit a descriptor opened in between.
    void ClosePeer() {
        if (peer >= 0)
            close(peer);
        peer = -1;
    }

    LocalSocket server{true};
    BNetEndpoint endpoint;
    int peer = -1;
};

TEST_F(ConnectedEndpoint, LargeTransfersArriveWholeInBothDirections) {
    // Larger than the socket buffers, so that both sides need several system calls.
    const std::string request(4 << 20, 'q');
    const std::string reply = "HTTP/1.1 200 OK\r\n\r\n" + std::string(3 << 20, 'r');
    std::string received;
    // The peer needs its own thread: with 4 MiB to send, the endpoint would block once the buffers
    // are full if nobody read. The reply starts only after the whole request is in, and closing
    // the peer is what ends ReceiveAll.
    std::thread server([&] {
        received = ReadExactly(peer, request.size());
        send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
        ClosePeer();
    });
    EXPECT_EQ(endpoint.Send(request.data(), request.size()), static_cast<int32>(request.size()));
    EXPECT_EQ(ReceiveAll(endpoint), reply);
    // The thread writes received, so it is compared only after the join.
    server.join();
    EXPECT_EQ(received, request);
}

TEST_F(ConnectedEndpoint, ReceiveGivesZeroOnceThePeerHasClosed) {
    // The byte sent before the close must still be delivered; only the next receive reports the
    // end.
    send(peer, "x", 1, 0);
    ClosePeer();
    char buffer[16];
    EXPECT_EQ(endpoint.Receive(buffer, sizeof buffer), 1);
    EXPECT_EQ(endpoint.Receive(buffer, sizeof buffer), 0);
}

TEST_F(ConnectedEndpoint, ReceiveFailsWhenTheTimeoutPasses) {
    // The timeout is in microseconds: 200000 is the 200 ms checked below. The upper limit of two
    // seconds leaves room for a busy machine.
    endpoint.SetTimeout(200000);
    char buffer[16];
    Clock::time_point start = Clock::now();
    EXPECT_LT(endpoint.Receive(buffer, sizeof buffer), 0);
    Clock::duration waited = Clock::now() - start;
    EXPECT_GE(waited, milliseconds(200));
    EXPECT_LT(waited, milliseconds(2000));

    // Bytes that arrive within the timeout are still received.
    send(peer, "late", 4, 0);
    EXPECT_EQ(endpoint.Receive(buffer, sizeof buffer), 4);
}

TEST_F(ConnectedEndpoint, SendingToAClosedPeerFailsWithoutEndingTheProgram) {
    ClosePeer();
    // The first sends may still be buffered; the peer's reset makes a later one fail.
    int32 result = 0;
    // At most 200 tries 5 ms apart, so about one second for the reset to arrive. A write to a
    // reset connection raises SIGPIPE by default, which would end the whole test program before
    // the check below.
    for (int attempt = 0; attempt < 200 && result >= 0; attempt++) {
        result = endpoint.Send("CLOSE\r\n", 7);
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_LT(result, 0);
}

TEST_F(ConnectedEndpoint, AKilledReceiveEndsItsThreadAndClosesTheSocket) {
    struct Receiver {
        unsigned short port;
        std::atomic<pid_t> thread{0};
    } receiver{server.port};
    // Captures nothing, so that it converts to the plain function pointer pthread_create takes;
    // port and thread id travel through the Receiver, which stays on the test's stack until the
    // join.
    auto waitForever = [](void* data) -> void* {
        auto* receiver = static_cast<Receiver*>(data);
        receiver->thread = test_threads::KernelId();
        BNetEndpoint own;
        own.Connect("127.0.0.1", receiver->port);
        char buffer[16];
        own.Receive(buffer, sizeof buffer);
        return nullptr;
    };
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, waitForever, &receiver), 0);
    int ownPeer = server.Accept();
    ASSERT_GE(ownPeer, 0);
    // Cancelling only once the thread sleeps makes sure that it is stopped inside the blocked
    // receive and not on its way there.
    ASSERT_TRUE(test_threads::WaitUntilAsleep(receiver.thread)) << "the receive waits";
    ASSERT_EQ(pthread_cancel(thread), 0);
    void* result = nullptr;
    ASSERT_EQ(pthread_join(thread, &result), 0);
    EXPECT_EQ(result, PTHREAD_CANCELED);
    // The endpoint's destructor ran while the thread unwound.
    char byte;
    // Zero is the end of the stream. Had the endpoint's socket stayed open, this call would block.
    EXPECT_EQ(recv(ownPeer, &byte, 1, 0), 0);
    close(ownPeer);
}

TEST(NetAddress, ResolvesHostsAndRejectsUnknownOrEmptyNames) {
    BNetAddress address("localhost", 2628);
    ASSERT_EQ(address.InitCheck(), B_OK);
    sockaddr_in resolved{};
    ASSERT_EQ(address.GetAddr(resolved), B_OK);
    EXPECT_EQ(resolved.sin_family, AF_INET);
    EXPECT_EQ(ntohl(resolved.sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(ntohs(resolved.sin_port), 2628);

    // The same address object resolved localhost just before, so GetAddr failing here also shows
    // that a failed SetTo does not leave the earlier result in place.
    for (const char* host : {"nonexistent.invalid", "", static_cast<const char*>(nullptr)}) {
        EXPECT_NE(address.SetTo(host, 80), B_OK) << (host ? host : "(null)");
        EXPECT_NE(address.GetAddr(resolved), B_OK);
        BNetEndpoint endpoint;
        EXPECT_NE(endpoint.Connect(address), B_OK);
    }
}

TEST(NetEndpoint, RefusedConnectionsAndClosedEndpointsFail) {
    LocalSocket notListening(false);
    ASSERT_NE(notListening.port, 0);
    BNetEndpoint endpoint;
    ASSERT_EQ(endpoint.InitCheck(), B_OK);
    EXPECT_LT(endpoint.Connect("127.0.0.1", notListening.port), 0);
    EXPECT_LT(endpoint.Connect("nonexistent.invalid", 80), 0);

    // The endpoint was valid until now, so B_NO_INIT from all three calls comes from Close and not
    // from the failed connections.
    endpoint.Close();
    EXPECT_EQ(endpoint.InitCheck(), B_NO_INIT);
    char buffer[4];
    EXPECT_EQ(endpoint.Receive(buffer, sizeof buffer), B_NO_INIT);
    EXPECT_EQ(endpoint.Send("x", 1), B_NO_INIT);
}

} // namespace
