// Single launch: a program whose launch flags say B_SINGLE_LAUNCH runs once per user. Its
// application object listens on a Unix socket named from its signature, in $XDG_RUNTIME_DIR
// (else /tmp/verbarium-<uid>, which must be the user's and closed to others); a second start
// connects, hands over its arguments and asks the running instance to activate its windows,
// and ends with status 0 before it creates any window. A socket file that nobody answers on
// is left from a crash and is replaced; only connections from the same user are heard.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SupportDefs.h"

class BLooper;

// Launch flags, as a program file's resources declare them.
enum : uint32 {
    B_SINGLE_LAUNCH = 0x0,
    B_MULTIPLE_LAUNCH = 0x1,
    B_LAUNCH_MASK = 0x3,
};

// The program's launch flags: the resource that the program file carries on the original
// platform. A program that wants single launch defines it in its own sources, as in
//     extern "C" const uint32 be_app_launch_flags = B_SINGLE_LAUNCH;
// Programs that define none (the tests among them) start as often as they are run.
extern "C" const uint32 be_app_launch_flags __attribute__((weak));

namespace BPrivate {

enum : uint32 {
    // Posted to the application when another start of the program asked for it: activate
    // every shown window.
    B_PRIVATE_ACTIVATE_APP = '_AAP',
    // Posted by the application to each of its windows for that: a shown window comes to the
    // front. A message, so that a window busy in a modal wait holds up nothing else.
    B_PRIVATE_ACTIVATE_WINDOW = '_AWN',
};

class SingleLaunch {
public:
    // For a single-launch program: when an instance already runs, hands the arguments of
    // this start (the program first) over to it and ends the process with status 0;
    // otherwise listens for later starts, whose requests are posted to application (their
    // arguments as B_ARGV_RECEIVED). Null for programs launched as often as they are started,
    // and when the socket has no safe place (the program then runs on its own).
    static std::unique_ptr<SingleLaunch> Start(const char* signature, BLooper* application,
                                               const std::vector<std::string>& arguments);
    // Listens from now on: once the launch gate (below) has opened, in a thread of its own.
    void Listen();
    // Stops listening and removes the socket file.
    ~SingleLaunch();
    SingleLaunch(const SingleLaunch&) = delete;
    SingleLaunch& operator=(const SingleLaunch&) = delete;

private:
    SingleLaunch(int startLock, int wakeRead, int wakeWrite, const std::string& path,
                 BLooper* application);
    // Binds the socket once the launch gate opens, and lets waiting starts go on.
    bool OpenListener();
    void Accept();
    void Serve(int client);

    int fStartLock;
    int fListener = -1;
    int fWakeRead;
    int fWakeWrite;
    std::string fPath;
    // The socket file as bound: removed at the end only while it is still this one.
    dev_t fDevice = 0;
    ino_t fInode = 0;
    BLooper* fApplication;
    std::thread fThread;
};

// A service without which the program cannot run, and which starts beside it (the display),
// makes single launch wait for it: ready() blocks until the service is up (true) or known to
// be missing (false), and the socket is bound only after it said true. A start that fails for
// want of the service thus never holds the socket. Set before the application object exists.
void SetSingleLaunchGate(std::function<bool()> ready);

} // namespace BPrivate
