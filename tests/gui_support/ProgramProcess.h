// ProgramProcess: the program under test, run as a user starts it, with its standard output
// and error in a file. Unlike a peer server it is expected to end by itself, so its exit
// status is kept; a process still running when the object goes is killed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ProgramProcess {
public:
    ProgramProcess() = default;
    ~ProgramProcess() { Stop(); }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts path with the arguments, and with the test's environment plus the given
    // NAME=value entries (which replace variables of the same names) less those named in
    // unset.
    bool Start(const std::string& path, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& outputPath,
               const std::vector<std::string>& unset = {});
    // Waits up to timeoutMs for the process to end; its exit status, or -1 when it did not
    // end in time or ended by a signal.
    int WaitForExit(int timeoutMs);
    // SIGTERM, then SIGKILL when it does not end within a second.
    void Stop();
    void Signal(int number) const;

private:
    pid_t fPid = -1;
    int fStatus = -1;
};
