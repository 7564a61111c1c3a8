// BLooper: a thread with a FIFO message queue. Messages are handled one at a time, in the
// order posted, with the looper locked; the lock is free between messages. The lock is
// recursive for its holder and fails once the looper quits or is being destroyed; a thread
// killed while it waits for the lock never gets it.
#pragma once

#include <memory>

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

    // Starts the looper's own thread, named after the looper, and returns its id (an error
    // when it already runs). Messages are handled once whoever holds the lock releases it.
    virtual thread_id Run();
    // Ends the loop and deletes the looper. Called by the looper's own thread, the loop ends
    // when the current message has been handled and the looper is deleted then; called by
    // another thread (which should hold the lock) it waits until the looper's thread has
    // ended and deletes the looper before it returns. From the call on, Lock (except by the
    // holder) and PostMessage fail.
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

    bool Lock();
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

    thread_id Thread() const;

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;

    // Common filters apply to every message of this looper, before the target's own.
    void AddCommonFilter(BMessageFilter* filter);
    bool RemoveCommonFilter(BMessageFilter* filter);

protected:
    // Runs the loop in the calling thread until Quit (used by BApplication::Run). A looper
    // run this way belongs to the caller: Quit ends the loop but never deletes it.
    void RunInCallingThread();
    // Ends the loop without deleting the looper: from the looper's own thread after the
    // current message, from another thread waiting until the loop (and the looper's own
    // thread) has ended. True when called by the looper's own thread.
    bool EndLoop();
    // Called with the lock held each time a message has been handled and the queue is empty
    // (a window draws there). Work done by other threads under the lock does not call it.
    virtual void QueueEmptied();

private:
    static int32 LoopEntry(void* looper);
    void Loop();
    bool WaitForMessage();
    bool DispatchNextMessage();
    BHandler* FilteredTarget(BMessage* message, BHandler* target);

    std::shared_ptr<BPrivate::LooperState> fState;
};
