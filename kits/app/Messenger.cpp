/*
 * Reaches a looper through a weak reference to its shared state, taken from the list of live
 * loopers, so sending or locking fails once that state is gone.
 */
#include "Messenger.h"

#include "Looper.h"
#include "LooperList.h"
#include "LooperState.h"
#include "Message.h"

BMessenger::BMessenger(const BLooper* looper, status_t* result)
    : fLooper(const_cast<BLooper*>(looper)), fState(BPrivate::LooperList::Find(looper)) {
    if (result != nullptr)
        *result = IsValid() ? B_OK : B_BAD_VALUE;
}

bool BMessenger::IsValid() const {
    // The state can outlive the looper while another thread holds it, so the list is asked too.
    return !fState.expired() && BPrivate::LooperList::Find(fLooper) != nullptr;
}

status_t BMessenger::SendMessage(uint32 command) const {
    BMessage message(command);
    return SendMessage(&message);
}

status_t BMessenger::SendMessage(BMessage* message) const {
    std::shared_ptr<BPrivate::LooperState> state = fState.lock();
    if (state == nullptr || message == nullptr)
        return B_BAD_VALUE;
    return BPrivate::Enqueue(*state, *message, fLooper);
}

// On true the calling thread holds the lock and has to release it.
bool BMessenger::LockTarget() const {
    std::shared_ptr<BPrivate::LooperState> state = fState.lock();
    return state != nullptr && state->lock.Acquire(B_INFINITE_TIMEOUT) == B_OK;
}
