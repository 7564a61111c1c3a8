#include "SingleLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Looper.h"

namespace BPrivate {

namespace {

constexpr std::string_view kActivate = "activate\n";
// A start that connects and then says nothing holds the listener up this long at most.
constexpr time_t kPeerTimeoutSeconds = 1;
// An instance that accepts no connection (stopped, or hung) is given up on after this.
constexpr time_t kHandOverTimeoutSeconds = 2;
constexpr int kBacklog = 8;

uint32 LaunchFlags() {
    return &be_app_launch_flags != nullptr ? be_app_launch_flags : B_MULTIPLE_LAUNCH;
}

// $XDG_RUNTIME_DIR belongs to the user alone. The folder in /tmp may have been made by
// someone else first: it is used only when it is the user's own and closed to others.
std::string RuntimeFolder() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return runtime;
    const std::string folder = "/tmp/verbarium-" + std::to_string(geteuid());
    mkdir(folder.c_str(), 0700);
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid() || (status.st_mode & 077) != 0)
        return "";
    return folder;
}

// Signatures are compared without case on the platform, so the name is lower-cased; anything
// but letters, digits, dots and dashes becomes an underscore.
std::string SocketName(const char* signature) {
    std::string name;
    for (const char* c = signature; *c != '\0'; c++) {
        const char lower = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
        const bool plain = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') ||
                           lower == '.' || lower == '-';
        name += plain ? lower : '_';
    }
    return name;
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path))
        return false;
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

int StreamSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

void SetTimeout(int fd, int option, time_t seconds) {
    const timeval timeout{seconds, 0};
    setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof(timeout));
}

// True when an instance listens on the socket and took the request.
bool HandOver(const sockaddr_un& address) {
    const int fd = StreamSocket();
    if (fd < 0)
        return false;
    // Bounds the connect as well as the send.
    SetTimeout(fd, SO_SNDTIMEO, kHandOverTimeoutSeconds);
    const bool handed =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        send(fd, kActivate.data(), kActivate.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(kActivate.size());
    close(fd);
    return handed;
}

// Two starts at the same moment: the later one waits here until the first listens.
int LockStart(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int ListenOn(const sockaddr_un& address) {
    struct stat status;
    if (lstat(address.sun_path, &status) == 0) {
        if (!S_ISSOCK(status.st_mode))
            return -1;
        // Nobody answered on it: an instance that crashed left it behind.
        unlink(address.sun_path);
    }
    const int fd = StreamSocket();
    if (fd < 0)
        return -1;
    // The file that bind creates takes the socket's mode: only the user may connect.
    if (fchmod(fd, 0600) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, kBacklog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::unique_ptr<SingleLaunch> SingleLaunch::Start(const char* signature, BLooper* application) {
    if ((LaunchFlags() & B_LAUNCH_MASK) != B_SINGLE_LAUNCH)
        return nullptr;
    const std::string folder = RuntimeFolder();
    sockaddr_un address;
    const std::string path = folder + "/" + SocketName(signature);
    if (folder.empty() || !SocketAddress(path, &address)) {
        fprintf(stderr, "Single launch is off: no private place for the socket %s\n", path.c_str());
        return nullptr;
    }
    if (HandOver(address))
        exit(0);
    const int lock = LockStart(path + ".lock");
    if (HandOver(address))
        exit(0);
    const int listener = ListenOn(address);
    if (lock >= 0)
        close(lock);
    int wake[2];
    if (listener < 0 || pipe2(wake, O_CLOEXEC) != 0) {
        fprintf(stderr, "Single launch is off: cannot listen on %s\n", path.c_str());
        if (listener >= 0)
            close(listener);
        return nullptr;
    }
    return std::unique_ptr<SingleLaunch>(
        new SingleLaunch(listener, wake[0], wake[1], path, application));
}

SingleLaunch::SingleLaunch(int listener, int wakeRead, int wakeWrite, const std::string& path,
                           BLooper* application)
    : fListener(listener), fWakeRead(wakeRead), fWakeWrite(wakeWrite), fPath(path),
      fApplication(application) {
    struct stat status;
    if (lstat(fPath.c_str(), &status) == 0) {
        fDevice = status.st_dev;
        fInode = status.st_ino;
    }
    fThread = std::thread([this] { Listen(); });
}

SingleLaunch::~SingleLaunch() {
    const char wake = 0;
    while (write(fWakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
    fThread.join();
    close(fListener);
    close(fWakeRead);
    close(fWakeWrite);
    struct stat status;
    if (lstat(fPath.c_str(), &status) == 0 && status.st_dev == fDevice && status.st_ino == fInode)
        unlink(fPath.c_str());
}

void SingleLaunch::Listen() {
    for (;;) {
        pollfd watched[2] = {{fListener, POLLIN, 0}, {fWakeRead, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        const int client = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            Serve(client);
            close(client);
        }
    }
}

void SingleLaunch::Serve(int client) {
    ucred peer;
    socklen_t length = sizeof(peer);
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid())
        return;
    SetTimeout(client, SO_RCVTIMEO, kPeerTimeoutSeconds);
    char request[kActivate.size()];
    size_t received = 0;
    while (received < sizeof(request)) {
        const ssize_t count = recv(client, request + received, sizeof(request) - received, 0);
        if (count <= 0)
            return;
        received += static_cast<size_t>(count);
    }
    if (std::string_view(request, received) == kActivate)
        fApplication->PostMessage(B_PRIVATE_ACTIVATE_APP);
}

} // namespace BPrivate
