// Helpers of the exchange tests: a lookup run on the test's thread, or on a thread of its own
// that a test can kill as the window does.
#pragma once

#include <atomic>
#include <pthread.h>
#include <string>

#include "MemoryHost.h"
#include "StdoutCapture.h"
#include "lookup/SourceLookup.h"

// Runs a lookup on the calling thread; what it printed goes to printed when given.
inline int32 RunLookup(MemoryHost& host, std::string* printed = nullptr) {
    int32 result;
    const std::string text = PrintedBy([&] { result = SourceLookup(host).Run(); });
    if (printed != nullptr)
        *printed = text;
    return result;
}

// The lookup thread, started at construction, running run (a remote lookup unless told).
// Killing it is what kill_thread does.
class LookupThread {
public:
    explicit LookupThread(MemoryHost& host, int32 (SourceLookup::*run)() = &SourceLookup::Run)
        : fHost(host), fRun(run) {
        pthread_create(&fThread, nullptr, &LookupThread::Entry, this);
    }
    ~LookupThread() { Join(); }

    bool Finished() const { return fFinished; }
    void Kill() {
        pthread_cancel(fThread);
        Join();
    }
    void Join() {
        if (!fJoined)
            pthread_join(fThread, nullptr);
        fJoined = true;
    }

private:
    static void* Entry(void* data) {
        LookupThread* self = static_cast<LookupThread*>(data);
        (SourceLookup(self->fHost).*(self->fRun))();
        self->fFinished = true;
        return nullptr;
    }

    MemoryHost& fHost;
    int32 (SourceLookup::*fRun)();
    pthread_t fThread;
    std::atomic<bool> fFinished{false};
    bool fJoined = false;
};
