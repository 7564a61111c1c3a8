// Helpers of the exchange tests: a lookup host with a DICT-like source, and a lookup run on a
// thread of its own that a test can kill as the window does.
#pragma once

#include <atomic>
#include <pthread.h>
#include <string>

#include "MemoryHost.h"
#include "lookup/RemoteLookup.h"

inline void SetDictSource(MemoryHost& host, int port, const char* database = "test") {
    host.fields[SourceField::NAME] = "Test";
    host.fields[SourceField::TYPE] = "remote";
    host.fields[SourceField::LOCATION] = "127.0.0.1";
    host.fields[SourceField::PORT] = std::to_string(port).c_str();
    host.fields[SourceField::HTTP] = "no";
    host.fields[SourceField::OPEN] =
        (std::string("DEFINE ") + database + " \"$word\"\r\nQUIT\r\n").c_str();
    host.fields[SourceField::CLOSE] = "NULL";
    host.fields[SourceField::LIST_START] = "150 ";
    host.fields[SourceField::LIST_END] = "\n250 ";
    host.fields[SourceField::ITEM_START] = "151 ";
    host.fields[SourceField::ITEM_END] = "\r\n.\r";
    host.fields[SourceField::NO_RESULTS] = "552 ";
}

// The lookup thread, started at construction. Killing it is what kill_thread does.
class LookupThread {
public:
    explicit LookupThread(MemoryHost& host) : fHost(host) {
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
        RemoteLookup(self->fHost).Run();
        self->fFinished = true;
        return nullptr;
    }

    MemoryHost& fHost;
    pthread_t fThread;
    std::atomic<bool> fFinished{false};
    bool fJoined = false;
};
