// Quit signals: the first of SIGTERM, SIGINT and SIGHUP posts a quit request, a second ends
// the process at once, and the handlers from before come back afterwards.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppDefs.h"
#include "QuitSignals.h"
#include "RecordingLooper.h"

namespace {

// volatile sig_atomic_t is a type that a signal handler may write and the interrupted code may
// read.
volatile sig_atomic_t sEarlierHandlerRan = 0;

void EarlierHandler(int) {
    sEarlierHandlerRan = 1;
}

TEST(QuitSignalsTest, TheFirstSignalAsksToQuit) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        signal(number, EarlierHandler);
        Record record;
        auto* looper = new RecordingLooper(record);
        // Refusing keeps the looper alive after the request, so the test can lock and quit it
        // itself at the end.
        looper->agreeToQuit = false;
        looper->Run();
        {
            // Leaving this block destroys signals and restores EarlierHandler, so the raise that
            // checks for it comes after the block.
            BPrivate::QuitSignals signals(looper);
            raise(number);
            EXPECT_TRUE(record.WaitFor([&] { return record.quitRequests == 1; })) << number;
        }
        sEarlierHandlerRan = 0;
        raise(number);
        EXPECT_EQ(sEarlierHandlerRan, 1) << number << ": the earlier handler is back";
        signal(number, SIG_DFL);
        looper->Lock();
        looper->Quit();
    }
}

TEST(QuitSignalsTest, ASecondSignalEndsTheProcessAtOnce) {
    // In this style the child starts the test binary afresh instead of carrying on from a plain
    // fork, which would copy only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Waiting for the first request keeps the two signals apart. The looper refuses and the pause
    // loop has no end, so the second SIGTERM is what must end the child.
    EXPECT_EXIT(
        {
            Record record;
            auto* looper = new RecordingLooper(record);
            looper->agreeToQuit = false;
            looper->Run();
            BPrivate::QuitSignals signals(looper);
            raise(SIGTERM);
            record.WaitFor([&] { return record.quitRequests == 1; });
            raise(SIGTERM);
            for (;;)
                pause();
        },
        testing::KilledBySignal(SIGTERM), "");
}

} // namespace
