/*
 * Starts the tests' child processes with posix_spawn and sees them through to their end.
 * StartChild turns a request into argument and environment arrays, file actions and attributes,
 * while the Start overloads of ChildProcess fill in a request and keep the resulting id. Noticing
 * an end and reaping are separate steps: WaitForEnd leaves the process unreaped, and WaitForExit
 * and Stop collect its status afterwards. Once reaped, fPid is -1, so later signals and stops do
 * nothing and WaitForExit answers from the stored status.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

// "HOME=/tmp" gives "HOME"; a text without "=" is returned whole, because substr takes npos as the
// full length.
std::string NameOf(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

// The pointers lead into the strings of texts, so these must stay alive and unchanged until the
// spawn call has returned. The closing null marks the end of the array.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// The child carries out these actions in the order they are added, so a later one can replace a
// descriptor that an earlier one set up.
void DirectFiles(const ChildRequest& request, posix_spawn_file_actions_t* actions) {
    if (!request.inputPath.empty())
        posix_spawn_file_actions_addopen(actions, 0, request.inputPath.c_str(), O_RDONLY, 0);
    if (!request.outputPath.empty()) {
        posix_spawn_file_actions_addopen(actions, 1, request.outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        // Error becomes a duplicate of output, so both share one open file and their texts follow
        // each other in it.
        posix_spawn_file_actions_adddup2(actions, 1, 2);
    }
    // Added after the outputPath actions: when both are given, output goes to the descriptor and
    // error stays in the file.
    if (request.outputFd >= 0)
        posix_spawn_file_actions_adddup2(actions, request.outputFd, 1);
    for (const auto& [ours, theirs] : request.passed)
        posix_spawn_file_actions_adddup2(actions, ours, theirs);
}

// The setters only store values; the spawn applies those whose flag is set. A group id of 0 makes
// the child's own process id its group id, which is what lets Stop address the group as -fPid.
void SetAttributes(const ChildRequest& request, posix_spawnattr_t* attributes) {
    short flags = 0;
    if (request.ownGroup) {
        posix_spawnattr_setpgroup(attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    // A blocked signal stays blocked and an ignored one stays ignored across an exec, so the mask
    // and the actions both have to be reset.
    if (request.defaultSignals) {
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(attributes, &all);
        flags |= POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    }
    posix_spawnattr_setflags(attributes, flags);
}

// Waits up to timeoutMs for the process to end, without reaping it: until it is reaped its
// id cannot be reused, so signalling its group stays safe.
bool WaitForEnd(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        siginfo_t info = {};
        // WNOWAIT leaves the ended process to be reaped later. With WNOHANG the call also succeeds
        // while the child still runs, and only si_pid, still 0 then, tells the two apart. A
        // failing call counts as ended, so the loop cannot spin on a process that is not there to
        // wait for.
        if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
            return true;
        // Tested after the state, so a timeout of 0 still makes one check, as Running needs.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

constexpr int kStopWaitMs = 2000;

} // namespace

pid_t StartChild(const ChildRequest& request) {
    if (request.arguments.empty())
        return -1;
    std::vector<char*> argv = Pointers(request.arguments);
    std::vector<char*> envp =
        request.environment ? Pointers(*request.environment) : std::vector<char*>();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    DirectFiles(request, &actions);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    SetAttributes(request, &attributes);
    char** const childEnvironment = request.environment ? envp.data() : environ;
    pid_t pid = -1;
    const int failed =
        request.searchPath
            ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), childEnvironment)
            : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), childEnvironment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return an error number rather than set errno, and pid is meaningful only
    // when that number is 0.
    return failed == 0 ? pid : -1;
}

// With DISPLAY=:0 inherited and DISPLAY=:5 in set, the old entry is dropped and the new one
// appended, so the name appears once. Only inherited variables are filtered: a name in both set
// and unset ends up with its value from set.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; variable++) {
        const std::string name = NameOf(*variable);
        bool replaced = false;
        for (const std::string& replacement : set)
            replaced = replaced || NameOf(replacement) == name;
        for (const std::string& removed : unset)
            replaced = replaced || removed == name;
        if (!replaced)
            environment.push_back(*variable);
    }
    environment.insert(environment.end(), set.begin(), set.end());
    return environment;
}

// The status is reset too, so WaitForExit after a failed start gives -1 and not the result of an
// earlier run.
bool ChildProcess::Start(const ChildRequest& request) {
    fPid = StartChild(request);
    fOwnGroup = request.ownGroup;
    fStatus = -1;
    return fPid > 0;
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const std::string& outputPath,
                         const std::string& inputPath) {
    ChildRequest request;
    request.arguments = arguments;
    request.inputPath = inputPath;
    request.outputPath = outputPath;
    request.ownGroup = true;
    // The test process may block or ignore signals (SIGPIPE); the server starts clean.
    request.defaultSignals = true;
    return Start(request);
}

bool ChildProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const std::string& outputPath,
                         const std::vector<std::string>& unset) {
    ChildRequest request;
    request.arguments = {path};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.environment = EnvironmentWith(environment, unset);
    request.inputPath = "/dev/null";
    request.outputPath = outputPath;
    // The program starts as from a shell, whatever the test blocks or ignores.
    request.defaultSignals = true;
    return Start(request);
}

// A process found to have ended is not reaped here, so WaitForExit can still fetch its status.
bool ChildProcess::Running() {
    return fPid > 0 && !WaitForEnd(fPid, 0);
}

int ChildProcess::WaitForExit(int timeoutMs) {
    if (fPid > 0) {
        // On a timeout nothing is changed: the process keeps running and may be waited for again
        // or stopped.
        if (!WaitForEnd(fPid, timeoutMs))
            return -1;
        int status = 0;
        waitpid(fPid, &status, 0);
        fPid = -1;
        // An exit with 3 gives 3, while an end by SIGKILL gives -1, the same value as a timeout.
        fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return fStatus;
}

void ChildProcess::Signal(int number) const {
    if (fPid > 0)
        kill(fPid, number);
}

void ChildProcess::Stop() {
    if (fPid <= 0)
        return;
    const pid_t target = fOwnGroup ? -fPid : fPid;
    kill(target, SIGTERM);
    // The result does not matter, since SIGKILL follows either way. The process must stay unreaped
    // until then, so that its id still belongs to it.
    WaitForEnd(fPid, kStopWaitMs);
    // Whatever is left (a child of a server still serving a connection, or a process that did
    // not stop) ends now.
    kill(target, SIGKILL);
    int status = 0;
    // Waits without a limit, which is short in practice because SIGKILL cannot be caught or
    // ignored.
    waitpid(fPid, &status, 0);
    fPid = -1;
    fStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// After a timeout the local object's destructor stops the program, so it does not outlive the
// call.
bool ChildProcess::RunToEnd(const std::vector<std::string>& arguments,
                            const std::string& outputPath, const std::string& inputPath,
                            int timeoutMs) {
    ChildProcess process;
    return process.Start(arguments, outputPath, inputPath) && process.WaitForExit(timeoutMs) == 0;
}
