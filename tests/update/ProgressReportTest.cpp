// A download's progress as its window gets it: the whole body in about 200 messages, however
// the receives cut it, and the end once the window is closed.
#include <gtest/gtest.h>

#include <atomic>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "Message.h"
#include "OS.h"
#include "app/Constants.h"
#include "update/ProgressReport.h"
#include "update/ProgressWindow.h"

namespace {

// A progress window that counts what it is told.
class CountingWindow : public ProgressWindow {
public:
    // Adds up the reported amounts, then passes the message on so that the window behaves as
    // usual.
    void MessageReceived(BMessage* message) override {
        int32 amount = 0;
        if (message->what == PROGRESS && message->FindInt32("amount", &amount) == B_OK) {
            total += amount;
            messages++;
        }
        ProgressWindow::MessageReceived(message);
    }

    // Atomic because the window's thread writes them while the test's thread polls them.
    std::atomic<int64> total = 0;
    std::atomic<int32> messages = 0;
};

class ProgressReportTest : public testing::Test {
protected:
    void SetUp() override {
        BPrivate::UseHeadlessDisplay();
        window = new CountingWindow();
        window->Show();
    }
    void TearDown() override {
        // Quit needs the lock and destroys the window, so there is no delete.
        if (window->Lock())
            window->Quit();
    }

    // Reports size bytes in receives of piece bytes; true when the window got them all.
    bool Report(int64 length, int64 size, int32 piece) {
        ProgressReport report(window, length);
        for (int64 sent = 0; sent < size; sent += piece) {
            // The last receive is cut to what is left: 100000000 bytes in pieces of 262144 make
            // 381 full receives and one of 123136. It is also the one flagged as the end, so that
            // a remainder below a full step is still reported.
            const int32 count = static_cast<int32>(std::min<int64>(piece, size - sent));
            if (!report.Add(count, sent + count == size))
                return false;
        }
        // The messages are handled in the window's thread, so the total is polled for up to five
        // seconds; system_time counts microseconds.
        const bigtime_t deadline = system_time() + 5000000;
        while (window->total != size && system_time() < deadline)
            snooze(2000);
        return window->total == size;
    }

    CountingWindow* window = nullptr;
};

TEST_F(ProgressReportTest, TheWholeBodyArrivesInAboutTwoHundredSteps) {
    // A 200th of 100000000 bytes is 500000, which is fifty receives of 10000 bytes. For 100000
    // bytes it is 500, exactly one receive, and ten bytes cannot give more than ten messages.
    const struct {
        const char* name;
        int64 length;
        int32 piece;
        int32 most;
    } cases[] = {
        {"small receives", 100 * 1000 * 1000, 10000, 201},
        {"large receives", 100 * 1000 * 1000, 256 * 1024, 201},
        {"a receive a step", 100000, 500, 201},
        {"a tiny body", 10, 1, 10},
        {"no size announced", 0, 10000, int32(3000000 / ProgressReport::kUnknownSizeStep) + 2},
    };
    for (const auto& c : cases) {
        window->total = 0;
        window->messages = 0;
        // Length 0 stands for a size that was not announced; the body is then 3000000 bytes,
        // reported in steps of kUnknownSizeStep.
        const int64 size = c.length > 0 ? c.length : 3000000;
        EXPECT_TRUE(Report(c.length, size, c.piece)) << c.name << ": " << window->total;
        EXPECT_LE(window->messages, c.most) << c.name;
        EXPECT_GE(window->messages, c.most / 2) << c.name;
    }
}

TEST_F(ProgressReportTest, AClosedWindowEndsTheReport) {
    ProgressReport report(window, 1000);
    EXPECT_TRUE(report.Add(100, false));
    BPrivate::Headless::PressCloseBox(window->ServerToken());
    const bigtime_t deadline = system_time() + 5000000;
    // The close box is handled in the window's thread, so the test waits for IsClosed before it
    // expects Add to return false.
    while (!window->IsClosed() && system_time() < deadline)
        snooze(5000);
    EXPECT_FALSE(report.Add(1, false));
}

} // namespace
