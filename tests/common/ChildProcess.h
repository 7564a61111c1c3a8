// Child processes of a test: the servers it talks to, the program under test, and the one
// place that spawns them (the kit gallery and the X tools the tests run start there too).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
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
    // Further descriptors handed over: the test's descriptor, and the number it has in the
    // child.
    std::vector<std::pair<int, int>> passed;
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

// A child process that is stopped with the object. Stopping sends SIGTERM (to the process
// group, for a process that has one of its own), waits up to two seconds, then SIGKILL, and
// reaps the process.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const ChildRequest& request);
    // A server: in a process group of its own so that the children it forks go with it, its
    // standard output and error to outputPath, its standard input from inputPath.
    bool Start(const std::vector<std::string>& arguments, const std::string& outputPath,
               const std::string& inputPath = "/dev/null");
    // A program as a user starts it: path with the arguments, and with the test's environment
    // plus the given NAME=value entries less those named in unset; its standard output and
    // error to outputPath.
    bool Start(const std::string& path, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& outputPath,
               const std::vector<std::string>& unset = {});

    pid_t Pid() const { return fPid; }
    // False once the process has ended.
    bool Running();
    // Waits up to timeoutMs for the process to end; its exit status, or -1 when it did not
    // end in time or ended by a signal.
    int WaitForExit(int timeoutMs);
    void Signal(int number) const;
    void Stop();

    // Runs a program to its end (at most timeoutMs); true when it exited with 0.
    static bool RunToEnd(const std::vector<std::string>& arguments, const std::string& outputPath,
                         const std::string& inputPath, int timeoutMs);

private:
    pid_t fPid = -1;
    bool fOwnGroup = false;
    int fStatus = -1;
};
