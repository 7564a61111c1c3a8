#include "ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

std::string NameOf(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replacements,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; variable++) {
        const std::string name = NameOf(*variable);
        bool replaced = false;
        for (const std::string& replacement : replacements)
            replaced = replaced || NameOf(replacement) == name;
        for (const std::string& removed : unset)
            replaced = replaced || removed == name;
        if (!replaced)
            environment.push_back(*variable);
    }
    environment.insert(environment.end(), replacements.begin(), replacements.end());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

bool ProgramProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment,
                           const std::string& outputPath, const std::vector<std::string>& unset) {
    std::vector<std::string> command = {path};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = EnvironmentWith(environment, unset);
    std::vector<char*> argv = Pointers(command);
    std::vector<char*> envp = Pointers(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The test process may block or ignore signals; the program starts as from a shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int failed =
        posix_spawn(&fPid, path.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        fPid = -1;
    fStatus = -1;
    return failed == 0;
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
    if (WaitForExit(1000) == -1 && fPid > 0) {
        kill(fPid, SIGKILL);
        int status;
        waitpid(fPid, &status, 0);
        fPid = -1;
    }
}
