// The kit gallery run as a child process on a display, its standard output read line by line
// as the program prints it.
#pragma once

#include <sys/types.h>

#include <string>

class GalleryProcess {
public:
    GalleryProcess() = default;
    GalleryProcess(const GalleryProcess&) = delete;
    GalleryProcess& operator=(const GalleryProcess&) = delete;
    ~GalleryProcess() { Kill(); }

    // Starts program with DISPLAY set to display; its standard error stays the test's.
    bool Start(const std::string& program, const std::string& display);
    // The next line printed (without its line feed), waiting up to timeoutMs; empty when none
    // came in that time or the output ended.
    std::string NextLine(int timeoutMs);
    // Everything printed from here until the program closed its output (at most timeoutMs).
    std::string RestOfOutput(int timeoutMs);
    // Waits up to timeoutMs for the program to end; true with its exit status (or 128 plus
    // the signal that ended it) when it did.
    bool WaitForExit(int timeoutMs, int* status);
    void Kill();

private:
    // Reads what is there within timeoutMs into fBuffer; false at the end of the output.
    bool ReadMore(int timeoutMs);

    pid_t fPid = -1;
    int fOutput = -1;
    std::string fBuffer;
};
