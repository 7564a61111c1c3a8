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
#include <mutex>
#include <string_view>

#include "AppDefs.h"
#include "Looper.h"
#include "Message.h"
#include "OS.h"

namespace BPrivate {

namespace {

// A start's request: this, then each of its arguments followed by a NUL.
constexpr std::string_view kActivate = "activate\n";
// Arguments that would make a request longer are not handed over (the running instance
// still comes forward).
constexpr size_t kMaxRequest = 64 * 1024;
// A start that connects and then says nothing holds the listener up this long at most.
constexpr bigtime_t kPeerTimeout = 1000000;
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

std::mutex sGateLock;
std::function<bool()> sGate;

std::string RequestFor(const std::vector<std::string>& arguments) {
    std::string request(kActivate);
    for (const std::string& argument : arguments) {
        request += argument;
        request += '\0';
    }
    return request.size() <= kMaxRequest ? request : std::string(kActivate);
}

bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

// True when an instance listens on the socket and took the request.
bool HandOver(const sockaddr_un& address, const std::string& request) {
    const int fd = StreamSocket();
    if (fd < 0)
        return false;
    // Bounds the connect as well as the send.
    SetTimeout(fd, SO_SNDTIMEO, kHandOverTimeoutSeconds);
    const bool handed =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        SendAll(fd, request) && shutdown(fd, SHUT_WR) == 0;
    close(fd);
    return handed;
}

// The arguments in a request after its first line; a last one without its NUL is cut off.
std::vector<std::string> ArgumentsOf(std::string_view request) {
    std::vector<std::string> arguments;
    request.remove_prefix(kActivate.size());
    for (size_t end; (end = request.find('\0')) != std::string_view::npos;) {
        arguments.emplace_back(request.substr(0, end));
        request.remove_prefix(end + 1);
    }
    return arguments;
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

void SetSingleLaunchGate(std::function<bool()> ready) {
    std::lock_guard<std::mutex> guard(sGateLock);
    sGate = std::move(ready);
}

std::unique_ptr<SingleLaunch> SingleLaunch::Start(const char* signature, BLooper* application,
                                                  const std::vector<std::string>& arguments) {
    if ((LaunchFlags() & B_LAUNCH_MASK) != B_SINGLE_LAUNCH)
        return nullptr;
    const std::string folder = RuntimeFolder();
    sockaddr_un address;
    const std::string path = folder + "/" + SocketName(signature);
    if (folder.empty() || !SocketAddress(path, &address)) {
        fprintf(stderr, "Single launch is off: no private place for the socket %s\n", path.c_str());
        return nullptr;
    }
    const std::string request = RequestFor(arguments);
    if (HandOver(address, request))
        exit(0);
    // Held until this instance listens: a start at the same moment then hands over to it.
    const int lock = LockStart(path + ".lock");
    if (HandOver(address, request))
        exit(0);
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        fprintf(stderr, "Single launch is off: %s\n", strerror(errno));
        if (lock >= 0)
            close(lock);
        return nullptr;
    }
    return std::unique_ptr<SingleLaunch>(
        new SingleLaunch(lock, wake[0], wake[1], path, application));
}

SingleLaunch::SingleLaunch(int startLock, int wakeRead, int wakeWrite, const std::string& path,
                           BLooper* application)
    : fStartLock(startLock), fWakeRead(wakeRead), fWakeWrite(wakeWrite), fPath(path),
      fApplication(application) {}

void SingleLaunch::Listen() {
    if (!fThread.joinable())
        fThread = std::thread([this] { Accept(); });
}

bool SingleLaunch::OpenListener() {
    std::function<bool()> gate;
    {
        std::lock_guard<std::mutex> guard(sGateLock);
        gate = sGate;
    }
    if (!gate || gate()) {
        sockaddr_un address;
        SocketAddress(fPath, &address);
        fListener = ListenOn(address);
    }
    if (fListener >= 0) {
        struct stat status;
        if (lstat(fPath.c_str(), &status) == 0) {
            fDevice = status.st_dev;
            fInode = status.st_ino;
        }
    } else {
        fprintf(stderr, "Single launch is off: cannot listen on %s\n", fPath.c_str());
    }
    if (fStartLock >= 0)
        close(fStartLock);
    return fListener >= 0;
}

SingleLaunch::~SingleLaunch() {
    const char wake = 0;
    while (write(fWakeWrite, &wake, 1) < 0 && errno == EINTR) {
    }
    if (fThread.joinable())
        fThread.join();
    else if (fStartLock >= 0)
        close(fStartLock);
    close(fWakeRead);
    close(fWakeWrite);
    if (fListener < 0)
        return;
    close(fListener);
    struct stat status;
    if (lstat(fPath.c_str(), &status) == 0 && status.st_dev == fDevice && status.st_ino == fInode)
        unlink(fPath.c_str());
}

void SingleLaunch::Accept() {
    if (!OpenListener())
        return;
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
    // The request ends when the start closes its side; it gets a second for all of it.
    const bigtime_t deadline = system_time() + kPeerTimeout;
    std::string request;
    char buffer[4096];
    for (;;) {
        const bigtime_t left = deadline - system_time();
        pollfd readable = {client, POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left / 1000) + 1) <= 0)
            return;
        const ssize_t count = recv(client, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (count == 0)
            break;
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            return;
        if (count > 0)
            request.append(buffer, static_cast<size_t>(count));
        if (request.size() > kMaxRequest)
            return;
    }
    if (request.compare(0, kActivate.size(), kActivate) != 0)
        return;
    const std::vector<std::string> arguments = ArgumentsOf(request);
    if (arguments.size() > 1) {
        BMessage argv(B_ARGV_RECEIVED);
        argv.AddInt32("argc", static_cast<int32>(arguments.size()));
        for (const std::string& argument : arguments)
            argv.AddString("argv", argument.c_str());
        fApplication->PostMessage(&argv);
    }
    fApplication->PostMessage(B_PRIVATE_ACTIVATE_APP);
}

} // namespace BPrivate
