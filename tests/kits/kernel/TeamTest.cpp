/*
 * Checks get_team_info for the test's own process, for a forked child before and after its end,
 * and for ids that should be unknown. A pipe keeps the child alive until the parent has looked at
 * it once.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "OS.h"

namespace {

TEST(TeamTest, OwnTeamIsAliveAndHasThreads) {
    team_info info;
    ASSERT_EQ(get_team_info(getpid(), &info), B_OK);
    EXPECT_EQ(info.team, getpid());
    EXPECT_GE(info.thread_count, 1);
    EXPECT_GE(info.argc, 1);
}

TEST(TeamTest, EndedChildIsReapedAndGone) {
    int toChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child drops its own copy of the write end; while it held one, read would not see the
        // pipe close.
        close(toChild[1]);
        char byte;
        // The child lives until the parent closes the pipe.
        (void)!read(toChild[0], &byte, 1);
        _exit(0);
    }
    close(toChild[0]);
    team_info info;
    EXPECT_EQ(get_team_info(child, &info), B_OK);

    close(toChild[1]);
    status_t status = B_OK;
    for (int i = 0; i < 500 && status == B_OK; i++) {
        snooze(10000);
        status = get_team_info(child, &info);
    }
    EXPECT_EQ(status, B_BAD_TEAM_ID);
    // waitpid gives -1 when no such child is left to collect.
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1) << "the ended child was not reaped";
}

TEST(TeamTest, UnknownTeamsFail) {
    team_info info;
    EXPECT_EQ(get_team_info(0, &info), B_BAD_TEAM_ID);
    EXPECT_EQ(get_team_info(-3, &info), B_BAD_TEAM_ID);
    EXPECT_EQ(get_team_info(0x7ffffff0, &info), B_BAD_TEAM_ID);
}

} // namespace
