// BMessenger: the address of a looper that may go away. It keeps the looper's queue, not the
// object, so that sending to a looper that has been deleted fails instead of touching it.
#pragma once

#include <memory>

#include "SupportDefs.h"

class BLooper;
class BMessage;

namespace BPrivate {
struct LooperState;
}

class BMessenger {
public:
    BMessenger() = default;
    // Addresses looper, which must be alive here; result (when given) says whether it was.
    explicit BMessenger(const BLooper* looper, status_t* result = nullptr);

    bool IsValid() const;
    // Queues a copy of message, or a bare code, for the looper. Fails once it is gone or
    // quitting.
    status_t SendMessage(uint32 command) const;
    status_t SendMessage(BMessage* message) const;
    // Locks the looper, failing once it is gone or going; while locked it cannot go, and
    // Target() may be unlocked and used.
    bool LockTarget() const;
    BLooper* Target() const { return fLooper; }

private:
    BLooper* fLooper = nullptr;
    std::weak_ptr<BPrivate::LooperState> fState;
};
