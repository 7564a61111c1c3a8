// Starting a child process from a test: the one place that spawns one, for the servers, the
// program under test, the kit gallery and the X tools the tests run.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct ChildRequest {
    // arguments[0] is the program: a path, or with searchPath a name looked up on PATH.
    std::vector<std::string> arguments;
    bool searchPath = false;
    // The child's whole environment (see EnvironmentWith); without one, the test's own.
    std::optional<std::vector<std::string>> environment;
    // Standard input from this file; "" keeps the test's.
    std::string inputPath;
    // Standard output and error appended to this file; "" keeps the test's.
    std::string outputPath;
    // Standard output alone to this descriptor (a pipe's write end) when it is not -1.
    int outputFd = -1;
    // A process group of its own, so that a signal to the group reaches its children too.
    bool ownGroup = false;
    // No signal blocked and each at its default action, as when started from a shell, whatever
    // the test blocks or ignores (SIGPIPE).
    bool defaultSignals = false;
};

// The child's process id, or -1 when it could not be started.
pid_t StartChild(const ChildRequest& request);

// The test's environment with the NAME=value entries of set (which replace variables of the
// same names) and without the variables named in unset.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& unset = {});
