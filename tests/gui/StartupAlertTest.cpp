// Start-up without a settings file: the program shows its alert, never its main window, and
// ends once the user dismisses the alert.
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProgramSession.h"
#include "WindowDriver.h"

namespace {

TEST(StartupAlertTest, MissingSettingsFileEndsTheProgramAfterEscape) {
    ProgramSession session;
    ASSERT_TRUE(session.Prepare());
    ChildProcess program;
    ASSERT_TRUE(session.Launch(&program, "alert"));
    const unsigned long alert = session.WaitForWindow("^Problem$");
    ASSERT_NE(alert, 0u);
    session.SaveScreenshot("startup-alert.png");
    EXPECT_TRUE(session.WindowsNamed("Verbarium").empty()) << "no main window behind the alert";

    WindowDriver driver(session.Display(), alert);
    driver.Focus();
    driver.Key("Escape");
    EXPECT_EQ(program.WaitForExit(5000), 0);
    EXPECT_TRUE(session.WindowsNamed("Verbarium").empty());
    EXPECT_NE(access(session.SettingsPath().c_str(), F_OK), 0) << "nothing is written";
    const std::string output = session.Output("alert");
    EXPECT_NE(output.find("SetQuit:\tMessage Posted\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Checking for update"), std::string::npos) << output;
}

} // namespace
