// The update check's thread in the running program, on the headless display. The build's
// update host never resolves, so each check ends with the "Update" alert, which the test
// answers; meanwhile the test plays the installer and rewrites the settings file.
#include <gtest/gtest.h>

#include <sstream>

#include "Button.h"
#include "HeadlessDisplay.h"
#include "InterfaceDefs.h"
#include "OS.h"
#include "StdoutCapture.h"
#include "app/Constants.h"
#include "tests/ui/ProgramTest.h"
#include "ui/DView.h"
#include "update/UpdateConfig.h"

namespace {

using namespace BPrivate::Headless;

const char kReturn[] = {B_RETURN, '\0'};

// The update check's own lines and the window's about it. The settings store's failed reload
// ends without a line end, so the check's next line may follow it on the same line.
std::vector<std::string> CheckLines(const std::string& printed) {
    std::vector<std::string> lines;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);) {
        const size_t nullVersion = line.find("New XML is Null?");
        if (line.rfind("CheckUpgrade:", 0) == 0 || line.rfind("MsgReceived:", 0) == 0)
            lines.push_back(line);
        else if (nullVersion != std::string::npos)
            lines.push_back(line.substr(nullVersion));
    }
    return lines;
}

std::string WithoutLine(std::string text, const std::string& line) {
    const size_t at = text.find(line);
    if (at != std::string::npos)
        text.erase(at, line.size());
    return text;
}

class CheckUpgradeTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_NE(std::string(LibraryUpdateUrl().String()).find(".invalid/"), std::string::npos)
            << "these tests need a build whose update host is under .invalid (the default of "
               "VERBARIUM_UPDATE_HOST), so that no check leaves the machine";
    }

    struct Shown {
        std::string status;
        bool lookupEnabled;
    };
    Shown Shows() {
        return Locked([&] {
            return Shown{window->GetStatus().String(), window->mainView->lookupButton->IsEnabled()};
        });
    }

    // Runs one check of kind (none: the field left out): while its closing alert is open,
    // checks what the window shows and writes settings as the new settings file, then answers
    // the alert and waits for the thread to end. What the program printed meanwhile.
    std::string RunCheck(int8 kind, bool withKind, const std::string& settings) {
        return PrintedBy([&] {
            BMessage update(CHECK_UPDATE);
            if (withKind)
                update.AddInt8("UPDATE", kind);
            Post(update);
            const uint32 alert = FindWindow("Update", kWaitLimit);
            ASSERT_NE(alert, 0u);
            const Shown during = Shows();
            EXPECT_EQ(during.status, "Checking for update");
            EXPECT_FALSE(during.lookupEnabled);
            ASSERT_TRUE(WriteFileText(SettingsPath(), settings));
            TypeKey(alert, kReturn);
            wait_for_thread(Locked([&] { return window->updateThread; }), nullptr);
        });
    }
};

TEST_F(CheckUpgradeTest, ALibraryCheckTakesOverTheVersionAnInstallerWrote) {
    Start(SettingsText({{"XMLVersion", "0003"}}), LibraryText({{"Local", "local", 0}}));
    const std::string printed = RunCheck(1, true, SettingsText({{"XMLVersion", "0002"}}));
    const Shown after = Shows();
    EXPECT_EQ(after.status, "Waiting...");
    EXPECT_TRUE(after.lookupEnabled);
    EXPECT_EQ(CheckLines(printed), (std::vector<std::string>{
                                       "MsgReceived:\tAttempting to allocate update thread",
                                       "MsgReceived:\tUpdate thread allocated, starting",
                                       "CheckUpgrade:\tEntered",
                                       "CheckUpgrade:\tChecking XML",
                                       "CheckUpgrade:\tNew XML Version: 0002",
                                       "CheckUpgrade:\tReturning",
                                   }));
    Quit();
    EXPECT_NE(ReadFileText(SettingsPath()).find("XMLVersion: 0002\n"), std::string::npos);
}

TEST_F(CheckUpgradeTest, AProgramCheckKeepsTheVersionWhenTheFileLostIt) {
    Start(SettingsText({{"XMLVersion", "0003"}}), LibraryText({{"Local", "local", 0}}));
    const std::string printed =
        RunCheck(0, false, WithoutLine(SettingsText(), "XMLVersion: 0001\n"));
    EXPECT_EQ(Shows().status, "Waiting...");
    EXPECT_EQ(CheckLines(printed), (std::vector<std::string>{
                                       "MsgReceived:\tAttempting to allocate update thread",
                                       "MsgReceived:\tUpdate thread allocated, starting",
                                       "CheckUpgrade:\tEntered",
                                       "CheckUpgrade:\tChecking App",
                                       "New XML is Null?",
                                       "CheckUpgrade:\tReturning",
                                   }));
    Quit();
    EXPECT_NE(ReadFileText(SettingsPath()).find("XMLVersion: 0003\n"), std::string::npos);
}

} // namespace
