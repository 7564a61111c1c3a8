// The kit gallery run as a child process on a display, its standard output read line by line
// as the program prints it.
#pragma once

#include <string>

#include "ChildProcess.h"

class GalleryProcess {
public:
    GalleryProcess() = default;
    GalleryProcess(const GalleryProcess&) = delete;
    GalleryProcess& operator=(const GalleryProcess&) = delete;
    ~GalleryProcess() { Stop(); }

    // Starts program with DISPLAY set to display; its standard error stays the test's.
    bool Start(const std::string& program, const std::string& display);
    // The next line printed (without its line feed), waiting up to timeoutMs; empty when none
    // came in that time or the output ended.
    std::string NextLine(int timeoutMs);
    // Everything printed from here until the program closed its output (at most timeoutMs).
    std::string RestOfOutput(int timeoutMs);
    // Waits up to timeoutMs for the program to end; true with its exit status (-1 when a
    // signal ended it) when it did.
    bool WaitForExit(int timeoutMs, int* status);
    void Stop();

private:
    // Reads what is there within timeoutMs into fBuffer; false at the end of the output.
    bool ReadMore(int timeoutMs);

    ChildProcess fProcess;
    int fOutput = -1;
    std::string fBuffer;
};
