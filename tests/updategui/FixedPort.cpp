#include "FixedPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kPollMs = 50;

// Whether a server could listen on 127.0.0.1:port now; errno's text when not.
std::string BindError(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return strerror(errno);
    // As a server binds: connections of an earlier run that linger in TIME_WAIT do not count.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    const std::string error = bound ? "" : strerror(errno);
    close(fd);
    return error;
}

} // namespace

FixedPort::~FixedPort() {
    if (fLock >= 0)
        close(fLock);
}

std::string FixedPort::Claim(int port, int timeoutMs) {
    const std::string lockPath =
        "/tmp/verbarium-update-test-port-" + std::to_string(port) + ".lock";
    // Close-on-exec: a server or program that the test starts must not hold the turn.
    fLock = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fLock < 0)
        return "cannot open " + lockPath + ": " + strerror(errno);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (flock(fLock, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return "another test run kept " + lockPath + " locked for " +
                   std::to_string(timeoutMs / 1000) + " s";
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    const std::string error = BindError(port);
    if (!error.empty())
        return "port " + std::to_string(port) +
               " on 127.0.0.1, which the update test program asks for updates, is taken (" + error +
               "): stop what listens there";
    return "";
}
