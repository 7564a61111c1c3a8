// DApplication: creates and owns the settings store and the source library, checks them, and
// opens the main window; when a store cannot be used it shows an alert and ends the program.
#pragma once

#include <atomic>

#include "Application.h"

class DWindow;
class Settings;
class XMLPrefs;

class DApplication : public BApplication {
public:
    DApplication();
    ~DApplication() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    virtual void SetQuit(const char* text);

    // The main window forgets itself here as it quits, so that the proxy window, which may
    // outlive it while the application quits, never posts to a window that is gone. Other
    // threads read the pointer meanwhile, hence the atomic access.
    DWindow* MainWindow() { return std::atomic_ref<DWindow*>(mainWindow).load(); }
    void ForgetMainWindow() { std::atomic_ref<DWindow*>(mainWindow).store(nullptr); }

    DWindow* mainWindow = nullptr;
    Settings* settings = nullptr;
    XMLPrefs* prefs = nullptr;
};
