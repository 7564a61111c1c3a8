// The bounded end of the process: whatever still waits once the settings are written, the
// process ends on time, with its output flushed and the status it was going to exit with.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/ExitDeadline.h"

namespace {

TEST(ExitDeadline, EndsAProcessThatWouldWaitOnAndFlushesItsOutput) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const bigtime_t started = system_time();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        // Buffered, as the program's diagnostic lines are when they go to a file or a pipe.
        std::setvbuf(stdout, nullptr, _IOFBF, 4096);
        std::printf("Main:\t\tDeleted be_app.\n");
        EndProcessWithin(100000, 3);
        // Stands for a shutdown step that waits on another process.
        sleep(10);
        _exit(1);
    }
    close(output[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t length; (length = read(output[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, size_t(length));
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(printed, "Main:\t\tDeleted be_app.\n");
    EXPECT_LT(system_time() - started, 5000000) << "long before the 10 s wait was over";
}

} // namespace
