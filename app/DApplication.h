// DApplication: creates and owns the settings store and the source library, checks them, and
// opens the main window; when a store cannot be used it shows an alert and ends the program.
#pragma once

#include "ui/HostApplication.h"

class DApplication : public HostApplication {
public:
    DApplication();
    ~DApplication() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    // A word or "--selection" of this start or of a later one is looked up in the window.
    void ArgvReceived(int32 argc, char** argv) override;
    virtual void SetQuit(const char* text);
};
