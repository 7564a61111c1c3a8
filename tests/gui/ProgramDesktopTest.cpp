// The program among other X clients: text copied out of it and pasted into it through the
// clipboard and the primary selection (xclip stands for the other programs), words handed to
// it on the command line, the options that answer without a window, SIGTERM, a start
// without a display, the X input method's cache in a user's start, and the screen saver left
// to do its work.
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "ProgramSession.h"
#include "WindowDriver.h"

namespace {

constexpr int kExitTimeoutMs = 3000;
// Where the Word field lies in the window, below the menu bar.
constexpr int kFieldX = 150, kFieldY = 65;
const std::string kSocket = "/application_x-vnd.orlind-verbarium";

// Another client takes the selection ("clipboard" or "primary") with the text.
void Offer(const std::string& display, const std::string& selection, const std::string& text) {
    ASSERT_EQ(gui::Run({"sh", "-c", "printf %s \"$1\" | xclip -selection \"$2\" -i >/dev/null 2>&1",
                        "sh", text, selection},
                       display)
                  .status,
              0);
}

// What another client reads from the selection.
std::string Held(const std::string& display, const std::string& selection) {
    return gui::Run({"xclip", "-selection", selection, "-o"}, display).output;
}

class ProgramDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gui::RequireTool("xclip", "xclip"));
        ASSERT_TRUE(session.Prepare());
        ASSERT_TRUE(session.WriteDefaultSettings());
    }

    // Starts the program with the arguments and waits for its window.
    void Start(const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(session.Launch(&program, "main", arguments));
        const unsigned long window = session.WaitForWindow("Verbarium");
        ASSERT_NE(window, 0u);
        main = std::make_unique<WindowDriver>(session.Display(), window);
    }

    // A start of the program that answers on its own; its standard output, or its standard
    // error with output false.
    gui::CommandResult Answer(const std::string& option, bool output = true) {
        return gui::Run(
            {"sh", "-c",
             output ? "exec \"$0\" \"$1\" 2>/dev/null" : "exec \"$0\" \"$1\" 2>&1 >/dev/null",
             ProgramSession::ProgramPath(), option},
            session.Display());
    }

    bool SocketExists() const {
        return access((session.RuntimeFolder() + kSocket).c_str(), F_OK) == 0;
    }

    ProgramSession session;
    ChildProcess program;
    std::unique_ptr<WindowDriver> main;
};

TEST_F(ProgramDesktopTest, TextGoesOutAndComesInThroughTheClipboardAndTheSelection) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string display = session.Display();
    main->Focus();
    Offer(display, "clipboard", "house\n");
    main->Key("ctrl+v");
    main->Key("Return");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2")
        << "Control+V pastes the copied line as the word";

    // The result view has the focus now.
    main->Key("ctrl+a");
    main->Key("ctrl+c");
    EXPECT_NE(Held(display, "clipboard").find("A building for people to live in"),
              std::string::npos);
    EXPECT_NE(Held(display, "primary").find("A building for people to live in"), std::string::npos)
        << "what the user selects is the primary selection";

    main->Key("Escape");
    ASSERT_EQ(main->WaitForTitle("Verbarium"), "Verbarium");
    Offer(display, "primary", "home");
    main->ClickAt(kFieldX, kFieldY, 2);
    main->Key("Return");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1")
        << "a middle click pastes the primary selection";

    main->Key("Escape");
    ASSERT_EQ(main->WaitForTitle("Verbarium"), "Verbarium");
    Offer(display, "clipboard", "house");
    main->Key("shift+Insert");
    main->Key("Return");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2")
        << "Shift+Insert pastes";

    main->Key("Escape");
    ASSERT_EQ(main->WaitForTitle("Verbarium"), "Verbarium");
    main->Key("ctrl+q");
    main->Type("home");
    main->Key("Return");
    EXPECT_EQ(main->WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1")
        << "Control+Q typed nothing before the word";
}

TEST_F(ProgramDesktopTest, WordsReachAFreshStartAndTheRunningWindow) {
    ASSERT_NO_FATAL_FAILURE(Start({"house"}));
    EXPECT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");

    ChildProcess second;
    ASSERT_TRUE(session.Launch(&second, "second", {"home"}));
    EXPECT_EQ(second.WaitForExit(kExitTimeoutMs), 0);
    EXPECT_EQ(main->WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1")
        << "the shown results were cleared and the word looked up";

    Offer(session.Display(), "primary", "house");
    ChildProcess third;
    ASSERT_TRUE(session.Launch(&third, "third", {"--selection"}));
    EXPECT_EQ(third.WaitForExit(kExitTimeoutMs), 0);
    EXPECT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");
    EXPECT_EQ(session.WindowsNamed("Verbarium").size(), 1u);
}

TEST_F(ProgramDesktopTest, AFreshStartLooksUpTheSelection) {
    Offer(session.Display(), "primary", " home\n");
    ASSERT_NO_FATAL_FAILURE(Start({"--selection"}));
    EXPECT_EQ(main->WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1");
}

TEST_F(ProgramDesktopTest, OptionsAnswerWithoutAWindow) {
    const gui::CommandResult help = Answer("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: verbarium [WORD...]\n", 0), 0u) << help.output;
    const gui::CommandResult version = Answer("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "Verbarium 0.9.5\n");
    const gui::CommandResult unknown = Answer("--colour", false);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.output.rfind("verbarium: unknown option '--colour'\nUsage: verbarium", 0), 0u)
        << unknown.output;
    EXPECT_EQ(Answer("--colour").output, "") << "nothing on standard output";
    EXPECT_TRUE(session.WindowsNamed("Verbarium").empty());
    EXPECT_FALSE(SocketExists());
}

TEST_F(ProgramDesktopTest, SigtermQuitsAsTheCloseBoxDoes) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Read at the start, the settings file is written again as the program quits.
    const std::string written = ReadFileText(session.SettingsPath());
    ASSERT_TRUE(WriteFileText(session.SettingsPath(), "changed\n"));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kExitTimeoutMs), 0);
    EXPECT_EQ(ReadFileText(session.SettingsPath()), written) << "the settings file is written";
    EXPECT_NE(session.Output("main").find("QuitReq'd:\tEntered\n"), std::string::npos);
    EXPECT_FALSE(SocketExists());
}

TEST_F(ProgramDesktopTest, WithoutADisplayItEndsAtOnceWithOneLine) {
    const struct {
        const char* name;
        std::vector<std::string> environment;
        const char* line;
    } cases[] = {
        {"none",
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         "Cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {"gone",
         {"DISPLAY=:9876", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         "Cannot open the display (DISPLAY=:9876): "},
    };
    for (const auto& test : cases) {
        ChildProcess start;
        const auto begun = std::chrono::steady_clock::now();
        ASSERT_TRUE(session.Launch(&start, test.name, {}, test.environment));
        EXPECT_EQ(start.WaitForExit(1000), 1) << test.name;
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1)) << test.name;
        EXPECT_FALSE(SocketExists()) << test.name << ": the socket is not held";
        // Beside the diagnostic lines of the start, the one line is all it says.
        const std::string output = session.Output(test.name);
        const size_t line = output.find(test.line);
        EXPECT_NE(line, std::string::npos) << output;
        EXPECT_EQ(output.find("Cannot", line + 1), std::string::npos) << output;
        EXPECT_EQ(output.find("Single launch"), std::string::npos) << output;
    }
}

// Waits up to timeoutMs for the file to hold text.
bool WaitForText(const std::string& path, const std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ReadFileText(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        usleep(20000);
    }
    return true;
}

// An idle dictionary must let the screen blank and lock: the program asks the desktop's screen
// saver for nothing (a private session bus, watched by dbus-monitor, stands for the desktop's).
TEST_F(ProgramDesktopTest, TheScreenSaverIsLeftAlone) {
    ASSERT_TRUE(gui::RequireTool("dbus-daemon", "dbus-daemon"));
    ASSERT_TRUE(gui::RequireTool("dbus-monitor", "dbus-bin"));
    // A tool on the PATH, its output to a file.
    const auto start = [](ChildProcess& process, std::vector<std::string> arguments,
                          const std::string& output) {
        ChildRequest request;
        request.arguments = std::move(arguments);
        request.searchPath = true;
        request.outputPath = output;
        return process.Start(request);
    };
    ChildProcess bus, monitor;
    const std::string busOutput = session.RuntimeFolder() + "/bus.out";
    ASSERT_TRUE(
        start(bus, {"dbus-daemon", "--session", "--nofork", "--print-address=1"}, busOutput));
    ASSERT_TRUE(WaitForText(busOutput, "\n", 10000)) << "no bus address";
    std::string address = ReadFileText(busOutput);
    address.erase(address.find('\n'));
    const std::string watched = session.RuntimeFolder() + "/monitor.out";
    ASSERT_TRUE(start(monitor, {"dbus-monitor", "--address", address}, watched));
    ASSERT_TRUE(WaitForText(watched, "member=NameAcquired", 10000))
        << "dbus-monitor is not watching";

    ASSERT_TRUE(session.Launch(&program, "main", {}, {"DBUS_SESSION_BUS_ADDRESS=" + address}));
    ASSERT_NE(session.WaitForWindow("Verbarium"), 0u);
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kExitTimeoutMs), 0);
    // The program has ended, so the monitor has been passed all it said once it reports a
    // signal sent after that.
    ASSERT_EQ(gui::Run({"dbus-send", "--bus=" + address, "--type=signal", "/org/example/Test",
                        "org.example.Test.Done"},
                       session.Display())
                  .status,
              0);
    ASSERT_TRUE(WaitForText(watched, "member=Done", 10000)) << ReadFileText(watched);
    const std::string said = ReadFileText(watched);
    ASSERT_NE(said.find("member=Hello"), std::string::npos) << "the program used the bus";
    EXPECT_EQ(said.find("ScreenSaver"), std::string::npos) << said;
}

// libX11 keeps no Compose cache for root: this start is an ordinary user's (nobody's when the
// tests run as root), with a home of its own and neither XCOMPOSECACHE nor ~/.compose-cache.
TEST_F(ProgramDesktopTest, AUsersStartKeepsTheParsedComposeTable) {
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || gui::RequireTool("setpriv", "util-linux"));
    const uid_t user = root ? 65534 : geteuid();
    char name[] = "/tmp/verbarium-user-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string home = name;
    struct Removal {
        std::string path;
        ~Removal() { std::filesystem::remove_all(path); }
    } removal{home};
    ASSERT_EQ(chmod(home.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home + "/.config").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home + "/run").c_str(), 0700), 0);
    // The session's settings and source library, as the user's own.
    for (const std::string suffix : {"", ".xml"})
        ASSERT_TRUE(WriteFileText(home + "/.config/Verbarium" + suffix,
                                  ReadFileText(session.SettingsPath() + suffix)));
    ChildRequest request;
    request.arguments = {ProgramSession::ProgramPath()};
    if (root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            ASSERT_EQ(lchown(entry.path().c_str(), user, user), 0) << entry.path();
        ASSERT_EQ(chown(home.c_str(), user, user), 0);
        request.arguments.insert(
            request.arguments.begin(),
            {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        request.searchPath = true;
    }
    request.environment = EnvironmentWith(
        {"DISPLAY=" + session.Display(), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
         "XDG_RUNTIME_DIR=" + home + "/run", "LANG=C.UTF-8", "VERBARIUM_DISPLAY=sdl"},
        {"XCOMPOSECACHE", "XDG_CACHE_HOME", "DBUS_SESSION_BUS_ADDRESS"});
    request.outputPath = home + "/user.out";
    ASSERT_TRUE(program.Start(request));
    ASSERT_NE(session.WaitForWindow("Verbarium"), 0u) << ReadFileText(home + "/user.out");

    const std::string cache = home + "/.cache/verbarium/compose";
    struct stat status;
    ASSERT_EQ(stat(cache.c_str(), &status), 0) << "the cache folder is made";
    EXPECT_EQ(status.st_uid, user);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_NE(std::filesystem::directory_iterator(cache), std::filesystem::directory_iterator())
        << "libX11 wrote the parsed table there";
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kExitTimeoutMs), 0);
}

} // namespace
