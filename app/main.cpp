#include <malloc.h>

#include <cstdio>

#include "Message.h"
#include "SingleLaunch.h"
#include "app/CommandLine.h"
#include "app/Constants.h"
#include "app/DApplication.h"
#include "app/ExitDeadline.h"
#include "settings/Settings.h"
#include "ui/DWindow.h"

// The program file's launch flags: starting it again brings the running one forward.
extern "C" const uint32 be_app_launch_flags = B_SINGLE_LAUNCH;

// glibc gives each thread that allocates a heap of its own, up to eight per core, and each heap
// keeps free space of its own. The program's few threads allocate little: two heaps hold the
// same in about 200 KB less.
constexpr int kAllocatorHeaps = 2;

// The settings are written by now; what is left of the exit gets this long.
constexpr bigtime_t kExitLimit = 150000;

int main(int argc, char** argv) {
    // What the command line asks that needs no window is answered before anything starts;
    // the rest reaches DApplication::ArgvReceived, here or in the instance that runs already.
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLine::kHelp:
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    case CommandLine::kVersion:
        std::printf("Verbarium %s\n", APP_VERSION);
        return 0;
    case CommandLine::kError:
        std::fprintf(stderr, "%s\n%s", line.text.c_str(), CommandLineUsage());
        return 2;
    default:
        break;
    }
    // Before any thread starts.
    mallopt(M_ARENA_MAX, kAllocatorHeaps);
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
    EndProcessWithin(kExitLimit, 0);
    return 0;
}
