#include <cstdio>

#include "Message.h"
#include "SingleLaunch.h"
#include "app/Constants.h"
#include "app/DApplication.h"
#include "settings/Settings.h"
#include "ui/DWindow.h"

// The program file's launch flags: starting it again brings the running one forward.
extern "C" const uint32 be_app_launch_flags = B_SINGLE_LAUNCH;

int main() {
    std::printf("Main:\t\tStarting.\n");
    std::printf("Main:\t\tCreating DApplication\n");
    DApplication* application = new DApplication();
    std::printf("Main:\t\tCalling Run()\n");
    if (application->mainWindow != nullptr && application->settings->GetCheckUpdate()) {
        BMessage update(CHECK_UPDATE);
        update.AddInt8("UPDATE", 0);
        application->mainWindow->PostMessage(&update);
        std::printf("Main:\t\tChecking for update on startup\n");
    }
    application->Run();
    std::printf("Main:\t\tFinished Run()\n");
    delete application;
    std::printf("Main:\t\tDeleted be_app.\n");
    return 0;
}
