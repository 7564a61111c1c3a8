/*
 * Runs a program on a given display with its standard output on a pipe, and hands that output to
 * the test by line or as a whole. ReadMore alone reads the pipe, appending to fBuffer, from which
 * NextLine and RestOfOutput take their text. fOutput is -1 before a start and again once the pipe
 * has ended.
 */
#include "GalleryProcess.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll would take a negative timeout as waiting forever.
int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

} // namespace

bool GalleryProcess::Start(const std::string& program, const std::string& display) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return false;
    ChildRequest request;
    request.arguments = {program};
    // The test's environment, with DISPLAY set and no choice of the headless display.
    request.environment = EnvironmentWith({"DISPLAY=" + display}, {"VERBARIUM_DISPLAY"});
    request.outputFd = output[1];
    const bool started = fProcess.Start(request);
    // The test's own write end has to go, or the pipe would never report its end.
    close(output[1]);
    if (!started) {
        close(output[0]);
        return false;
    }
    fOutput = output[0];
    return true;
}

// False means that the pipe has ended; a timeout returns true, so callers watch the clock
// themselves.
bool GalleryProcess::ReadMore(int timeoutMs) {
    pollfd ready = {fOutput, POLLIN, 0};
    if (fOutput < 0 || poll(&ready, 1, timeoutMs) <= 0)
        return fOutput >= 0;
    char chunk[4096];
    const ssize_t length = read(fOutput, chunk, sizeof chunk);
    if (length <= 0) {
        close(fOutput);
        fOutput = -1;
        return false;
    }
    fBuffer.append(chunk, size_t(length));
    return true;
}

std::string GalleryProcess::NextLine(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t end;
    // With "ready\nsi" buffered, the call returns "ready" and keeps "si". On a timeout the partial
    // line also stays for later.
    while ((end = fBuffer.find('\n')) == std::string::npos) {
        if (Clock::now() >= deadline || !ReadMore(MillisecondsUntil(deadline)))
            return "";
    }
    std::string line = fBuffer.substr(0, end);
    fBuffer.erase(0, end + 1);
    return line;
}

std::string GalleryProcess::RestOfOutput(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline && ReadMore(MillisecondsUntil(deadline))) {
    }
    std::string rest;
    rest.swap(fBuffer);
    return rest;
}

bool GalleryProcess::WaitForExit(int timeoutMs, int* status) {
    *status = fProcess.WaitForExit(timeoutMs);
    // Tells a timeout from an end by signal, both of which give status -1: only after a timeout is
    // the process still running.
    return !fProcess.Running();
}

void GalleryProcess::Stop() {
    fProcess.Stop();
    if (fOutput >= 0) {
        close(fOutput);
        fOutput = -1;
    }
}
