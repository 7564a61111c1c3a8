// DApplication: creates and owns the settings store and the source library, checks them, and
// opens the main window; when a store cannot be used it shows an alert and ends the program.
#pragma once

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

    DWindow* mainWindow = nullptr;
    Settings* settings = nullptr;
    XMLPrefs* prefs = nullptr;
};
