// Program and library updates as a user runs them: the menu item, the "Upgrade available"
// question answered with "Upgrade!", the signed upgrade script run with its three arguments
// while the status line tells of the check, and the settings file written at exit. A file
// changed after it was signed is refused with the "Update" alert and nothing runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "TestHome.h"
#include "UpdateSession.h"

namespace {

constexpr int kScriptTimeoutMs = 10000;

// A program update check, from start to end, whatever the pass did.
const std::vector<std::string> kProgramCheckLines = {
    "CheckUpgrade:\tEntered", "CheckUpgrade:\tChecking App", "CheckUpgrade:\tNew XML Version: 0001",
    "CheckUpgrade:\tReturning"};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The update check's diagnostic lines, in the order printed.
std::vector<std::string> CheckLines(const std::string& output) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(output)) {
        if (line.rfind("CheckUpgrade:", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The lines the upgrade script wrote, once it has run; empty when it did not run in time.
std::vector<std::string> WaitForLines(const std::string& path) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kScriptTimeoutMs);
    while (!Exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Lines(ReadFileText(path));
}

std::string ProgramDirectory() {
    const std::string program = UPDATE_TEST_PROGRAM;
    return program.substr(0, program.rfind('/'));
}

class UpdateGuiTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.Prepare()); }

    // A script that records its arguments, after doing what install says.
    std::string Script(const std::string& install = "") const {
        return "#!/bin/sh\n" + install + "printf '%s\\n' \"$1\" \"$2\" \"$3\" > '" + arguments +
               ".new'\nmv '" + arguments + ".new' '" + arguments + "'\n";
    }

    // Starts the program, chooses item and answers the question with "Upgrade!", keeping a
    // screenshot of it when screenshot names one. Meanwhile the status line tells of the
    // check; how it looked before, to compare with later.
    void Upgrade(ProgramMenuItem item, std::string* idle, const std::string& screenshot = "") {
        ASSERT_TRUE(session.Launch());
        *idle = session.StatusLine();
        ASSERT_TRUE(session.Choose(item));
        const unsigned long question = session.WaitForWindow("^Upgrade available$");
        ASSERT_NE(question, 0u);
        EXPECT_TRUE(session.WaitForStatusLine(*idle, false)) << "the status line tells nothing";
        if (!screenshot.empty())
            session.SaveScreenshot(screenshot);
        ASSERT_TRUE(session.PressRightmostButton(question));
    }

    // Once the check is over the status line is idle again; then the close box ends the
    // program, which must have ended the check on its own.
    void FinishAndClose(const std::string& idle) {
        EXPECT_TRUE(session.WaitForStatusLine(idle, true)) << "the status line did not go idle";
        EXPECT_EQ(session.Main().Title(), "Verbarium");
        EXPECT_EQ(session.Close(), 0) << session.Output();
    }

    UpdateSession session;
    const std::string arguments = session.Home() + "/script-arguments";
};

TEST_F(UpdateGuiTest, ProgramUpdateRunsTheSignedScript) {
    const std::string file = "the program upgrade for " + session.Home();
    ASSERT_TRUE(session.Offer(kProgramUpdateInfo, "0096", file, Script()));
    std::string idle;
    ASSERT_NO_FATAL_FAILURE(
        Upgrade(ProgramMenuItem::kProgramUpdate, &idle, "update-upgrade-available.png"));

    const std::vector<std::string> lines = WaitForLines(arguments);
    ASSERT_EQ(lines.size(), 3u) << "the script did not run";
    EXPECT_EQ(lines[0], ProgramDirectory());
    const std::string folder = lines[1].substr(0, lines[1].rfind('/'));
    EXPECT_EQ(folder.rfind(session.Runtime() + "/Verbarium-", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(folder.size()).rfind("/upgradefile", 0), 0u) << lines[1];
    EXPECT_EQ(ReadFileText(lines[1]), file) << "the upgrade file stays after the script";
    EXPECT_EQ(lines[2], "0096");
    FinishAndClose(idle);
    EXPECT_FALSE(Exists(folder)) << "the update files outlived the program";
    EXPECT_EQ(CheckLines(session.Output()), kProgramCheckLines);
}

TEST_F(UpdateGuiTest, LibraryUpdateKeepsTheVersionItsScriptWrote) {
    const std::string library = ReadFileText(TEST_FIXTURE_DIR "/NewLibrary.xml");
    ASSERT_FALSE(library.empty());
    const std::string install = "cp \"$2\" '" + session.LibraryPath() +
                                "'\nsed -i 's/^XMLVersion: .*/XMLVersion: 0002/' '" +
                                session.SettingsPath() + "'\n";
    ASSERT_TRUE(session.Offer(kLibraryUpdateInfo, "0002", library, Script(install)));
    std::string idle;
    ASSERT_NO_FATAL_FAILURE(Upgrade(ProgramMenuItem::kLibraryUpdate, &idle));

    const std::vector<std::string> lines = WaitForLines(arguments);
    ASSERT_EQ(lines.size(), 3u) << "the script did not run";
    EXPECT_EQ(lines[2], "0002");
    FinishAndClose(idle);
    EXPECT_EQ(ReadFileText(session.LibraryPath()), library);
    EXPECT_NE(ReadFileText(session.SettingsPath()).find("\nXMLVersion: 0002\n"), std::string::npos)
        << "the store wrote back the old version:\n"
        << ReadFileText(session.SettingsPath());
    EXPECT_EQ(CheckLines(session.Output()),
              (std::vector<std::string>{"CheckUpgrade:\tEntered", "CheckUpgrade:\tChecking XML",
                                        "CheckUpgrade:\tNew XML Version: 0002",
                                        "CheckUpgrade:\tReturning"}));
}

TEST_F(UpdateGuiTest, AFileChangedAfterSigningIsRefused) {
    const std::string file = "the program upgrade for " + session.Home();
    ASSERT_TRUE(session.Offer(kProgramUpdateInfo, "0096", file, Script()));
    ASSERT_TRUE(session.TamperWithFile());
    std::string idle;
    ASSERT_NO_FATAL_FAILURE(Upgrade(ProgramMenuItem::kProgramUpdate, &idle));

    // The pass shows its closing alert only after everything it started has ended.
    const unsigned long refusal = session.WaitForWindow("^Update$");
    ASSERT_NE(refusal, 0u);
    session.SaveScreenshot("update-tampered-file.png");
    EXPECT_FALSE(Exists(arguments)) << "the script ran";
    EXPECT_EQ(session.DownloadedFiles().size(), 1u) << "the downloaded file stays for now";
    ASSERT_TRUE(session.PressRightmostButton(refusal));
    FinishAndClose(idle);
    EXPECT_EQ(session.DownloadedFiles().size(), 0u) << "the downloaded file outlived the program";
    EXPECT_EQ(CheckLines(session.Output()), kProgramCheckLines);
}

} // namespace
