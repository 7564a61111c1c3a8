// UpdateSession: what an update test of the real program stands on. The fixed update port,
// taken in turn with other runs; a temporary home with the settings file and the source
// library of the fixtures; nginx on 127.0.0.1 serving the update information that a test
// offers, signed with the build's test key; the test program on this executable's Xvfb; and
// the user's side: the program menu, the alerts' buttons, the status line and the close box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FixedPort.h"
#include "NginxServer.h"
#include "TestHome.h"
#include "WindowDriver.h"

// Where the program asks for each kind of update.
inline constexpr char kProgramUpdateInfo[] = "/Verbarium/update";
inline constexpr char kLibraryUpdateInfo[] = "/Verbarium/update.xml";

// Items of the program menu, counted from 0.
enum class ProgramMenuItem { kProgramUpdate = 1, kLibraryUpdate = 2 };

class UpdateSession {
public:
    UpdateSession() = default;
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // False, with a test failure saying why, when the port, Xvfb, nginx or the files cannot
    // be had.
    bool Prepare();

    // Serves update information at infoPath offering version, with file as the upgrade file
    // and script as the upgrade script, signed for exactly these.
    bool Offer(const std::string& infoPath, const std::string& version, const std::string& file,
               const std::string& script);
    // Changes one byte of the upgrade file that is served, after it was signed.
    bool TamperWithFile();
    // Upgrade files that passes left in the program's runtime folder holding what this
    // session served (or its tampered form).
    std::vector<std::string> DownloadedFiles() const;

    // Starts the test program and waits until its main window shows its idle state.
    bool Launch();
    // Opens the program menu with a click on its title and clicks item.
    bool Choose(ProgramMenuItem item);
    // The first window titled title (an anchored pattern), waiting a few seconds; 0 and a
    // failure when none shows.
    unsigned long WaitForWindow(const std::string& title) const;
    // Clicks the rightmost button of an alert, the one that Return would press.
    bool PressRightmostButton(unsigned long alert) const;

    // The main window's status line as it is on screen, in raw pixels.
    std::string StatusLine() const;
    // Waits until the status line shows the pixels (same) or anything else (!same).
    bool WaitForStatusLine(const std::string& pixels, bool same) const;

    // The main window, once launched.
    const WindowDriver& Main() const { return *fMain; }
    // Closes the main window with its close box; the program's exit status.
    int Close();
    // What the program wrote to its standard output and error.
    std::string Output() const;
    // The whole screen into build/artifacts/name.
    void SaveScreenshot(const std::string& name) const;

    const std::string& Home() const { return fHome.Path(); }
    // The program's XDG_RUNTIME_DIR.
    const std::string& Runtime() const { return fRuntime; }
    std::string SettingsPath() const { return fConfig + "/Verbarium"; }
    std::string LibraryPath() const { return fConfig + "/Verbarium.xml"; }

private:
    std::string Display() const;
    // Visible windows without a title: a menu that opens is one.
    std::vector<unsigned long> UnnamedWindows() const;

    // Declared first, released last: the port is this run's until everything has stopped.
    FixedPort fPort;
    TestHome fHome;
    NginxServer fNginx;
    ChildProcess fProgram;
    std::unique_ptr<WindowDriver> fMain;
    std::string fConfig;
    std::string fRuntime;
    std::string fServedFile;
    // Each text the upgrade file had while it was served.
    std::vector<std::string> fOfferedFiles;
};
