#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace {

std::string NameOf(const std::string& variable) {
    return variable.substr(0, variable.find('='));
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

void DirectFiles(const ChildRequest& request, posix_spawn_file_actions_t* actions) {
    if (!request.inputPath.empty())
        posix_spawn_file_actions_addopen(actions, 0, request.inputPath.c_str(), O_RDONLY, 0);
    if (!request.outputPath.empty()) {
        posix_spawn_file_actions_addopen(actions, 1, request.outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(actions, 1, 2);
    }
    if (request.outputFd >= 0)
        posix_spawn_file_actions_adddup2(actions, request.outputFd, 1);
}

void SetAttributes(const ChildRequest& request, posix_spawnattr_t* attributes) {
    short flags = 0;
    if (request.ownGroup) {
        posix_spawnattr_setpgroup(attributes, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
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
    return failed == 0 ? pid : -1;
}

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
