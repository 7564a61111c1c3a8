// BLooper: a thread with a FIFO message queue. Messages are handled one at a time, in the
// order posted, with the looper locked. The lock is recursive for its holder and fails once
// the looper is being destroyed; a thread killed while it waits for the lock never gets it.
#pragma once

#include "Handler.h"
#include "OS.h"

class BMessage;
class BMessageFilter;

namespace BPrivate {
struct LooperState;
}

class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY);
    ~BLooper() override;

    // Starts the looper's own thread and returns its id. The looper must not be locked by
    // another thread.
    virtual thread_id Run();
    // Ends the loop and deletes the looper. Called by the looper's own thread it does not
    // return; called by another thread (which must hold the lock) it waits for the loop to end.
    virtual void Quit();
    virtual bool QuitRequested();

    // Queues a copy of message (the caller keeps its own), or a bare code, for handler
    // (the looper itself when null). Fails once the looper is quitting.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message);
    status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
    status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

    // Delivers one message: the looper's common filters, then the target's filters, then the
    // target's MessageReceived (B_QUIT_REQUESTED to the looper itself: QuitRequested, then Quit).
    virtual void DispatchMessage(BMessage* message, BHandler* target);
    void MessageReceived(BMessage* message) override;

    // The message being handled; null outside dispatch.
    BMessage* CurrentMessage() const;
    // Takes the current message away from the looper; the caller deletes it.
    BMessage* DetachCurrentMessage();

    bool Lock();
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

    thread_id Thread() const;
    team_id Team() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;

    // Common filters apply to every message of this looper, before the target's own.
    void AddCommonFilter(BMessageFilter* filter);
    bool RemoveCommonFilter(BMessageFilter* filter);

protected:
    // Runs the loop in the calling thread until Quit (used by BApplication::Run).
    void RunInCallingThread();
    // A hook for subclasses that need work done between messages (a window's drawing).
    virtual void QueueEmptied();

private:
    BPrivate::LooperState* fState;
};
