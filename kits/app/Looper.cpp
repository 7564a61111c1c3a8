/*
 * Runs a message loop: a post puts a copy of the message in a queue, and the loop's thread takes
 * it out, passes it through the filters and hands it to its target. Two locks are at work: the
 * condition's guards the queue, handler list and loop flags for short moments, while the looper's
 * lock is held through a whole dispatch. Both live in a shared LooperState, so a thread holding a
 * reference can finish with it after the looper is deleted. Quitting sets a flag, wakes the loop
 * wherever it waits, and leaves deletion to whichever thread can do it last.
 */
#include "Looper.h"

#include <unistd.h>

#include <algorithm>

#include "AppDefs.h"
#include "LooperList.h"
#include "LooperState.h"
#include "Message.h"
#include "MessageFilter.h"

using BPrivate::LooperState;
using BPrivate::QueuedMessage;
using BPrivate::WaitLocker;
using BPrivate::LooperList::Find;

namespace {

bool Contains(const std::vector<BHandler*>& handlers, const BHandler* handler) {
    return std::find(handlers.begin(), handlers.end(), handler) != handlers.end();
}

bool FilterApplies(const BMessageFilter* filter, const BMessage* message) {
    if (!filter->FiltersAnyCommand() && filter->Command() != message->what)
        return false;
    // Every message here is posted within the team: none is dropped or comes from elsewhere.
    return filter->MessageDelivery() != B_DROPPED_DELIVERY &&
           filter->MessageSource() != B_REMOTE_SOURCE;
}

// Runs the filters that apply, in order, on a copy of the list, since a filter may add or
// remove filters. Null when one of them skipped the message or took its target away.
BHandler* RunFilters(std::vector<BMessageFilter*> filters, BMessage* message, BHandler* target) {
    // The target is passed on from filter to filter, so a later one sees the handler an earlier
    // one chose. The check is made just before each call and so uses the message as earlier
    // filters left it.
    for (BMessageFilter* filter : filters) {
        if (!FilterApplies(filter, message))
            continue;
        if (filter->Filter(message, &target) == B_SKIP_MESSAGE || target == nullptr)
            return nullptr;
    }
    return target;
}

bool IsQueueEmpty(LooperState& state) {
    WaitLocker locker(state.condition);
    return state.queue.empty();
}

} // namespace

// Copies the message before taking the lock; the caller keeps its own. The handler is only
// compared by address with the registered ones, so a pointer to one already removed is refused
// without being followed.
status_t BPrivate::Enqueue(LooperState& state, const BMessage& message, BHandler* handler) {
    auto copy = std::make_unique<BMessage>(message);
    WaitLocker locker(state.condition);
    if (state.quitting)
        return B_ERROR;
    if (!Contains(state.handlers, handler))
        return B_MISMATCHED_VALUES;
    state.queue.push_back({std::move(copy), handler});
    state.condition.Broadcast();
    return B_OK;
}

BLooper::BLooper(const char* name, int32 priority)
    : BHandler(name), fState(std::make_shared<LooperState>()) {
    fState->priority = priority;
    // The looper is its own first handler, which lets messages posted to itself pass the check in
    // Enqueue.
    fState->handlers.push_back(this);
    fLooper = this;
    BPrivate::LooperList::Add(this, fState);
}

BLooper::~BLooper() {
    // Goes first, so that from here on posts and locks, which look the looper up, fail.
    BPrivate::LooperList::Remove(this);
    // Declared outside the block so that the messages are destroyed after the condition's lock is
    // released.
    std::deque<QueuedMessage> unhandled;
    {
        WaitLocker locker(fState->condition);
        fState->quitting = true;
        unhandled.swap(fState->queue);
        // Without this, a handler destroyed later would call RemoveHandler on a looper that is
        // gone. The looper is in the list too, so its own link is cleared as well.
        for (BHandler* handler : fState->handlers)
            handler->fLooper = nullptr;
        fState->handlers.clear();
        fState->condition.Broadcast();
    }
    fState->lock.Close();
    for (BMessageFilter* filter : fState->commonFilters)
        filter->fOwner = nullptr;
}

thread_id BLooper::Run() {
    {
        WaitLocker locker(fState->condition);
        if (fState->loopRunning || fState->loopEnded || fState->quitting)
            return B_BAD_VALUE;
        // Set before the thread exists, so that a second Run at the same time is refused; a failed
        // spawn takes it back and Run can be tried again.
        fState->loopRunning = true;
    }
    const thread_id thread =
        spawn_thread(LoopEntry, Name()[0] != '\0' ? Name() : "looper", fState->priority, this);
    // Held until the thread is recorded and resumed: the new loop needs this lock in
    // WaitForMessage, so it handles no message before Thread() can name it.
    WaitLocker locker(fState->condition);
    if (thread < 0) {
        fState->loopRunning = false;
        return thread;
    }
    fState->thread = thread;
    resume_thread(thread);
    return thread;
}

void BLooper::RunInCallingThread() {
    const thread_id self = find_thread(nullptr);
    {
        WaitLocker locker(fState->condition);
        if (fState->loopRunning || fState->loopEnded)
            return;
        fState->loopRunning = true;
        // Tells Quit and EndLoop that the thread belongs to the caller: they neither delete the
        // looper nor wait for that thread to end.
        fState->runsInCallingThread = true;
        fState->thread = self;
    }
    Loop();
}

int32 BLooper::LoopEntry(void* looper) {
    static_cast<BLooper*>(looper)->Loop();
    return B_OK;
}

void BLooper::Loop() {
    // Held here because the looper may be deleted before the loop has finished with it.
    std::shared_ptr<LooperState> state = fState;
    // Waiting comes before locking, so an idle loop leaves the looper free for other threads to
    // lock.
    while (WaitForMessage() && state->lock.Acquire() == B_OK) {
        if (DispatchNextMessage() && IsQueueEmpty(*state))
            QueueEmptied();
        state->lock.Release();
    }
    bool deleteLooper;
    {
        WaitLocker locker(state->condition);
        state->loopEnded = true;
        // Read into a local together with setting loopEnded: once the lock is released, a thread
        // waiting in EndLoop may go on to delete the looper, so only a looper that quit in its own
        // thread is touched after this.
        deleteLooper = state->deleteWhenLoopEnds;
        state->condition.Broadcast();
    }
    if (deleteLooper)
        delete this;
}

// False once the loop is to end.
bool BLooper::WaitForMessage() {
    WaitLocker locker(fState->condition);
    fState->condition.WaitUntil([&] { return fState->quitting || !fState->queue.empty(); });
    // Quitting wins over a full queue: messages still waiting are not dispatched but destroyed
    // with the looper.
    return !fState->quitting;
}

// Handles the message at the head of the queue, with the lock held. False when the loop is
// to end.
bool BLooper::DispatchNextMessage() {
    QueuedMessage next;
    {
        WaitLocker locker(fState->condition);
        if (fState->quitting)
            return false;
        // The queue may have been emptied between the wait and the lock, as by RemoveHandler; the
        // loop then simply waits again.
        if (fState->queue.empty())
            return true;
        next = std::move(fState->queue.front());
        fState->queue.pop_front();
    }
    fState->currentMessage = next.message.get();
    // Called without the condition's lock, so a handler can post to this looper. It may also quit
    // it: in the loop's thread Quit only marks the looper for deletion, so fState is still valid
    // below.
    DispatchMessage(next.message.get(), next.target);
    if (fState->currentMessage == nullptr)
        next.message.release(); // detached: the handler owns it now
    fState->currentMessage = nullptr;
    WaitLocker locker(fState->condition);
    return !fState->quitting;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* target) {
    if (message == nullptr)
        return;
    target = FilteredTarget(message, target != nullptr ? target : this);
    if (target == nullptr)
        return;
    // Decided after filtering, so a filter can skip the quit request or send it to another
    // handler, which gets it as an ordinary message.
    if (message->what == B_QUIT_REQUESTED && target == this) {
        if (QuitRequested())
            Quit();
        return;
    }
    target->MessageReceived(message);
}

// The common filters, then the target's; when a filter hands the message to another
// handler, that handler's filters run too (each handler's once).
BHandler* BLooper::FilteredTarget(BMessage* message, BHandler* target) {
    target = RunFilters(fState->commonFilters, message, target);
    std::vector<BHandler*> filtered;
    // Ends when a target comes up again. If A's filter hands over to B and B's hands back to A,
    // the list holds A and B, so A is returned without its filters running twice.
    while (target != nullptr && !Contains(filtered, target)) {
        filtered.push_back(target);
        target = RunFilters(target->FilterList(), message, target);
    }
    return target;
}

void BLooper::MessageReceived(BMessage* message) {
    BHandler::MessageReceived(message);
}

bool BLooper::QuitRequested() {
    return true;
}

// When called in the running loop's thread, EndLoop returns true and Loop deletes the looper after
// its last step. Otherwise the loop is over or never ran, and the looper is deleted here, so the
// caller must not use it afterwards.
void BLooper::Quit() {
    if (!EndLoop()) {
        if (!fState->runsInCallingThread)
            delete this;
        return;
    }
    WaitLocker locker(fState->condition);
    fState->deleteWhenLoopEnds = !fState->runsInCallingThread;
}

// True when called in the thread of a loop that has not ended, where waiting for the end would
// block forever; false once no loop is running.
bool BLooper::EndLoop() {
    const thread_id self = find_thread(nullptr);
    std::shared_ptr<LooperState> state = fState;
    {
        WaitLocker locker(state->condition);
        state->quitting = true;
        state->condition.Broadcast();
    }
    // Wakes the loop if it waits for the lock that the caller holds.
    state->lock.Close();
    thread_id loopThread;
    {
        WaitLocker locker(state->condition);
        // Compared under the lock that guards both fields. The loop then ends by itself when the
        // current dispatch returns.
        if (state->thread == self && !state->loopEnded)
            return true;
        if (state->loopRunning)
            state->condition.WaitUntil([&] { return state->loopEnded; });
        // A calling thread lives on after its loop, so waiting for it to finish could hang.
        loopThread = state->runsInCallingThread ? -1 : state->thread;
    }
    // The looper's own thread is waited for to its very end, not only to the end of the loop.
    if (loopThread > 0)
        wait_for_thread(loopThread, nullptr);
    return false;
}

// Called by the loop with the looper locked, after a dispatch that left the queue empty and the
// looper not quitting.
void BLooper::QueueEmptied() {}

status_t BLooper::PostMessage(uint32 command) {
    BMessage message(command);
    // A local message is enough, as Enqueue stores a copy.
    return PostMessage(&message, this);
}

status_t BLooper::PostMessage(BMessage* message) {
    return PostMessage(message, this);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo) {
    BMessage message(command);
    return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*) {
    if (message == nullptr)
        return B_BAD_VALUE;
    std::shared_ptr<LooperState> state = Find(this);
    if (state == nullptr)
        return B_BAD_VALUE;
    return BPrivate::Enqueue(*state, *message, handler != nullptr ? handler : this);
}

BMessage* BLooper::CurrentMessage() const {
    // Set only during a dispatch; the message is freed afterwards unless it was detached.
    return fState->currentMessage;
}

bool BLooper::Lock() {
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout) {
    // Looked up, not taken from this, so that a deleted looper fails instead of being used.
    std::shared_ptr<LooperState> state = Find(this);
    if (state == nullptr)
        return B_BAD_VALUE;
    // Turns the timeout into a point in time: 200 at time 5000 gives 5200, and a negative one
    // counts as 0, giving 5000. The infinite value is passed unchanged, since adding the time to
    // it would overflow.
    const bigtime_t deadline = timeout == B_INFINITE_TIMEOUT
                                   ? B_INFINITE_TIMEOUT
                                   : system_time() + std::max<bigtime_t>(timeout, 0);
    return state->lock.Acquire(deadline);
}

void BLooper::Unlock() {
    fState->lock.Release();
}

bool BLooper::IsLocked() const {
    // True only if the calling thread is the holder, not when another thread has the lock.
    return fState->lock.Holder() == find_thread(nullptr);
}

thread_id BLooper::LockingThread() const {
    return fState->lock.Holder();
}

int32 BLooper::CountLocks() const {
    return fState->lock.HoldCount();
}

thread_id BLooper::Thread() const {
    WaitLocker locker(fState->condition);
    return fState->thread;
}

void BLooper::AddHandler(BHandler* handler) {
    // A handler belongs to one looper at a time; it must be removed from the old one before it is
    // added here.
    if (handler == nullptr || handler->fLooper != nullptr)
        return;
    WaitLocker locker(fState->condition);
    fState->handlers.push_back(handler);
    handler->fLooper = this;
}

bool BLooper::RemoveHandler(BHandler* handler) {
    if (handler == nullptr || handler == this || handler->fLooper != this)
        return false;
    // Both queues are declared before the locker and so destroyed after it: the dropped messages
    // are freed with the lock released.
    std::deque<QueuedMessage> kept;
    std::deque<QueuedMessage> dropped;
    WaitLocker locker(fState->condition);
    auto& handlers = fState->handlers;
    handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    handler->fLooper = nullptr;
    // Messages already queued for it would reach a handler that may be gone by then.
    for (QueuedMessage& queued : fState->queue)
        (queued.target == handler ? dropped : kept).push_back(std::move(queued));
    // The others keep their order: with a and c queued for this handler and b and d for another, b
    // and d remain.
    fState->queue.swap(kept);
    return true;
}

int32 BLooper::CountHandlers() const {
    WaitLocker locker(fState->condition);
    return static_cast<int32>(fState->handlers.size());
}

void BLooper::AddCommonFilter(BMessageFilter* filter) {
    // Common and handler filters share the one owner field, so a filter in either kind of list is
    // refused here.
    if (filter == nullptr || filter->fOwner != nullptr)
        return;
    filter->fOwner = this;
    fState->commonFilters.push_back(filter);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter) {
    auto& filters = fState->commonFilters;
    auto found = std::find(filters.begin(), filters.end(), filter);
    if (found == filters.end())
        return false;
    filters.erase(found);
    filter->fOwner = nullptr;
    return true;
}
