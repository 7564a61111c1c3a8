/*
 * Keeps windows in a map keyed by token and delivers their events. Each method holds fLock for its
 * whole body, so frames, grab and pointer change as one; std::mutex is not recursive, so no method
 * here may call another. PostInput records the pointer that GetMouse later converts to a window's
 * coordinates.
 */
#include "WindowTable.h"

#include "Looper.h"

namespace BPrivate {

uint32 WindowTable::Add(BLooper* target, BRect frame) {
    std::lock_guard lock(fLock);
    uint32 token = fNextToken++;
    // The table only borrows target: Post and PostInput dereference it under fLock, so the looper
    // must live until Remove has returned.
    fWindows[token] = Entry{target, frame};
    return token;
}

void WindowTable::Remove(uint32 token) {
    std::lock_guard lock(fLock);
    fWindows.erase(token);
    // Keeps fGrab either 0 or a key of fWindows; PostInput uses its lookup of fGrab without
    // checking for end().
    if (fGrab == token)
        fGrab = 0;
}

bool WindowTable::Contains(uint32 token) const {
    std::lock_guard lock(fLock);
    return fWindows.count(token) != 0;
}

void WindowTable::SetFrame(uint32 token, BRect frame) {
    std::lock_guard lock(fLock);
    auto found = fWindows.find(token);
    if (found != fWindows.end())
        found->second.frame = frame;
}

BRect WindowTable::Frame(uint32 token) const {
    std::lock_guard lock(fLock);
    auto found = fWindows.find(token);
    return found != fWindows.end() ? found->second.frame : BRect();
}

uint32 WindowTable::SetGrab(uint32 token, bool grab) {
    std::lock_guard lock(fLock);
    // A new grab replaces the current one; an unknown token, or a release by a window without the
    // grab, changes nothing.
    if (grab && fWindows.count(token) != 0)
        fGrab = token;
    else if (!grab && fGrab == token)
        fGrab = 0;
    return fGrab;
}

uint32 WindowTable::Grabber() const {
    std::lock_guard lock(fLock);
    return fGrab;
}

void WindowTable::Post(uint32 token, BMessage message) {
    std::lock_guard lock(fLock);
    auto found = fWindows.find(token);
    if (found != fWindows.end())
        found->second.target->PostMessage(&message);
}

void WindowTable::PostInput(uint32 token, BMessage message) {
    std::lock_guard lock(fLock);
    auto source = fWindows.find(token);
    if (source == fWindows.end())
        return;
    auto target = source;
    if (fGrab != 0 && fGrab != token)
        target = fWindows.find(fGrab);

    BPoint where;
    if (message.FindPoint("where", &where) == B_OK) {
        // With the source at (100, 50) and the grabber at (300, 50), "where" (10, 20) is (110, 70)
        // on the screen and (-190, 20) for the grabber.
        BPoint screen = where + source->second.frame.LeftTop();
        fPointer = screen;
        fButtons = static_cast<uint32>(message.GetInt32("buttons", 0));
        message.ReplacePoint("where", screen - target->second.frame.LeftTop());
    }
    target->second.target->PostMessage(&message);
}

void WindowTable::GetMouse(uint32 token, BPoint* where, uint32* buttons) const {
    std::lock_guard lock(fLock);
    auto found = fWindows.find(token);
    BPoint origin = found != fWindows.end() ? found->second.frame.LeftTop() : BPoint();
    if (where != nullptr)
        *where = fPointer - origin;
    if (buttons != nullptr)
        *buttons = fButtons;
}

} // namespace BPrivate
