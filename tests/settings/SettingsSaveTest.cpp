#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Constants.h"
#include "tests/settings/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;

const char kWriteLines[] = "~Settings:\tWriting window saving.\n"
                           "~Settings:\tWriting last used DB.\n"
                           "~Settings:\tWriting syntax colour settings.\n"
                           "~Settings:\tWriting clear input.\n"
                           "~Settings:\tWriting use proxy.\n"
                           "~Settings:\tWriting proxy address.\n"
                           "~Settings:\tWriting proxy port.\n"
                           "~Settings:\tWriting check update.\n"
                           "~Settings:\tWriting predict text.\n"
                           "~Settings:\tWriting XML Version.\n";

const char kCouldNotWrite[] = "~Settings:\tEntered\n~Settings:\tCould not write settings.\n";

// The names in a directory, to see that no temporary file is left behind.
std::vector<std::string> Names(const std::string& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process, as an unprivileged user when the tests run as root (root
// writes wherever it likes), and returns what the child printed.
std::string RunInChild(const std::function<void()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe failed";
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        body();
        fflush(stdout);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string printed;
    char buffer[4096];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        printed.append(buffer, static_cast<size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return printed;
}

TEST_F(SettingsTest, AnEmptyFileIsRewrittenWithAllFourteenLines) {
    std::unique_ptr<Settings> settings = Load("");
    EXPECT_EQ(Close(settings), std::string("~Settings:\tEntered\n"
                                           "~Settings:\tWriting new window settings.\n") +
                                   kWriteLines + "~Settings:\tExiting\n");
    EXPECT_EQ(ReadTextFile(path), kDefaultFile);
}

TEST_F(SettingsTest, EveryValueSetReachesTheFile) {
    std::unique_ptr<Settings> settings = Load(kDefaultFile + std::string(500, '#'));
    settings->SetRect(BRect(1.5f, 2.25f, 300, 400.3f));
    settings->SetDatabase(12);
    settings->SetColour(false);
    settings->SetClearInput(false);
    settings->SetProxy(true);
    settings->SetProxyAddr("proxy.example");
    settings->SetProxyPort(3128);
    settings->SetCheckUpdate(false);
    settings->SetPredictText(false);
    settings->SetXMLVersion("0002");
    Close(settings);
    EXPECT_EQ(ReadTextFile(path), "Left: 1.50\n"
                                  "Right: 300.00\n"
                                  "Top: 2.25\n"
                                  "Bottom: 400.30\n"
                                  "SaveWindow: true\n"
                                  "Database: 12\n"
                                  "Colour: false\n"
                                  "ClearInput: false\n"
                                  "UseProxy: true\n"
                                  "ProxyAddr: proxy.example\n"
                                  "ProxyPort: 3128\n"
                                  "CheckUpdate: false\n"
                                  "PredictText: false\n"
                                  "XMLVersion: 0002\n");
}

TEST_F(SettingsTest, WithoutWindowSavingTheFrameReadIsWrittenBack) {
    std::string text = kDefaultFile;
    text.replace(0, 12, "Left: 100");
    text.replace(text.find("SaveWindow: true"), 16, "SaveWindow: false");
    std::unique_ptr<Settings> settings = Load(text);
    settings->SetRect(BRect(1, 2, 3, 4));
    EXPECT_EQ(Close(settings), std::string("~Settings:\tEntered\n"
                                           "~Settings:\tWriting old window settings.\n") +
                                   kWriteLines + "~Settings:\tExiting\n");
    const std::string written = ReadTextFile(path);
    EXPECT_EQ(written.substr(0, 54), "Left: 100.00\nRight: 614.00\nTop: 327.00\nBottom: 444.00\n");
    EXPECT_NE(written.find("SaveWindow: false\n"), std::string::npos);
}

TEST_F(SettingsTest, AFileRemovedDuringTheRunIsNotCreated) {
    std::unique_ptr<Settings> settings = Load(kDefaultFile);
    fs::remove(path);
    EXPECT_EQ(Close(settings), kCouldNotWrite);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(Names(home).empty());
}

// Through the platform path, with the settings file a relative link into another folder:
// the link stays a link, the file it names gets the text and keeps its permissions.
TEST_F(SettingsTest, ALinkToTheFileStaysALink) {
    fs::create_directories(InHome(".config"));
    fs::create_directories(InHome("dotfiles"));
    const std::string real = InHome("dotfiles/Verbarium");
    WriteTextFile(real, "Database: 4\n");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink("../dotfiles/Verbarium", InHome(".config/Verbarium"));
    std::unique_ptr<Settings> settings;
    CapturedOutput([&] { settings = std::make_unique<Settings>(SETTINGS_PATH); });
    ASSERT_EQ(settings->GetOkay(), 0);
    EXPECT_EQ(settings->GetDatabase(), 4);
    EXPECT_EQ(Close(settings).find("Could not write"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(InHome(".config/Verbarium")));
    EXPECT_EQ(ReadTextFile(real).substr(0, 13), "Left: 235.00\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640));
    EXPECT_EQ(Names(InHome("dotfiles")), std::vector<std::string>{"Verbarium"});
}

// A child process's load of the settings file, a change and the write at exit; what it
// printed from the write on. The unprivileged child must reach the file.
std::string WriteInChild(const std::string& home, const std::string& path,
                         const std::function<void()>& inChild) {
    const std::string printed = RunInChild([&] {
        inChild();
        Settings* settings = new Settings(path.c_str());
        settings->SetDatabase(9);
        delete settings;
    });
    chmod(home.c_str(), 0700);
    return printed.substr(printed.rfind("~Settings:\tEntered"));
}

// The file size limit makes writes fail as a full disk would.
void FillTheDisk() {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Each way the write can fail leaves the old file as it was and no temporary file behind.
struct FailedWrite {
    const char* name;
    mode_t directoryMode;
    mode_t fileMode;
    std::function<void()> inChild;
    // Whether the text was built before the write failed.
    bool textBuilt;
};

std::vector<FailedWrite> FailedWrites() {
    return {
        {"FileNotWritable", 0777, 0444, [] {}, false},
        {"DiskFullDuringTheWrite", 0777, 0666, FillTheDisk, true},
        // Written in place, the text finds no room before the old one is touched.
        {"DiskFullInAFolderNotWritable", 0555, 0666, FillTheDisk, true},
    };
}

void PrintTo(const FailedWrite& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFailedWriteTest : public SettingsTest,
                                public testing::WithParamInterface<FailedWrite> {};

TEST_P(SettingsFailedWriteTest, LeavesTheOldFileIntact) {
    const FailedWrite& c = GetParam();
    const std::string old = "Database: 3\n";
    WriteTextFile(path, old);
    ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(home.c_str(), c.directoryMode), 0);
    const std::string tail = WriteInChild(home, path, c.inChild);
    if (c.textBuilt)
        EXPECT_EQ(tail,
                  std::string("~Settings:\tEntered\n~Settings:\tWriting new window settings.\n") +
                      kWriteLines + "~Settings:\tCould not write settings.\n");
    else
        EXPECT_EQ(tail, kCouldNotWrite);
    EXPECT_EQ(ReadTextFile(path), old);
    EXPECT_EQ(Names(home), std::vector<std::string>{"Verbarium"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFailedWriteTest, testing::ValuesIn(FailedWrites()),
                         [](const testing::TestParamInfo<FailedWrite>& info) {
                             return std::string(info.param.name);
                         });

// No temporary file can be made beside the file, but the file itself can be written.
TEST_F(SettingsTest, AFolderNotWritableGetsTheFileWrittenInPlace) {
    WriteTextFile(path, "Database: 3\n" + std::string(4000, '#') + "\n");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(home.c_str(), 0555), 0);
    const std::string tail = WriteInChild(home, path, [] {});
    EXPECT_EQ(tail, std::string("~Settings:\tEntered\n~Settings:\tWriting new window settings.\n") +
                        kWriteLines + "~Settings:\tExiting\n");
    std::string expected = kDefaultFile;
    expected.replace(expected.find("Database: 0"), 11, "Database: 9");
    EXPECT_EQ(ReadTextFile(path), expected);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666));
}

// A write killed between making its temporary file and the rename leaves that file behind;
// the next write removes it, and nothing else of a similar name.
TEST_F(SettingsTest, TemporaryFilesOfAKilledWriteAreRemovedAtTheNextWrite) {
    const auto make = [&](const std::string& name, mode_t mode, const std::string& text) {
        WriteTextFile(InHome(name), text);
        ASSERT_EQ(chmod(InHome(name).c_str(), mode), 0);
    };
    make("Verbarium.a1B2c3", 0600, "");
    make("Verbarium.Zz9Yy8", 0600, kDefaultFile);
    make("Verbarium.backup", 0644, kDefaultFile);
    make("Verbarium.xml", 0600, "<LIBRARY>");
    make("Verbarium.a1B2c3d", 0600, "");
    make("Verbarium.Other1", 0600, "");
    ASSERT_EQ(chown(InHome("Verbarium.Other1").c_str(), 65534, 65534), 0);
    make("elsewhere", 0600, "");
    fs::create_symlink(InHome("elsewhere"), InHome("Verbarium.Link12"));
    std::unique_ptr<Settings> settings = Load(kDefaultFile);
    EXPECT_EQ(Close(settings).find("Could not write"), std::string::npos);
    EXPECT_EQ(Names(home),
              (std::vector<std::string>{"Verbarium", "Verbarium.Link12", "Verbarium.Other1",
                                        "Verbarium.a1B2c3d", "Verbarium.backup", "Verbarium.xml",
                                        "elsewhere"}));
}

} // namespace
