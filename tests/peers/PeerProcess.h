// PeerProcess: a server program started by a test, in a process group of its own so that the
// children it forks go with it. Stopping sends SIGTERM to the group, waits a little, then
// SIGKILL, and reaps the process.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PeerProcess {
public:
    PeerProcess() = default;
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Standard output and error go to outputPath, standard input comes from inputPath.
    bool Start(const std::vector<std::string>& arguments, const std::string& outputPath,
               const std::string& inputPath = "/dev/null");
    // False once the process has ended.
    bool Running();
    void Stop();

    // Runs a program to its end (at most timeoutMs); true when it exited with 0.
    static bool RunToEnd(const std::vector<std::string>& arguments, const std::string& outputPath,
                         const std::string& inputPath, int timeoutMs);

private:
    pid_t fPid = -1;
};
