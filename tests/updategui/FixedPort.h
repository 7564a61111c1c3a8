// FixedPort: the update tests' port on 127.0.0.1, which is built into the test program. The
// test runs on this machine (parallel ctest, several build folders) take turns at it through
// a lock file, and a run fails clearly when some other program listens there.
#pragma once

#include <string>

class FixedPort {
public:
    FixedPort() = default;
    ~FixedPort();
    FixedPort(const FixedPort&) = delete;
    FixedPort& operator=(const FixedPort&) = delete;

    // Waits up to timeoutMs for the other runs to be done with port, then makes sure nothing
    // else listens on it. An empty text once the port is this run's, else why it is not.
    std::string Claim(int port, int timeoutMs);

private:
    int fLock = -1;
};
