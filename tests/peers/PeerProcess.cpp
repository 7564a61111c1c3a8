#include "PeerProcess.h"

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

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
    ChildRequest request;
    request.arguments = arguments;
    request.inputPath = inputPath;
    request.outputPath = outputPath;
    request.ownGroup = true;
    // The test process may block or ignore signals (SIGPIPE); the server starts clean.
    request.defaultSignals = true;
    fPid = StartChild(request);
    return fPid > 0;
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
