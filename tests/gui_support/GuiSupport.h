// Helpers for GUI tests on a real X server. Tools that are missing fail the test with a
// message naming the Debian package that has them.
//
// Xvfb runs on a display that it picks itself (-displayfd), so tests never collide over a
// display number. A test that shows windows of its own process should keep its Xvfb until
// the process exits (a static Xvfb started before the first window is stopped after the
// display server has closed its connection); a test that runs the program as a child may
// stop Xvfb when it is done.
#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"

namespace gui {

// True when the tool is on the PATH; otherwise the test fails with the package's name.
bool RequireTool(const char* tool, const char* package);

class Xvfb {
public:
    Xvfb() = default;
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb() { Stop(); }

    // Starts "Xvfb :<free> -screen 0 1024x768x24"; false (and a test failure) when it fails.
    bool Start();
    void Stop() { fProcess.Stop(); }
    // ":<number>", for DISPLAY.
    const std::string& Display() const { return fDisplay; }

private:
    ChildProcess fProcess;
    std::string fDisplay;
};

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a command (no shell) with DISPLAY set to display; its exit status and standard output.
CommandResult Run(const std::vector<std::string>& command, const std::string& display);

// How long a window may take to appear. A program starting on a loaded two-core machine takes
// seconds where it takes milliseconds on an idle one; a wait ends as soon as the window is
// there, so only a failing test waits this long.
inline constexpr int kWindowDeadlineMs = 30000;

// The id of the first mapped window whose name matches title (xdotool search --onlyvisible
// --name), waiting up to timeoutMs; 0 when none appeared. A window is named before it is
// mapped, and until it is mapped it takes no input and shows nothing on the screen.
unsigned long WaitForWindow(const std::string& display, const std::string& title,
                            int timeoutMs = kWindowDeadlineMs);

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// xdotool getwindowgeometry.
bool GetWindowGeometry(const std::string& display, unsigned long window, Geometry* geometry);

// Sends WM_DELETE_WINDOW, as a window manager's close box does (xdotool windowclose would
// destroy the window and break its client's connection instead).
bool CloseWindow(const std::string& display, unsigned long window);

// Asks the window manager to maximise the window or to restore it.
bool SetMaximised(const std::string& display, unsigned long window, bool maximised);

// A screenshot of the whole screen (import -window root) into path; its folder is created.
bool Screenshot(const std::string& display, const std::string& path);

} // namespace gui
