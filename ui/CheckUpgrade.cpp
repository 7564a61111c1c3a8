// The update check's thread: the window's side of a check (status line, Lookup button, the
// stored library version); the exchange, the questions and the installation are DoUpgrade's.
#include <cstdio>

#include "Button.h"
#include "OS.h"
#include "app/Constants.h"
#include "settings/Settings.h"
#include "ui/DView.h"
#include "ui/DWindow.h"
#include "update/DoUpgrade.h"
#include "update/UpdateConfig.h"

namespace {

// The button change and the unlock belong to a lock that was had; a window being destroyed
// refuses it, and then only the window is left alone.
void ShowCheckState(DWindow* window, const char* status, bool lookupEnabled) {
    if (window->SetStatus(status, true, false) != B_OK)
        return;
    window->mainView->lookupButton->SetEnabled(lookupEnabled);
    window->Unlock();
}

} // namespace

int32 DWindow::CheckUpgrade(void* data) {
    DWindow* window = static_cast<DWindow*>(data);
    Settings* settings = window->settings;
    printf("CheckUpgrade:\tEntered\n");
    ShowCheckState(window, "Checking for update", false);

    const BString libraryVersion(settings->GetXMLVersion());
    if (window->updateMode == 0) {
        printf("CheckUpgrade:\tChecking App\n");
        DoUpgrade(APP_VERSION_CODE, ProgramUpdateUrl().String(), UpdateKind::kProgram);
    } else {
        printf("CheckUpgrade:\tChecking XML\n");
        DoUpgrade(libraryVersion.String(), LibraryUpdateUrl().String(), UpdateKind::kLibrary);
    }
    snooze(10000);

    ShowCheckState(window, "Checking for update...Done", true);
    window->SetStatus(STATUS_WAITING, true, true);

    // An installer may have written a new library version into the settings file; taking it
    // over keeps the store from writing the old one back at exit.
    const char* reloaded = settings->ForceReload(SettingsKey::XML_VERSION);
    if (reloaded != nullptr) {
        printf("CheckUpgrade:\tNew XML Version: %s\n", reloaded);
        settings->SetXMLVersion(reloaded);
    } else {
        printf("New XML is Null?\n");
    }
    printf("CheckUpgrade:\tReturning\n");
    return 0;
}
