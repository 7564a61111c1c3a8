// What a BLooper keeps besides its handler part: the lock, the queue and the loop's state.
// Shared with the loop thread and with threads waiting for the lock, so that it outlives the
// looper object for as long as they need it.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "LooperLock.h"
#include "Message.h"
#include "WaitCondition.h"

class BHandler;
class BMessageFilter;

namespace BPrivate {

struct QueuedMessage {
    std::unique_ptr<BMessage> message;
    BHandler* target;
};

struct LooperState {
    LooperLock lock;

    // Guards everything below except the fields marked as the lock holder's.
    WaitCondition condition;
    std::deque<QueuedMessage> queue;
    // The looper itself first, then the handlers added to it.
    std::vector<BHandler*> handlers;
    thread_id thread = -1;
    int32 priority = B_NORMAL_PRIORITY;
    bool runsInCallingThread = false;
    bool loopRunning = false;
    bool loopEnded = false;
    bool quitting = false;
    // Set when the looper's own spawned thread quits it: the loop deletes it on the way out.
    bool deleteWhenLoopEnds = false;

    // The lock holder's.
    std::vector<BMessageFilter*> commonFilters;
    BMessage* currentMessage = nullptr;
};

// Queues a copy of message for handler, one of the looper's; fails once the looper quits.
status_t Enqueue(LooperState& state, const BMessage& message, BHandler* handler);

} // namespace BPrivate
