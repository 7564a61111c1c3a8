// The pass's real alerts on the headless display: they block only the asking thread, until
// answered.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "InterfaceDefs.h"
#include "Ports.h"
#include "update/DoUpgrade.h"
#include "update/UpgradeQuestion.h"

namespace {

using namespace BPrivate::Headless;

const char kReturn[] = {B_RETURN, '\0'};

TEST(UpgradeAlertTest, TheClosingMessageWaitsInTheUpdateAlert) {
    BPrivate::UseHeadlessDisplay();
    // The test starts no server on this port, so the pass cannot fetch its information and ends
    // with an error message.
    const std::string refused = "http://127.0.0.1:" + std::to_string(FindFreePort()) + "/update";
    // Atomic because this thread reads it while the pass is still running. The plain status is
    // read only after join, which orders the two threads.
    std::atomic<bool> returned = false;
    status_t status = B_OK;
    std::thread pass([&] {
        status = DoUpgrade("0095", refused.c_str(), UpdateKind::kProgram);
        returned = true;
    });
    const uint32 alert = FindWindow("Update", 5000000);
    EXPECT_NE(alert, 0u);
    // The alert is already up here, so this shows that DoUpgrade waits for the answer before it
    // returns.
    EXPECT_FALSE(returned);
    TypeKey(alert, kReturn);
    pass.join();
    EXPECT_EQ(status, B_ERROR);
}

TEST(UpgradeAlertTest, TheQuestionIsTheUpgradeAvailableAlert) {
    BPrivate::UseHeadlessDisplay();
    const char* const buttons[] = {"Cancel", "More info…", "Upgrade!"};
    // Starts outside the button indexes 0 to 2, so an answer that was never stored cannot look
    // like a button.
    int32 answer = -2;
    std::thread asking([&] { answer = AlertQuestion().Ask("Version 0096 is ready.", buttons, 3); });
    const uint32 alert = FindWindow("Upgrade available", 5000000);
    EXPECT_NE(alert, 0u);
    // Return presses the rightmost button.
    TypeKey(alert, kReturn);
    asking.join();
    EXPECT_EQ(answer, 2);
}

} // namespace
