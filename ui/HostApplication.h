// HostApplication: the application as the windows see it, the owner of the two stores and of
// the main window. DApplication derives from it; the windows reach it through be_app without
// knowing the program that starts them.
#pragma once

#include <atomic>

#include "Application.h"

class DWindow;
class Settings;
class XMLPrefs;

class HostApplication : public BApplication {
public:
    using BApplication::BApplication;

    static HostApplication* Current() { return static_cast<HostApplication*>(be_app); }

    // The main window forgets itself here as it quits, so that nothing that may outlive it
    // while the application quits posts to a window that is gone. Other threads read the
    // pointer meanwhile, hence the atomic access.
    DWindow* MainWindow() { return std::atomic_ref<DWindow*>(mainWindow).load(); }
    void ForgetMainWindow() { std::atomic_ref<DWindow*>(mainWindow).store(nullptr); }

    DWindow* mainWindow = nullptr;
    Settings* settings = nullptr;
    XMLPrefs* prefs = nullptr;
};
