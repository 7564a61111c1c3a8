/*
 * Starts one child process, polls for its end and stops it if need be. A positive fPid means a
 * child that has not been reaped; it is reset as soon as waitpid has collected the child, so no
 * signal can reach a process that later gets the same id. After that fStatus holds the result, and
 * further calls of WaitForExit return it at once.
 */
#include "ProgramProcess.h"

#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

bool ProgramProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::string& outputPath, const std::vector<std::string>& unset) {
    ChildRequest request;
    request.arguments = {path};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.environment = EnvironmentWith(environment, unset);
    request.inputPath = "/dev/null";
    request.outputPath = outputPath;
    // The test process may block or ignore signals; the program starts as from a shell.
    request.defaultSignals = true;
    fPid = StartChild(request);
    fStatus = -1;
    return fPid > 0;
}

int ProgramProcess::WaitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fPid > 0) {
        int status = 0;
        if (waitpid(fPid, &status, WNOHANG) == fPid) {
            fPid = -1;
            fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fStatus;
}

void ProgramProcess::Signal(int number) const {
    if (fPid > 0)
        kill(fPid, number);
}

void ProgramProcess::Stop() {
    if (fPid <= 0)
        return;
    kill(fPid, SIGTERM);
    // WaitForExit gives -1 both for a timeout and for an end by signal, which SIGTERM normally
    // causes; only a positive fPid shows that the process is still there.
    if (WaitForExit(1000) == -1 && fPid > 0) {
        kill(fPid, SIGKILL);
        int status;
        // SIGKILL cannot be caught or ignored, so this wait needs no time limit.
        waitpid(fPid, &status, 0);
        fPid = -1;
    }
}
