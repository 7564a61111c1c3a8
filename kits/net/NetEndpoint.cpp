#include "NetEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include "SystemCalls.h"

namespace {

// Timeouts longer than this wait forever; it keeps deadline arithmetic from overflowing.
constexpr bigtime_t kLongestTimeout = 365LL * 24 * 3600 * 1000000;

status_t ErrorStatus() {
    return BPrivate::StatusFromErrno(errno);
}

// Waits until the socket is ready for events, or the timeout (microseconds, negative for
// none) passes: B_OK, B_TIMED_OUT or an error. poll() keeps this a cancellation point.
status_t WaitFor(int socket, short events, bigtime_t timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(timeout);
    for (;;) {
        int wait = -1;
        if (timeout >= 0) {
            // Rounded up, so that the wait never ends before the timeout.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            wait = static_cast<int>(std::clamp<int64>(left.count(), 0, INT_MAX));
        }
        pollfd entry{socket, events, 0};
        int result = poll(&entry, 1, wait);
        if (result > 0)
            return B_OK;
        if (result == 0)
            return B_TIMED_OUT;
        if (errno != EINTR)
            return ErrorStatus();
    }
}

} // namespace

BNetEndpoint::BNetEndpoint(int type) {
    fSocket = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    fStatus = fSocket < 0 ? ErrorStatus() : B_OK;
}

BNetEndpoint::~BNetEndpoint() {
    Close();
}

status_t BNetEndpoint::Connect(const BNetAddress& address) {
    if (fSocket < 0)
        return B_NO_INIT;
    sockaddr_in target;
    status_t status = address.GetAddr(target);
    if (status != B_OK)
        return status;
    // Without a timeout the connect blocks; with one it runs in the background while poll()
    // waits at most that long for its outcome.
    const int flags = fcntl(fSocket, F_GETFL);
    if (fTimeout >= 0 && fcntl(fSocket, F_SETFL, flags | O_NONBLOCK) != 0)
        return ErrorStatus();
    const int result = connect(fSocket, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    const int connectError = errno;
    if (fTimeout >= 0)
        fcntl(fSocket, F_SETFL, flags);
    if (result == 0)
        return B_OK;
    if (connectError != EINTR && connectError != EINPROGRESS)
        return BPrivate::StatusFromErrno(connectError);
    status = WaitFor(fSocket, POLLOUT, fTimeout);
    if (status != B_OK)
        return status;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return ErrorStatus();
    return BPrivate::StatusFromErrno(error);
}

status_t BNetEndpoint::Connect(const char* hostName, unsigned short port) {
    BNetAddress address(hostName, port);
    return Connect(address);
}

void BNetEndpoint::SetTimeout(bigtime_t timeout) {
    fTimeout = (timeout < 0 || timeout > kLongestTimeout) ? -1 : timeout;
}

int32 BNetEndpoint::Send(const void* buffer, size_t size, int flags) {
    if (fSocket < 0)
        return B_NO_INIT;
    const char* bytes = static_cast<const char*>(buffer);
    size = std::min<size_t>(size, INT32_MAX);
    size_t done = 0;
    while (done < size) {
        status_t status = WaitFor(fSocket, POLLOUT, fTimeout);
        if (status != B_OK)
            return done > 0 ? static_cast<int32>(done) : status;
        // A closed peer gives an error here instead of the signal that ends the program.
        ssize_t count = send(fSocket, bytes + done, size - done, flags | MSG_NOSIGNAL);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count < 0)
            return done > 0 ? static_cast<int32>(done) : ErrorStatus();
        done += count;
    }
    return static_cast<int32>(done);
}

int32 BNetEndpoint::Receive(void* buffer, size_t size, int flags) {
    if (fSocket < 0)
        return B_NO_INIT;
    size = std::min<size_t>(size, INT32_MAX);
    for (;;) {
        status_t status = WaitFor(fSocket, POLLIN, fTimeout);
        if (status != B_OK)
            return status;
        ssize_t count = recv(fSocket, buffer, size, flags);
        if (count >= 0)
            return static_cast<int32>(count);
        if (errno != EINTR && errno != EAGAIN)
            return ErrorStatus();
    }
}

void BNetEndpoint::Close() {
    BPrivate::CloseDescriptor(fSocket);
    fSocket = -1;
    fStatus = B_NO_INIT;
}
