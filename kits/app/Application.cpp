#include "Application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "LooperList.h"
#include "LooperState.h"
#include "Message.h"
#include "QuitSignals.h"
#include "SingleLaunch.h"
#include "StartReadAhead.h"

BApplication* be_app = nullptr;

namespace {

// The platform gives the application object the arguments of its start; here they are read
// from the process, as main was given them (the program first). Plain reads, not a file
// stream: a stream builds the C++ locale with all its facets, which nothing else here uses
// and which would stay in memory for the program's life.
std::string CommandLineText() {
    std::string text;
    const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(chunk, size_t(got));
    }
    close(fd);
    return text;
}

std::vector<std::string> ProcessArguments() {
    const std::string text = CommandLineText();
    std::vector<std::string> arguments;
    for (size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
         start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    return arguments;
}

} // namespace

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
    // Windows that went in their own threads: the rest of their destruction runs there.
    std::vector<thread_id> endingThreads;
    std::unique_ptr<BPrivate::SingleLaunch> singleLaunch;

    std::vector<BLooper*> Windows() const {
        std::lock_guard<std::mutex> guard(windowsMutex);
        return windows;
    }
    bool IsRegistered(BLooper* window) const {
        std::lock_guard<std::mutex> guard(windowsMutex);
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
    // Ends every window that runs a thread of its own: a window that can be locked is quit
    // from here (which waits for its thread); one that cannot is quitting in its own thread,
    // and that thread is waited for. A window never shown has no thread and stays its
    // owner's.
    void EndWindows() const {
        for (BLooper* window : Windows()) {
            std::shared_ptr<BPrivate::LooperState> state = BPrivate::LooperList::Find(window);
            if (state == nullptr)
                continue;
            thread_id thread;
            {
                BPrivate::WaitLocker locker(state->condition);
                if (state->runsInCallingThread || state->thread <= 0)
                    continue;
                thread = state->thread;
            }
            if (window->Lock())
                window->Quit();
            else
                wait_for_thread(thread, nullptr);
        }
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
    const std::vector<std::string> arguments = ProcessArguments();
    fData->singleLaunch = BPrivate::SingleLaunch::Start(signature, this, arguments);
    BPrivate::StartReadAhead();
    // Opening the display takes as long as a program's reading its files and building its
    // windows: started here, it runs beside them.
    if (BPrivate::StartDisplayServer != nullptr)
        BPrivate::StartDisplayServer();
    // Only now, as the display may hold single launch back until it is open.
    if (fData->singleLaunch != nullptr)
        fData->singleLaunch->Listen();
    // The arguments of the start reach ArgvReceived as soon as the loop runs.
    if (arguments.size() > 1) {
        BMessage argv(B_ARGV_RECEIVED);
        argv.AddInt32("argc", static_cast<int32>(arguments.size()));
        for (const std::string& argument : arguments)
            argv.AddString("argv", argument.c_str());
        PostMessage(&argv);
    }
    if (error != nullptr)
        *error = strncmp(fData->signature.String(), "application/", 12) == 0 ? B_OK : B_BAD_VALUE;
}

BApplication::~BApplication() {
    // Nothing a window uses as it goes may go first.
    fData->EndWindows();
    std::vector<thread_id> ending;
    {
        std::lock_guard<std::mutex> guard(fData->windowsMutex);
        ending.swap(fData->endingThreads);
    }
    for (thread_id thread : ending)
        wait_for_thread(thread, nullptr);
    if (be_app == this)
        be_app = nullptr;
    delete fData;
}

thread_id BApplication::Run() {
    {
        BPrivate::QuitSignals quitSignals(this);
        RunInCallingThread();
    }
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

void BApplication::DispatchMessage(BMessage* message, BHandler* target) {
    if (message == nullptr || message->what != B_ARGV_RECEIVED ||
        (target != nullptr && target != this)) {
        BLooper::DispatchMessage(message, target);
        return;
    }
    std::vector<BString> texts;
    const char* argument = nullptr;
    for (int32 index = 0; message->FindString("argv", index, &argument) == B_OK; index++)
        texts.emplace_back(argument);
    std::vector<char*> argv;
    for (BString& text : texts)
        argv.push_back(const_cast<char*>(text.String()));
    argv.push_back(nullptr);
    ArgvReceived(static_cast<int32>(texts.size()), argv.data());
}

void BApplication::ArgvReceived(int32, char**) {}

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
    const thread_id self = find_thread(nullptr);
    const bool ownThread = window->Thread() == self;
    std::lock_guard<std::mutex> guard(fData->windowsMutex);
    std::erase(fData->windows, window);
    if (ownThread)
        fData->endingThreads.push_back(self);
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
