/*
 * Opens the stores and the window in a fixed order, hands messages and lookups on to the window,
 * and frees the stores at the end. The constructor goes from settings to library to window; a
 * store that fails makes it return early, after SetQuit has shown an alert and posted the quit
 * request. The object then lives on without a window, which is why the code that uses the window
 * tests for null first.
 */
#include "app/DApplication.h"
#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "Message.h"

#include <cstdio>

#include "Alert.h"
#include "DesktopSelection.h"
#include "app/CommandLine.h"
#include "app/Constants.h"
#include "app/DefaultIcon.h"
#include "library/XMLPrefs.h"
#include "settings/Settings.h"
#include "ui/DWindow.h"

DApplication::DApplication() : HostApplication(APP_SIGNATURE) {
    const std::vector<uint8> icon = DefaultIconRGBA();
    // Set before the stores are opened, so that an alert from SetQuit comes after it too.
    set_application_icon(icon.data(), kDefaultIconSize, kDefaultIconSize);
    settings = new Settings(SETTINGS_PATH);
    if (settings->GetOkay() != 0) {
        SetQuit("There was a problem opening the preference file");
        return;
    }
    prefs = new XMLPrefs(LIBRARY_PATH);
    if (prefs->GetOkay() != 0) {
        SetQuit("Error initiliasing XML Library file");
        return;
    }
    const int32 sourceCount = prefs->GetNumberOfSources();
    if (sourceCount <= 0) {
        SetQuit("Empty XML Library file");
        return;
    }
    const int32 database = settings->GetDatabase();
    // A stored index may no longer fit the library: with three sources 0 to 2 are valid, and a
    // stored 3 becomes 0. The check above makes sure that source 0 exists.
    if (database < 0 || database >= sourceCount)
        settings->SetDatabase(0);
    mainWindow = new DWindow(settings->GetRect());
}

DApplication::~DApplication() {
    std::printf("~DApp:\t\tEntering\n");
    if (settings != nullptr) {
        delete settings;
        std::printf("~DApp:\t\tDeleted settings\n");
    }
    // After a settings failure the library was not created.
    if (prefs != nullptr) {
        delete prefs;
        std::printf("~DApp:\t\tDeleted prefs\n");
    }
    std::printf("~DApp:\t\tExiting\n");
}

void DApplication::SetQuit(const char* text) {
    // Go() without an invoker waits for the button, and the alert then deletes itself, so nothing
    // deletes it here.
    BAlert* alert = new BAlert("Problem", text, "Damn!", nullptr, nullptr, B_WIDTH_AS_USUAL,
                               B_OFFSET_SPACING, B_STOP_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    alert->Go();
    // Posted rather than acted on: the constructor is still running, and the request is handled
    // once main calls Run().
    PostMessage(B_QUIT_REQUESTED);
    std::printf("SetQuit:\tMessage Posted\n");
}

void DApplication::MessageReceived(BMessage* message) {
    if (message->what == Reload_XML) {
        std::printf("DApplication:\tGot Reload_XML, passing to DWindow\n");
        if (DWindow* window = MainWindow()) {
            BMessage reload(Reload_XML);
            window->PostMessage(&reload);
        }
        return;
    }
    BApplication::MessageReceived(message);
}

void DApplication::ArgvReceived(int32 argc, char** argv) {
    DWindow* window = MainWindow();
    const CommandLine line = ParseCommandLine(argc, argv);
    // main has already answered help, version and errors for its own arguments; a plain start has
    // nothing to look up.
    if (window == nullptr ||
        (line.action != CommandLine::kLookUpWord && line.action != CommandLine::kLookUpSelection))
        return;
    BMessage lookUp(LOOK_UP_WORD);
    // The selection is read here, so the window gets plain text in "term" in both cases.
    lookUp.AddString("term", line.action == CommandLine::kLookUpWord
                                 ? BString(line.text.c_str())
                                 : BPrivate::DesktopSelectionText());
    window->PostMessage(&lookUp);
}

bool DApplication::QuitRequested() {
    std::printf("QuitReq'd:\tEntered\n");
    BApplication::QuitRequested();
    std::printf("QuitReq'd:\tAbout to exit\n");
    return true;
}
