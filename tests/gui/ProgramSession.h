// ProgramSession: what a GUI test of the program stands on. A fresh Xvfb, a temporary home
// (HOME, XDG_CONFIG_HOME, and an owner-only XDG_RUNTIME_DIR for the single-launch socket), a
// dictd on 127.0.0.1 serving the fixture's words, and a source library whose only source is
// that dictd. Runs of the program write their output to <home>/<name>.out.
#pragma once

#include <string>

#include "ChildProcess.h"
#include "DictServer.h"
#include "GuiSupport.h"
#include "TestHome.h"

class ProgramSession {
public:
    // False, with a test failure saying why, when Xvfb, dictd or the files cannot be had.
    bool Prepare();
    // Runs openbox on the session's display, as a user's desktop would.
    bool StartWindowManager();
    // The settings file that the program ships with (data/Verbarium).
    bool WriteDefaultSettings() const;
    // Starts build/verbarium with the arguments on the session's display and home; changes
    // to its environment are "NAME=value", or "NAME" to remove the variable.
    bool Launch(ChildProcess* process, const std::string& name,
                const std::vector<std::string>& arguments = {},
                const std::vector<std::string>& changes = {}) const;
    // What a run wrote to its standard output and error.
    std::string Output(const std::string& name) const;
    // The first window titled title, waiting a few seconds; 0 (and a failure) when none shows.
    unsigned long WaitForWindow(const std::string& title) const;
    // Ids of the windows whose titles contain text.
    std::vector<unsigned long> WindowsNamed(const std::string& text) const;
    // The whole screen into build/artifacts/name.
    void SaveScreenshot(const std::string& name) const;

    const std::string& Display() const { return fXvfb.Display(); }
    // build/verbarium.
    static std::string ProgramPath();
    std::string SettingsPath() const { return fConfig + "/Verbarium"; }
    const std::string& RuntimeFolder() const { return fRuntime; }

private:
    bool WriteLibrary() const;

    TestHome fHome;
    gui::Xvfb fXvfb;
    ChildProcess fWindowManager;
    DictServer fDict;
    std::string fConfig;
    std::string fRuntime;
};
