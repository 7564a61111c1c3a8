#include "PeerProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Waits up to timeoutMs for the process to end, without reaping it: until it is reaped its
// id cannot be reused, so signalling its group stays safe.
bool WaitForEnd(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        siginfo_t info = {};
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

PeerProcess::~PeerProcess() {
    Stop();
}

bool PeerProcess::Start(const std::vector<std::string>& arguments, const std::string& outputPath,
                        const std::string& inputPath) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0666);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The test process may block or ignore signals (SIGPIPE); the server starts clean.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);
    const int result = posix_spawn(&fPid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        fPid = -1;
    return result == 0;
}

bool PeerProcess::Running() {
    return fPid > 0 && !WaitForEnd(fPid, 0);
}

void PeerProcess::Stop() {
    if (fPid <= 0)
        return;
    kill(-fPid, SIGTERM);
    WaitForEnd(fPid, 2000);
    // Whatever is left of the group (a child of the server still serving a connection, or the
    // server itself when it did not stop) ends now.
    kill(-fPid, SIGKILL);
    int status;
    waitpid(fPid, &status, 0);
    fPid = -1;
}

bool PeerProcess::RunToEnd(const std::vector<std::string>& arguments, const std::string& outputPath,
                           const std::string& inputPath, int timeoutMs) {
    PeerProcess process;
    if (!process.Start(arguments, outputPath, inputPath))
        return false;
    if (!WaitForEnd(process.fPid, timeoutMs))
        return false;
    int status = 0;
    waitpid(process.fPid, &status, 0);
    process.fPid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
