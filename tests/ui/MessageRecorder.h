// MessageRecorder: a common filter for a window that keeps a copy of every message with one
// code and consumes it, so a test sees what the window's views posted without the window
// acting on it. The window owns the filter; the recording outlives it.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "Message.h"
#include "MessageFilter.h"

class MessageRecorder : public BMessageFilter {
public:
    struct Recording {
        std::mutex lock;
        std::vector<BMessage> messages;
    };

    // Adds a recorder for messages with this code to the window (which must be locked).
    static std::shared_ptr<Recording> Attach(BLooper* window, uint32 what);

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    MessageRecorder(uint32 what, std::shared_ptr<Recording> recording);

    std::shared_ptr<Recording> fRecording;
};

// The messages recorded so far.
std::vector<BMessage> Recorded(MessageRecorder::Recording& recording);
