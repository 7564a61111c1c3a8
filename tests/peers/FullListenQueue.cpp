/*
 * Fills the queue of a loopback listener with background connects until a further one gets no
 * answer. Start listens, launches the fillers and then proves the state with a probe. The fillers
 * stay open until the destructor, while Close gives up only the listener.
 */
#include "FullListenQueue.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kFillers = 3;

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// A connect started in the background; -1 when it could not start.
int StartConnect(int port) {
    // Non-blocking, so that connect returns at once with EINPROGRESS; a blocking one would hang on
    // the full queue.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// True for a refused connect as well, since poll reports errors too: it means answered, not
// necessarily connected.
bool Connects(int fd, int timeoutMs) {
    pollfd wanted = {fd, POLLOUT, 0};
    return poll(&wanted, 1, timeoutMs) > 0;
}

} // namespace

FullListenQueue::~FullListenQueue() {
    Close();
    for (int fd : fFillers)
        close(fd);
}

std::string FullListenQueue::Start() {
    fListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    // A backlog of 0 leaves room for one connection that nobody accepts.
    if (fListener < 0 || bind(fListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(fListener, 0) != 0 ||
        getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return "cannot listen on 127.0.0.1";
    fPort = ntohs(address.sin_port);
    for (int i = 0; i < kFillers; i++) {
        const int fd = StartConnect(fPort);
        if (fd < 0)
            return "cannot connect to the full queue";
        fFillers.push_back(fd);
    }
    // The probe proves something only once a filler has taken the free place.
    if (!Connects(fFillers.front(), 1000))
        return "the first connection to the queue did not complete";
    // Silence for 200 ms counts as a full queue; a probe that could not start counts as a failure.
    const int probe = StartConnect(fPort);
    const bool answered = probe < 0 || Connects(probe, 200);
    close(probe);
    return answered ? "the listen queue did not fill" : "";
}

void FullListenQueue::Close() {
    if (fListener >= 0)
        close(fListener);
    // Makes the destructor's second Close do nothing.
    fListener = -1;
}
