// A looper for the tests that records what it handles in a Record the test owns, since the
// looper deletes itself when it quits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "Looper.h"
#include "Message.h"

struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint32> codes;
    std::vector<int32> indices;
    int32 queueEmptied = 0;
    int32 quitRequests = 0;
    bool unlockedDispatch = false;
    bool wrongCurrentMessage = false;
    bool deleted = false;

    // Waits (at most five seconds) until done() holds, with the mutex held.
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return codes.size();
    }
};

class RecordingLooper : public BLooper {
public:
    explicit RecordingLooper(Record& record, const char* name = "recorder")
        : BLooper(name), fRecord(record) {}
    ~RecordingLooper() override {
        Note([&] { fRecord.deleted = true; });
    }

    // Called for each message after it is recorded.
    std::function<void(BMessage*)> onMessage;
    bool agreeToQuit = true;

    void MessageReceived(BMessage* message) override {
        Note([&] {
            fRecord.codes.push_back(message->what);
            fRecord.indices.push_back(message->GetInt32("index", -1));
            fRecord.unlockedDispatch |= !IsLocked();
            fRecord.wrongCurrentMessage |= CurrentMessage() != message;
        });
        if (onMessage)
            onMessage(message);
    }
    bool QuitRequested() override {
        Note([&] { fRecord.quitRequests++; });
        return agreeToQuit;
    }

protected:
    void QueueEmptied() override {
        Note([&] {
            fRecord.queueEmptied++;
            fRecord.unlockedDispatch |= !IsLocked();
        });
    }

private:
    // Notifies with the mutex held: the test may end, and its Record go, as soon as it sees
    // the change.
    void Note(const std::function<void()>& change) {
        std::lock_guard<std::mutex> lock(fRecord.mutex);
        change();
        fRecord.changed.notify_all();
    }

    Record& fRecord;
};
