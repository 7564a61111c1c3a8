/*
 * Consumes each message of one code that reaches a looper and keeps a copy in a recording that the
 * filter and the test share. Attach makes both; Filter and Recorded take the recording's lock, as
 * the window's thread may append while the test reads.
 */
#include "MessageRecorder.h"

#include "Looper.h"

MessageRecorder::MessageRecorder(uint32 what, std::shared_ptr<Recording> recording)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, what), fRecording(std::move(recording)) {}

std::shared_ptr<MessageRecorder::Recording> MessageRecorder::Attach(BLooper* window, uint32 what) {
    auto recording = std::make_shared<Recording>();
    window->AddCommonFilter(new MessageRecorder(what, recording));
    return recording;
}

filter_result MessageRecorder::Filter(BMessage* message, BHandler** /*target*/) {
    std::lock_guard<std::mutex> guard(fRecording->lock);
    fRecording->messages.push_back(*message);
    return B_SKIP_MESSAGE;
}

std::vector<BMessage> Recorded(MessageRecorder::Recording& recording) {
    std::lock_guard<std::mutex> guard(recording.lock);
    return recording.messages;
}
