#include "lookup/LookupSocket.h"

#include <cerrno>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

LookupSocket::~LookupSocket() {
    Close();
}

bool LookupSocket::Open() {
    fSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fSocket >= 0;
}

bool LookupSocket::Connect(const sockaddr_in& address) {
    return connect(fSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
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
    // poll, not select: the descriptor may be above FD_SETSIZE in a busy process.
    pollfd wanted = {fSocket, POLLIN, 0};
    return poll(&wanted, 1, int(timeout / 1000)) > 0 && wanted.revents != 0;
}

ssize_t LookupSocket::Receive(char* buffer, size_t size) {
    ssize_t received;
    do {
        received = recv(fSocket, buffer, size, 0);
    } while (received < 0 && errno == EINTR);
    return received;
}

void LookupSocket::Close() {
    if (fSocket < 0)
        return;
    // close is a cancellation point in glibc; a destructor must not be cancelled.
    int oldState;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &oldState);
    close(fSocket);
    fSocket = -1;
    pthread_setcancelstate(oldState, nullptr);
}
