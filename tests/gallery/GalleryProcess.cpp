#include "GalleryProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// The test's environment, with DISPLAY set and no choice of the headless display.
std::vector<std::string> ChildEnvironment(const std::string& display) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; variable++) {
        if (strncmp(*variable, "DISPLAY=", 8) != 0 &&
            strncmp(*variable, "VERBARIUM_DISPLAY=", 18) != 0)
            environment.push_back(*variable);
    }
    environment.push_back("DISPLAY=" + display);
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

bool GalleryProcess::Start(const std::string& program, const std::string& display) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    std::vector<std::string> arguments = {program};
    std::vector<std::string> environment = ChildEnvironment(display);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const int failed =
        posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (failed != 0) {
        fPid = -1;
        close(output[0]);
        return false;
    }
    fOutput = output[0];
    return true;
}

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
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int raw;
    while (fPid > 0 && waitpid(fPid, &raw, WNOHANG) == 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fPid <= 0)
        return false;
    fPid = -1;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

void GalleryProcess::Kill() {
    if (fPid > 0) {
        kill(fPid, SIGKILL);
        int raw;
        waitpid(fPid, &raw, 0);
        fPid = -1;
    }
    if (fOutput >= 0) {
        close(fOutput);
        fOutput = -1;
    }
}
