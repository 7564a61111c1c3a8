/*
 * Sets up the surroundings in which the GUI tests run the program, then starts it and observes it
 * from outside. Prepare comes first: it fills the folders, display and dictionary port that the
 * other methods read. Tests then write settings if they want them, launch one or more processes
 * and look at windows or captured output. Most setup failures are recorded as test failures here,
 * while the returned value lets the test stop early.
 */
#include "ProgramSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

namespace {

const std::string kProgram = VERBARIUM_BINARY_DIR "/verbarium";
const std::string kArtifacts = VERBARIUM_BINARY_DIR "/artifacts";

// Changes the first occurrence only, and returns the text as it came when the placeholder is
// absent. With "a@PORT@b", "@PORT@" and "4000" the result is "a4000b".
std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

std::string ProgramSession::ProgramPath() {
    return kProgram;
}

bool ProgramSession::Prepare() {
    if (access(kProgram.c_str(), X_OK) != 0) {
        ADD_FAILURE() << kProgram << " is missing: build the target verbarium";
        return false;
    }
    if (!gui::RequireTool("xdotool", "xdotool") || !gui::RequireTool("import", "imagemagick") ||
        !fXvfb.Start())
        return false;
    const std::string error =
        fDict.Start(fHome.MakeFolder("dictd"), "words", TEST_FIXTURE_DIR "/words.txt");
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return false;
    }
    fConfig = fHome.MakeFolder(".config");
    fRuntime = fHome.MakeFolder("run");
    // An explicit chmod gives exactly this mode, whatever umask the folder was made under.
    chmod(fRuntime.c_str(), 0700);
    // Must come last: it needs the port of the started dictd and the path in fConfig.
    return WriteLibrary();
}

bool ProgramSession::WriteLibrary() const {
    const std::string library = ReadFileText(TEST_FIXTURE_DIR "/Verbarium.xml");
    const bool written = !library.empty() &&
                         WriteFileText(fConfig + "/Verbarium.xml",
                                       Replaced(library, "@PORT@", std::to_string(fDict.Port())));
    if (!written)
        ADD_FAILURE() << "cannot write the source library into " << fConfig;
    return written;
}

bool ProgramSession::StartWindowManager() {
    if (!gui::RequireTool("openbox", "openbox") || !gui::RequireTool("xprop", "x11-utils") ||
        !fWindowManager.Start("/usr/bin/openbox", {}, {"DISPLAY=" + Display()},
                              fHome.Path() + "/openbox.out"))
        return false;
    // A window manager announces itself on the root window once it manages the screen.
    for (int waited = 0; waited < gui::kWindowDeadlineMs; waited += 20) {
        // xprop prints "window id" only if the property is set, so its message for an absent one
        // keeps the loop going. The count covers the sleeps alone; time spent in xprop comes on
        // top.
        if (gui::Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, Display())
                .output.find("window id") != std::string::npos)
            return true;
        usleep(20000);
    }
    ADD_FAILURE() << "openbox did not start within " << gui::kWindowDeadlineMs << " ms";
    return false;
}

// Empty text counts as failure. Unlike WriteLibrary, this adds no test failure itself, so callers
// must check the result.
bool ProgramSession::WriteDefaultSettings() const {
    const std::string settings = ReadFileText(VERBARIUM_SOURCE_DIR "/data/Verbarium");
    return !settings.empty() && WriteFileText(SettingsPath(), settings);
}

bool ProgramSession::Launch(ChildProcess* process, const std::string& name,
                            const std::vector<std::string>& arguments,
                            const std::vector<std::string>& changes) const {
    std::vector<std::string> environment = {"DISPLAY=" + Display(), "XDG_RUNTIME_DIR=" + fRuntime,
                                            "VERBARIUM_DISPLAY=sdl"};
    std::vector<std::string> unset;
    for (const std::string& change : changes) {
        // Without '=', find gives npos and substr keeps the whole string. Inside the loop this
        // name hides the parameter that names the output file.
        const std::string name = change.substr(0, change.find('='));
        // Drops the default before its replacement is added, so no variable is set twice.
        // Comparing from the start and including '=' keeps names apart: "DISPLAY" removes
        // "DISPLAY=:5" but leaves "VERBARIUM_DISPLAY=sdl".
        std::erase_if(environment, [&](const std::string& set) {
            return set.compare(0, name.size() + 1, name + "=") == 0;
        });
        (change.find('=') == std::string::npos ? unset : environment).push_back(change);
    }
    const bool started =
        process->Start(kProgram, arguments, environment, fHome.Path() + "/" + name + ".out", unset);
    if (!started)
        ADD_FAILURE() << "cannot start " << kProgram;
    return started;
}

std::string ProgramSession::Output(const std::string& name) const {
    return ReadFileText(fHome.Path() + "/" + name + ".out");
}

unsigned long ProgramSession::WaitForWindow(const std::string& title) const {
    const unsigned long window = gui::WaitForWindow(Display(), title);
    if (window == 0)
        ADD_FAILURE() << "no window titled \"" << title << "\" mapped within "
                      << gui::kWindowDeadlineMs << " ms";
    return window;
}

std::vector<unsigned long> ProgramSession::WindowsNamed(const std::string& text) const {
    std::vector<unsigned long> windows;
    // xdotool takes the text as a regular expression and prints one decimal id per line; no match
    // yields an empty vector. stoul would throw on a line that doesn't start with a number.
    std::istringstream lines(gui::Run({"xdotool", "search", "--name", text}, Display()).output);
    for (std::string line; std::getline(lines, line);)
        windows.push_back(std::stoul(line));
    return windows;
}

void ProgramSession::SaveScreenshot(const std::string& name) const {
    EXPECT_TRUE(gui::Screenshot(Display(), kArtifacts + "/" + name)) << "no screenshot " << name;
}
