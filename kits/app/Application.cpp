#include "Application.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "AppDefs.h"
#include "Message.h"
#include "SingleLaunch.h"

BApplication* be_app = nullptr;

namespace BPrivate {
// Starts the display server, a kit above this one. Defined there, and so present in every
// program that has windows; a program without them has none to start.
void StartDisplayServer() __attribute__((weak));
} // namespace BPrivate

struct BApplication::Data {
    BString signature;
    thread_id creator = -1;
    mutable std::mutex windowsMutex;
    std::vector<BLooper*> windows;
    std::unique_ptr<BPrivate::SingleLaunch> singleLaunch;

    std::vector<BLooper*> Windows() const {
        std::lock_guard<std::mutex> guard(windowsMutex);
        return windows;
    }
    bool IsRegistered(BLooper* window) const {
        std::lock_guard<std::mutex> guard(windowsMutex);
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

BApplication::BApplication(const char* signature) : BApplication(signature, nullptr) {}

BApplication::BApplication(const char* signature, status_t* error)
    : BLooper(signature), fData(new Data) {
    fData->signature = signature;
    fData->creator = find_thread(nullptr);
    be_app = this;
    // A send on a connection that the peer has closed must fail, not end the program.
    signal(SIGPIPE, SIG_IGN);
    // A second start of a single-launch program hands over to the running one and ends here.
    fData->singleLaunch = BPrivate::SingleLaunch::Start(signature, this);
    // Opening the display takes as long as a program's reading its files and building its
    // windows: started here, it runs beside them.
    if (BPrivate::StartDisplayServer != nullptr)
        BPrivate::StartDisplayServer();
    if (error != nullptr)
        *error = strncmp(fData->signature.String(), "application/", 12) == 0 ? B_OK : B_BAD_VALUE;
}

BApplication::~BApplication() {
    if (be_app == this)
        be_app = nullptr;
    delete fData;
}

thread_id BApplication::Run() {
    RunInCallingThread();
    // A start from now on finds no instance to hand over to and runs on its own.
    fData->singleLaunch.reset();
    return find_thread(nullptr);
}

void BApplication::Quit() {
    EndLoop();
}

bool BApplication::QuitRequested() {
    bool allAgreed = true;
    for (BLooper* window : fData->Windows()) {
        // A window may have gone since the list was copied; Lock fails for one that quits.
        if (!fData->IsRegistered(window) || !window->Lock())
            continue;
        if (window->QuitRequested()) {
            window->Quit();
        } else {
            window->Unlock();
            allAgreed = false;
        }
    }
    return allAgreed;
}

void BApplication::MessageReceived(BMessage* message) {
    if (message->what == BPrivate::B_PRIVATE_ACTIVATE_APP) {
        for (BLooper* window : fData->Windows()) {
            if (fData->IsRegistered(window))
                window->PostMessage(BPrivate::B_PRIVATE_ACTIVATE_WINDOW);
        }
        return;
    }
    BLooper::MessageReceived(message);
}

status_t BApplication::GetAppInfo(app_info* info) const {
    if (info == nullptr)
        return B_BAD_VALUE;
    const thread_id loopThread = Thread();
    info->thread = loopThread >= 0 ? loopThread : fData->creator;
    info->team = getpid();
    info->flags = 0;
    const size_t signatureLength =
        std::min(static_cast<size_t>(fData->signature.Length()), sizeof(info->signature) - 1);
    memcpy(info->signature, fData->signature.String(), signatureLength);
    info->signature[signatureLength] = '\0';
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    if (length < 0)
        return B_ENTRY_NOT_FOUND;
    executable[length] = '\0';
    info->ref = entry_ref(executable);
    return B_OK;
}

const char* BApplication::Signature() const {
    return fData->signature.String();
}

void BApplication::RegisterWindow(BLooper* window) {
    std::lock_guard<std::mutex> guard(fData->windowsMutex);
    if (std::find(fData->windows.begin(), fData->windows.end(), window) == fData->windows.end())
        fData->windows.push_back(window);
}

void BApplication::UnregisterWindow(BLooper* window) {
    std::lock_guard<std::mutex> guard(fData->windowsMutex);
    std::erase(fData->windows, window);
}

BLooper* BApplication::FindWindow(const std::function<bool(BLooper*)>& matches) const {
    std::lock_guard<std::mutex> guard(fData->windowsMutex);
    for (BLooper* window : fData->windows) {
        if (matches(window))
            return window;
    }
    return nullptr;
}

int32 BApplication::CountWindows() const {
    std::lock_guard<std::mutex> guard(fData->windowsMutex);
    return static_cast<int32>(fData->windows.size());
}
