/*
 * Carries one lookup's bytes over TCP, connecting under a single deadline and reading through a
 * buffer kept in the object. Connect can use the socket an earlier Open made, and opens others
 * itself. Both receive calls empty the range from fBufferedStart to fBufferedEnd before Fill asks
 * the kernel for more, so Fill never overwrites bytes not yet handed out.
 */
#include "lookup/LookupSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NoCancel.h"
#include "OS.h"

LookupSocket::~LookupSocket() {
    Close();
}

bool LookupSocket::Open(int family) {
    fSocket = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    fFamily = family;
    return fSocket >= 0;
}

bool LookupSocket::Connect(const std::vector<LookupAddress>& addresses, int32 timeoutMs) {
    // system_time counts microseconds, so 15000 ms becomes 15,000,000; widening first keeps the
    // product from overflowing int32.
    const int64 deadline = system_time() + int64(timeoutMs) * 1000;
    bool first = true;
    for (const LookupAddress& address : addresses) {
        const int family = address.address.ss_family;
        if (!first || family != fFamily) {
            Close();
            if (!Open(family))
                continue;
        }
        first = false;
        if (ConnectOne(address, deadline))
            return true;
        if (system_time() >= deadline)
            return false;
    }
    return false;
}

// A non-blocking connect and a poll, so that a server whose listen queue is full (it drops
// the handshake) cannot hold the lookup longer than the deadline.
bool LookupSocket::ConnectOne(const LookupAddress& address, int64 deadline) {
    // The flags read here are put back once connected, since Receive relies on a blocking socket.
    // A failed attempt leaves the socket non-blocking; Connect replaces it before trying another
    // address.
    const int flags = fcntl(fSocket, F_GETFL);
    if (flags < 0 || fcntl(fSocket, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    bool connected =
        connect(fSocket, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd wanted = {fSocket, POLLOUT, 0};
        int ready;
        do {
            // Worked out anew after each interrupted poll, so signals cannot stretch the deadline.
            // Rounding up below turns 1500 left into 2 ms, and 1 into 1 ms instead of no wait.
            const int64 left = deadline - system_time();
            if (left <= 0)
                return false;
            ready = poll(&wanted, 1, int((left + 999) / 1000));
        } while (ready < 0 && errno == EINTR);
        // poll also reports a refused connection as ready; only an SO_ERROR of 0 tells that the
        // handshake succeeded.
        int error = 0;
        socklen_t length = sizeof(error);
        connected = ready > 0 && getsockopt(fSocket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                    error == 0;
    }
    return connected && fcntl(fSocket, F_SETFL, flags) == 0;
}

bool LookupSocket::Send(const char* data, size_t length) {
    while (length > 0) {
        const ssize_t sent = send(fSocket, data, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        length -= size_t(sent);
    }
    return true;
}

bool LookupSocket::WaitForData(int32 timeout) {
    if (fBufferedStart < fBufferedEnd)
        return true;
    // poll, not select: the descriptor may be above FD_SETSIZE in a busy process.
    pollfd wanted = {fSocket, POLLIN, 0};
    // 50000 becomes 50 ms, and anything under 1000 a mere look. An interrupted poll counts as no
    // data.
    return poll(&wanted, 1, int(timeout / 1000)) > 0 && wanted.revents != 0;
}

ssize_t LookupSocket::Receive(char* buffer, size_t size) {
    if (fBufferedStart < fBufferedEnd)
        return TakeBuffered(buffer, size);
    return Fill(buffer, size, 0);
}

ssize_t LookupSocket::ReceiveReady(char* buffer, size_t size) {
    if (fBufferedStart < fBufferedEnd)
        return TakeBuffered(buffer, size);
    const ssize_t received = Fill(buffer, size, MSG_DONTWAIT);
    return received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? kNothingYet : received;
}

ssize_t LookupSocket::Fill(char* buffer, size_t size, int flags) {
    if (!fReadAhead)
        fReadAhead = std::make_unique<char[]>(kReadAhead);
    ssize_t received;
    do {
        received = recv(fSocket, fReadAhead.get(), kReadAhead, flags);
    } while (received < 0 && errno == EINTR);
    if (received <= 0)
        return received;
    fBufferedStart = 0;
    fBufferedEnd = size_t(received);
    return TakeBuffered(buffer, size);
}

ssize_t LookupSocket::TakeBuffered(char* buffer, size_t size) {
    // With 65536 bytes buffered and 1023 asked for, 64 calls give 1023 each and the next gives 64,
    // so a short count does not mean the end of the stream.
    const size_t count = std::min(size, fBufferedEnd - fBufferedStart);
    std::memcpy(buffer, fReadAhead.get() + fBufferedStart, count);
    fBufferedStart += count;
    return ssize_t(count);
}

void LookupSocket::Close() {
    if (fSocket < 0)
        return;
    // close is a cancellation point in glibc; a destructor must not be cancelled.
    const BPrivate::NoCancel off;
    close(fSocket);
    fSocket = -1;
    // Unread bytes of this connection must not be handed out on a later one.
    fBufferedStart = fBufferedEnd = 0;
}
