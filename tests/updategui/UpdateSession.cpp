/*
 * Plays the user of the update program on a virtual X display, with nginx serving the offers from
 * a temporary home folder. Prepare comes first: it takes the port, starts the servers and writes
 * the settings. Offer then signs and publishes an update, and Launch starts the program and finds
 * the main window that the menu, status line and closing methods work on. Windows are driven by
 * clicks at computed places and watched by comparing pixels, so the layout constants must match
 * what the program draws.
 */
#include "UpdateSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "SignTool.h"

namespace {

// Other runs may hold the port for a whole test each.
constexpr int kPortWaitMs = 120000;
constexpr int kWindowTimeoutMs = 5000;
constexpr int kStatusTimeoutMs = 10000;
constexpr int kExitTimeoutMs = 5000;
constexpr int kPollMs = 20;

// The status line fills the bottom rows of the main window.
constexpr int kStatusRows = 12;
// Within the title "Verbarium", leftmost in the menu bar.
constexpr int kProgramMenuTitleX = 20;
constexpr int kMenuBarY = 9;
// Save Search, Program Update, XML Update, Reload XML Definitions, About, and a separator.
constexpr int kProgramMenuItems = 5;
constexpr int kMenuSeparatorHeight = 8;
constexpr int kMenuBorder = 1;
// Alert buttons end this far from the alert's right and bottom edges.
constexpr int kAlertMargin = 10;
// Well inside a button of the usual width (75) and a line's height.
constexpr int kIntoButton = 12;

const std::string kArtifacts = VERBARIUM_BINARY_DIR "/artifacts";

// One X server for the test executable.
gui::Xvfb& SharedXvfb() {
    // Created on first use and kept until the process ends. Prepare starts it only while it has no
    // display, so later tests find it running.
    static gui::Xvfb xvfb;
    return xvfb;
}

// The condition is tried before the clock is read, so it runs at least once. The deadline is
// looked at only between tries, so a slow condition can take the wait past it.
bool WaitUntil(int timeoutMs, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}

// Compares single bytes, not whole pixels, so it holds for a strip of one grey, black or white,
// where the three colour bytes are equal.
bool Uniform(const std::string& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [&](char c) { return c == pixels[0]; });
}

} // namespace

UpdateSession::~UpdateSession() {
    // The program has to end before the members are destroyed, as it uses the server and the
    // folders they stand for.
    fProgram.Stop();
}

bool UpdateSession::Prepare() {
    if (access(UPDATE_TEST_PROGRAM, X_OK) != 0) {
        ADD_FAILURE() << UPDATE_TEST_PROGRAM
                      << " is missing: build the target verbarium-update-test";
        return false;
    }
    // Claimed before nginx starts, because the claim tests that the port can be bound and would
    // fail against our own server. The lock stays with fPort, so other runs wait until this
    // session is over.
    const std::string portError = fPort.Claim(UPDATE_TEST_PORT, kPortWaitMs);
    if (!portError.empty()) {
        ADD_FAILURE() << portError;
        return false;
    }
    if (!gui::RequireTool("xdotool", "xdotool") || !gui::RequireTool("import", "imagemagick") ||
        (SharedXvfb().Display().empty() && !SharedXvfb().Start()))
        return false;
    // Beside the port nginx picks for itself, the one built into the program.
    const std::string nginxError = fNginx.Start(
        fHome.Path(), "    listen 127.0.0.1:" + std::to_string(UPDATE_TEST_PORT) + ";\n");
    if (!nginxError.empty()) {
        ADD_FAILURE() << nginxError;
        return false;
    }
    // Offer writes the information and the upgrade file into these two folders.
    fHome.MakeFolder("www/Verbarium");
    fHome.MakeFolder("www/files");
    fConfig = fHome.MakeFolder(".config");
    fRuntime = fHome.MakeFolder("run");
    // A runtime folder is meant for its owner alone, so the mode is set whatever MakeFolder gave
    // it.
    chmod(fRuntime.c_str(), 0700);
    const bool written =
        WriteFileText(SettingsPath(), ReadFileText(TEST_FIXTURE_DIR "/Verbarium")) &&
        WriteFileText(LibraryPath(), ReadFileText(TEST_FIXTURE_DIR "/Verbarium.xml"));
    if (!written)
        ADD_FAILURE() << "cannot write the settings file and the library into " << fConfig;
    return written;
}

bool UpdateSession::Offer(const std::string& infoPath, const std::string& version,
                          const std::string& file, const std::string& script) {
    fServedFile = fHome.Path() + "/www/files/upgrade.bin";
    if (!WriteFileText(fServedFile, file))
        return false;
    // DownloadedFiles later recognizes a download by these contents.
    fOfferedFiles.push_back(file);
    const std::string host = "http://127.0.0.1:" + std::to_string(UPDATE_TEST_PORT);
    // This paragraph is dropped when the program prepares the text, and signing refuses
    // information without one.
    std::string info = "Verbarium update information\n\n";
    info += "[version]\n" + version + "\n\n";
    info += "[message]\nVersion " + version + " is ready to be installed.\n\n";
    info += "[file]\n" + host + "/files/upgrade.bin\n\n";
    // The script goes last, where its value runs to the end of the text and may contain empty
    // lines.
    info += "[execute]\n" + script;
    // Signing needs only the secret key, so the public one is left empty.
    const TestKeyPair keys{fHome.Path(), UPDATE_TEST_SECRET_KEY, ""};
    const char* kind = infoPath == kProgramUpdateInfo ? "program" : "library";
    // The signature covers the address, so it must be the very one the program asks for: the fixed
    // port and infoPath, with nothing added.
    const std::string signedInfo = SignInfo(keys, kind, host + infoPath, info, fServedFile);
    if (signedInfo.empty()) {
        ADD_FAILURE() << "update-sign cannot sign with " << UPDATE_TEST_SECRET_KEY << ": "
                      << ReadFileText(fHome.Path() + "/update-sign.out");
        return false;
    }
    return WriteFileText(fHome.Path() + "/www" + infoPath, signedInfo);
}

bool UpdateSession::TamperWithFile() {
    std::string text = ReadFileText(fServedFile);
    if (text.empty())
        return false;
    // Flipping the lowest bit always changes the byte and keeps the length: a final '1' (0x31)
    // becomes '0' (0x30).
    text.back() ^= 1;
    // The program will download the changed file, so its contents have to count as offered too;
    // the earlier ones stay in the list.
    fOfferedFiles.push_back(text);
    return WriteFileText(fServedFile, text);
}

std::vector<std::string> UpdateSession::DownloadedFiles() const {
    std::vector<std::string> found;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty walk and not an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fRuntime, error)) {
        const std::string path = entry.path().string();
        // The name and the whole contents must both match, so a partly written download is not
        // counted.
        if (entry.path().filename().string().rfind("upgradefile", 0) == 0 &&
            std::count(fOfferedFiles.begin(), fOfferedFiles.end(), ReadFileText(path)) != 0)
            found.push_back(path);
    }
    return found;
}

bool UpdateSession::Launch() {
    // The program makes its update folder under fRuntime, which is where DownloadedFiles looks.
    const bool started = fProgram.Start(
        UPDATE_TEST_PROGRAM, {},
        {"DISPLAY=" + Display(), "XDG_RUNTIME_DIR=" + fRuntime, "VERBARIUM_DISPLAY=sdl"},
        fHome.Path() + "/program.out");
    if (!started) {
        ADD_FAILURE() << "cannot start " << UPDATE_TEST_PROGRAM;
        return false;
    }
    const unsigned long window = WaitForWindow("^Verbarium$");
    if (window == 0)
        return false;
    // Has to be set before the wait below, since StatusLine reads the window's id from it.
    fMain = std::make_unique<WindowDriver>(Display(), window);
    // Drawn, with the text of the idle status line, and settled.
    std::string last;
    // Two captures in a row must be equal and not blank. As last starts empty, the first capture
    // never passes alone. Tests keep the strip as their idle picture, so a half-drawn one would
    // spoil later comparisons.
    const bool drawn = WaitUntil(kWindowTimeoutMs, [&] {
        const std::string seen = StatusLine();
        const bool settled = !seen.empty() && !Uniform(seen) && seen == last;
        last = seen;
        return settled;
    });
    if (!drawn)
        ADD_FAILURE() << "the main window did not draw its status line";
    return drawn;
}

bool UpdateSession::Choose(ProgramMenuItem item) {
    // The menu has no title to search for, so it is recognized as the unnamed window that was not
    // there before the click.
    const std::vector<unsigned long> before = UnnamedWindows();
    fMain->ClickAt(kProgramMenuTitleX, kMenuBarY);
    unsigned long menu = 0;
    WaitUntil(kWindowTimeoutMs, [&] {
        for (unsigned long window : UnnamedWindows()) {
            if (std::count(before.begin(), before.end(), window) == 0)
                menu = window;
        }
        return menu != 0;
    });
    gui::Geometry geometry;
    if (menu == 0 || !gui::GetWindowGeometry(Display(), menu, &geometry)) {
        ADD_FAILURE() << "the program menu did not open";
        return false;
    }
    // A menu 90 high gives (90 - 2 - 8) / 5 = 16 for an item, and the item with value 1 is clicked
    // at 1 + 16 + 8 = 25, its middle. The separator is not added to the position, so this fits
    // only items above it.
    const int itemHeight =
        (geometry.height - 2 * kMenuBorder - kMenuSeparatorHeight) / kProgramMenuItems;
    WindowDriver(Display(), menu)
        .ClickAt(geometry.width / 2,
                 kMenuBorder + itemHeight * static_cast<int>(item) + itemHeight / 2);
    return true;
}

std::vector<unsigned long> UpdateSession::UnnamedWindows() const {
    std::vector<unsigned long> windows;
    // The pattern matches an empty title. The command prints one decimal window id on a line, and
    // no lines when nothing matches.
    std::istringstream lines(
        gui::Run({"xdotool", "search", "--onlyvisible", "--name", "^$"}, Display()).output);
    for (std::string line; std::getline(lines, line);)
        windows.push_back(std::stoul(line));
    return windows;
}

unsigned long UpdateSession::WaitForWindow(const std::string& title) const {
    const unsigned long window = gui::WaitForWindow(Display(), title);
    if (window == 0)
        ADD_FAILURE() << "no window titled \"" << title << "\" mapped within "
                      << gui::kWindowDeadlineMs << " ms";
    return window;
}

bool UpdateSession::PressRightmostButton(unsigned long alert) const {
    gui::Geometry geometry;
    if (!gui::GetWindowGeometry(Display(), alert, &geometry))
        return false;
    // In an alert 300 wide the button ends at 289, and the click goes to 300 - 1 - 10 - 12 = 277.
    // The height is treated the same way.
    WindowDriver(Display(), alert)
        .ClickAt(geometry.width - 1 - kAlertMargin - kIntoButton,
                 geometry.height - 1 - kAlertMargin - kIntoButton);
    return true;
}

std::string UpdateSession::StatusLine() const {
    gui::Geometry geometry;
    if (!gui::GetWindowGeometry(Display(), fMain->Id(), &geometry))
        return "";
    // For a window of 400 by 300 the strip is 400x12+0+288. The result is raw colour bytes, three
    // for each pixel, so here 14400, and two captures can be compared as plain strings.
    const std::string strip = std::to_string(geometry.width) + "x" + std::to_string(kStatusRows) +
                              "+0+" + std::to_string(geometry.height - kStatusRows);
    return gui::Run({"import", "-window", std::to_string(fMain->Id()), "-crop", strip, "-depth",
                     "8", "rgb:-"},
                    Display())
        .output;
}

bool UpdateSession::WaitForStatusLine(const std::string& pixels, bool same) const {
    // With same set it waits for the strip to equal pixels, otherwise for it to differ from them.
    return WaitUntil(kStatusTimeoutMs, [&] { return (StatusLine() == pixels) == same; });
}

int UpdateSession::Close() {
    // Only an expectation, so the exit is still waited for when the close request fails.
    EXPECT_TRUE(gui::CloseWindow(Display(), fMain->Id()));
    return fProgram.WaitForExit(kExitTimeoutMs);
}

std::string UpdateSession::Output() const {
    return ReadFileText(fHome.Path() + "/program.out");
}

void UpdateSession::SaveScreenshot(const std::string& name) const {
    EXPECT_TRUE(gui::Screenshot(Display(), kArtifacts + "/" + name)) << "no screenshot " << name;
}

std::string UpdateSession::Display() const {
    return SharedXvfb().Display();
}
