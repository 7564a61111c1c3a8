// StdoutCapture: sends standard output (the descriptor, so printf from any thread) to a file
// for as long as it lives, so a test can read the diagnostic lines the code printed. GoogleTest
// reports failures on standard output too, so checks belong outside a capture: PrintedBy runs
// just the work under one.
#pragma once

#include <string>

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything printed since the capture began.
    std::string Text() const;

private:
    int fSaved;
    int fFile;
};

// What work printed.
template <typename Work> std::string PrintedBy(Work work) {
    StdoutCapture capture;
    work();
    return capture.Text();
}
