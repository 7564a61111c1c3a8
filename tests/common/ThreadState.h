// Whether another thread has blocked, as the kernel sees it: tests that need a thread to wait
// in a call before they act wait until it sleeps there, instead of sleeping a while themselves.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace test_threads {

// The kernel's id of the calling thread.
inline pid_t KernelId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Waits until the thread sleeps in the kernel (state S in its stat line), as it does once it
// blocks in a wait; false when it has not within five seconds.
inline bool WaitUntilAsleep(pid_t thread) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat(path);
        const std::string line{std::istreambuf_iterator<char>(stat), {}};
        // The state follows the name, which is in parentheses and may hold anything.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace test_threads
