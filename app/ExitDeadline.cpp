#include "app/ExitDeadline.h"

#include <unistd.h>

#include <cstdio>
#include <thread>

void EndProcessWithin(bigtime_t limit, int status) {
    // Detached: exit() ends it with the process, and it touches nothing that exit() destroys.
    std::thread([limit, status] {
        snooze(limit);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }).detach();
}
