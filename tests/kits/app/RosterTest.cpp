/*
 * Launches real programs through be_roster and checks what they did from outside. Shell scripts
 * written by the tests record their arguments in files, which are read once the launched team has
 * gone. The fixture gives each test a temporary directory of its own, which also serves as HOME,
 * and removes it afterwards. Failed launches are checked for their status and for leaving the team
 * id at -1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "OS.h"
#include "Roster.h"

namespace {

class RosterTest : public testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to the literal, because mkdtemp writes the final name over
        // the Xs.
        char pattern[] = "/tmp/roster-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        fDirectory = pattern;
        fOldHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", fDirectory.c_str(), 1);
    }
    void TearDown() override {
        setenv("HOME", fOldHome.c_str(), 1);
        std::string command = "rm -rf '" + fDirectory + "'";
        (void)!system(command.c_str());
    }

    std::string WriteFile(const char* name, const std::string& text, mode_t mode) {
        const std::string path = fDirectory + "/" + name;
        std::ofstream(path) << text;
        // A file made by ofstream has no execute bits, so scripts get theirs here.
        chmod(path.c_str(), mode);
        return path;
    }
    std::string Read(const std::string& path) {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    std::string fDirectory;
    std::string fOldHome;
};

// Waits, as the upgrade does, until the team has gone; at most five seconds.
bool WaitForTeamEnd(team_id team) {
    team_info info;
    // 500 tries with a pause of 10 ms each make up the five seconds.
    for (int i = 0; i < 500; i++) {
        if (get_team_info(team, &info) == B_BAD_TEAM_ID)
            return true;
        snooze(10000);
    }
    return false;
}

TEST_F(RosterTest, StartsAnExecutableWithItsArgumentsVerbatim) {
    const std::string output = fDirectory + "/out";
    // The script prints each argument followed by a bar into the file named by the first, which is
    // why the output path comes first and shows up in the file's own text.
    const std::string script =
        WriteFile("script", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\n", 0755);
    const entry_ref ref(script.c_str());
    // A shell in between would split the second argument at its space and run or expand parts of
    // the third.
    const char* args[] = {output.c_str(), "two words", "$(touch injected); *"};
    team_id team = -1;
    ASSERT_EQ(be_roster->Launch(&ref, 3, args, &team), B_OK);
    ASSERT_GT(team, 0);
    ASSERT_TRUE(WaitForTeamEnd(team));
    EXPECT_EQ(Read(output), output + "|two words|$(touch injected); *|");
    EXPECT_NE(access((fDirectory + "/injected").c_str(), F_OK), 0);
}

TEST_F(RosterTest, FilesThatCannotRunFail) {
    // Executable bits but no program inside: the exec fails and no team is made.
    const std::string junk = WriteFile("junk", "not a program\n", 0755);
    const entry_ref junkRef(junk.c_str());
    team_id team = -1;
    EXPECT_NE(be_roster->Launch(&junkRef, nullptr, &team), B_OK);
    EXPECT_EQ(team, -1);

    const std::string missing = fDirectory + "/missing";
    const entry_ref missingRef(missing.c_str());
    EXPECT_EQ(be_roster->Launch(&missingRef, 0, nullptr, &team), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(team, -1);
    EXPECT_EQ(be_roster->Launch("text/html", 0, nullptr, &team), B_BAD_VALUE);
}

TEST_F(RosterTest, NothingReachesTheOpenerAsAnOption) {
    // An opener that records what it was asked to open.
    const std::string bin = fDirectory + "/bin";
    // WriteFile does not create directories, so bin has to exist before the script is written into
    // it.
    mkdir(bin.c_str(), 0755);
    const std::string record = fDirectory + "/opened";
    WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + "'\n", 0755);
    const std::string oldPath = getenv("PATH");
    // Put in front of the old path, so that the search finds this opener before an installed one.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    const char* options[] = {"--help"};
    team_id team = -1;
    // The opener would take an argument with a leading dash as an option, so the launch is refused
    // and no team starts.
    EXPECT_EQ(be_roster->Launch("text/html", 1, options, &team), B_BAD_VALUE);
    EXPECT_EQ(team, -1);
    // A dash further inside is part of the address, which must reach the opener unchanged.
    const char* page[] = {"http://example.org/-x"};
    ASSERT_EQ(be_roster->Launch("text/html", 1, page, &team), B_OK);
    ASSERT_TRUE(WaitForTeamEnd(team));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(Read(record), "http://example.org/-x");
}

} // namespace
