/*
 * Acts out one server fault, fixed at construction, for the clients that connect to a loopback
 * port. Start opens the listener and launches a thread in which Serve accepts a connection, hands
 * it to Handle and closes it before taking the next. Handle reads the request first, except for
 * kCloseAtOnce, then sends, waits or breaks the connection through the helpers below. The thread
 * shares fRequest and fClientClosed with the test under fLock, while the atomic fStopping tells
 * its loops to end so that the destructor can join it.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest one poll waits in the accept, send and close loops before fStopping is looked at
// again.
constexpr int kTickMs = 10;
constexpr int kTrickleMs = 40;
constexpr size_t kFloodBytes = 20 * 1024 * 1024;

// True when fd has something to read (data, an end of stream or an error) within timeoutMs.
bool Readable(int fd, int timeoutMs) {
    pollfd wanted = {fd, POLLIN, 0};
    return poll(&wanted, 1, timeoutMs) > 0;
}

} // namespace

FaultServer::FaultServer(Behaviour behaviour, std::string reply)
    : fBehaviour(behaviour), fReply(std::move(reply)) {}

// The thread polls fListener until it ends, so the socket is closed only after the join. Without a
// successful Start there is no thread to join, but a listener may still be open.
FaultServer::~FaultServer() {
    fStopping = true;
    if (fThread.joinable())
        fThread.join();
    if (fListener >= 0)
        close(fListener);
}

std::string FaultServer::Start(bool ipv6) {
    const int family = ipv6 ? AF_INET6 : AF_INET;
    fListener = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Large enough for either family. The port stays 0 from the zeroing, so the kernel picks one,
    // and getsockname writes it back here.
    sockaddr_storage address = {};
    socklen_t length;
    if (ipv6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    if (fListener < 0 || bind(fListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fListener, 8) != 0 ||
        getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return ipv6 ? "the fault server cannot listen on ::1"
                    : "the fault server cannot listen on 127.0.0.1";
    fPort = ipv6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                 : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    // Started last: fListener and fPort are set by now and do not change while the thread runs, so
    // they need no lock.
    fThread = std::thread(&FaultServer::Serve, this);
    return "";
}

std::string FaultServer::Request() {
    std::lock_guard<std::mutex> guard(fLock);
    return fRequest;
}

bool FaultServer::WaitForClientClose(int timeoutMs) {
    // The predicate also catches a close noted before this call. fClientClosed is not reset, so
    // one noted close satisfies later waits too.
    std::unique_lock<std::mutex> guard(fLock);
    return fChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [this] { return fClientClosed; });
}

void FaultServer::Serve() {
    while (!fStopping) {
        if (!Readable(fListener, kTickMs))
            continue;
        const int connection = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Handle(connection);
        close(connection);
    }
}

void FaultServer::Handle(int connection) {
    switch (fBehaviour) {
    case Behaviour::kCloseAtOnce:
        // An orderly close: the request the client still sends is read and dropped, since
        // closing with unread data would reset the connection instead.
        shutdown(connection, SHUT_WR);
        // The result does not matter: after a close or 5 seconds the connection is dropped, and
        // nothing is noted for WaitForClientClose.
        ClientClosed(connection, 5000);
        return;
    case Behaviour::kReply:
        ReadRequest(connection);
        SendAll(connection, fReply.data(), fReply.size());
        return;
    case Behaviour::kReplyKeepOpen:
        ReadRequest(connection);
        // A timeout of -1 waits without a deadline. A failed send means the client went away or
        // the server is stopping, and NoteClientClosed ignores the second case.
        if (SendAll(connection, fReply.data(), fReply.size()))
            ClientClosed(connection, -1);
        NoteClientClosed();
        return;
    case Behaviour::kSilent:
        ReadRequest(connection);
        ClientClosed(connection, -1);
        NoteClientClosed();
        return;
    case Behaviour::kTrickle: {
        ReadRequest(connection);
        const std::string bytes = fReply.empty() ? "x" : fReply;
        // The index wraps round, so a reply of "ab" goes out as a, b, a, b until the client leaves
        // or the server stops.
        for (size_t i = 0; SendAll(connection, &bytes[i % bytes.size()], 1); i++) {
            // The wait for a close is also the pause between two bytes.
            if (ClientClosed(connection, kTrickleMs))
                break;
        }
        NoteClientClosed();
        return;
    }
    case Behaviour::kReset: {
        ReadRequest(connection);
        // Lingering switched on with a time of zero makes the close in Serve send a reset instead
        // of an orderly end.
        linger abort = {1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        return;
    }
    case Behaviour::kFlood: {
        ReadRequest(connection);
        const std::string block(64 * 1024, 'x');
        for (size_t sent = 0; sent < kFloodBytes; sent += block.size()) {
            if (!SendAll(connection, block.data(), block.size())) {
                NoteClientClosed();
                return;
            }
        }
        return;
    }
    }
}

// The request arrives right after the connection; it is complete once the client pauses.
void FaultServer::ReadRequest(int connection) {
    std::string request;
    // The first bytes may take 500 ms; after that a gap of 50 ms ends the request. A client that
    // sends nothing leaves an empty text.
    int wait = 500;
    while (!fStopping && Readable(connection, wait)) {
        char buffer[4096];
        const ssize_t count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        request.append(buffer, size_t(count));
        wait = 50;
    }
    std::lock_guard<std::mutex> guard(fLock);
    fRequest = request;
}

bool FaultServer::SendAll(int connection, const char* data, size_t length) {
    while (length > 0 && !fStopping) {
        pollfd wanted = {connection, POLLOUT, 0};
        if (poll(&wanted, 1, kTickMs) <= 0)
            continue;
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // in the test process.
        const ssize_t sent = send(connection, data, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        length -= size_t(sent);
    }
    return length == 0;
}

bool FaultServer::ClientClosed(int connection, int timeoutMs) {
    // For -1 this deadline is already past, but it is not consulted. Data that arrives during the
    // wait is read and dropped, since only an end of stream or an error counts as closed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fStopping) {
        if (Readable(connection, kTickMs)) {
            char buffer[4096];
            if (recv(connection, buffer, sizeof(buffer), 0) <= 0)
                return true;
        }
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    return false;
}

void FaultServer::NoteClientClosed() {
    // While stopping, the waits end for that reason and not because a client closed, so nothing is
    // recorded.
    if (fStopping)
        return;
    std::lock_guard<std::mutex> guard(fLock);
    fClientClosed = true;
    fChanged.notify_all();
}
