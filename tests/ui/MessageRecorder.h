// MessageRecorder: a common filter for a window that keeps a copy of every message with one
// code and consumes it, so a test sees what the window's views posted without the window
// acting on it. The window does not own its filters: the test deletes the recorder once the
// window has gone. Header only, so that the tests of other layers that use ProgramTest.cpp
// need nothing more.
#pragma once

#include <mutex>
#include <vector>

#include "Message.h"
#include "MessageFilter.h"

class MessageRecorder : public BMessageFilter {
public:
    explicit MessageRecorder(uint32 what) : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, what) {}

    filter_result Filter(BMessage* message, BHandler** /*target*/) override {
        std::lock_guard<std::mutex> guard(fLock);
        fMessages.push_back(*message);
        return B_SKIP_MESSAGE;
    }

    // The messages recorded so far.
    std::vector<BMessage> Messages() {
        std::lock_guard<std::mutex> guard(fLock);
        return fMessages;
    }

private:
    std::mutex fLock;
    std::vector<BMessage> fMessages;
};
