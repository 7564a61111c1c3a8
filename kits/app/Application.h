// BApplication: the application's looper, run in the calling thread by Run(). be_app points
// to the one application object.
#pragma once

#include <functional>

#include "Looper.h"
#include "Roster.h"

struct app_info {
    thread_id thread = -1;
    team_id team = -1;
    entry_ref ref;
    uint32 flags = 0;
    char signature[256] = {};
};

class BApplication : public BLooper {
public:
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    ~BApplication() override;

    // Runs the message loop in the calling thread; returns after the application has quit.
    thread_id Run() override;
    void Quit() override;
    // Asks every window to quit (QuitRequested, then Quit for those that agree); true when
    // all agreed.
    bool QuitRequested() override;
    void MessageReceived(BMessage* message) override;
    // B_ARGV_RECEIVED goes to ArgvReceived.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    // The arguments of this start, when it has any beyond the program, and of every later
    // start of a single-launch program (argv[0] is the program; argv[argc] is null).
    virtual void ArgvReceived(int32 argc, char** argv);

    status_t GetAppInfo(app_info* info) const;
    const char* Signature() const;

    // The interface kit keeps the window list: every window registers while it exists, and
    // QuitRequested asks each of them (locked, QuitRequested, then Quit or Unlock).
    void RegisterWindow(BLooper* window);
    void UnregisterWindow(BLooper* window);
    int32 CountWindows() const;
    // Kit-private: the first window, in the order they were made, that matches; null when
    // none does. The windows stay registered, and so alive, while matches runs.
    BLooper* FindWindow(const std::function<bool(BLooper*)>& matches) const;

private:
    struct Data;
    Data* fData;
};

extern BApplication* be_app;
