// WindowTable: the windows a display server knows and the one place that posts events to
// them. It keeps what routing needs: each window's looper and frame, the window that grabs
// the mouse, and the pointer (global, as the mouse is).
#pragma once

#include <map>
#include <mutex>

#include "Message.h"
#include "Rect.h"

class BLooper;

namespace BPrivate {

class WindowTable {
public:
    uint32 Add(BLooper* target, BRect frame);
    void Remove(uint32 token);
    bool Contains(uint32 token) const;
    void SetFrame(uint32 token, BRect frame);
    BRect Frame(uint32 token) const;
    // Gives the grab to the window, or takes it back from it when it has it; the window that
    // has the grab afterwards, 0 when none.
    uint32 SetGrab(uint32 token, bool grab);
    // The window that has the grab, 0 when none.
    uint32 Grabber() const;

    // Posts a window event (resized, moved, activated, quit requested) to the window.
    void Post(uint32 token, BMessage message);
    // Posts an input event of the window, or, while another window grabs the mouse, to that
    // window with "where" converted to its coordinates. Mouse events update the pointer.
    void PostInput(uint32 token, BMessage message);
    // The pointer in the window's coordinates, and the buttons held.
    void GetMouse(uint32 token, BPoint* where, uint32* buttons) const;

private:
    struct Entry {
        BLooper* target;
        BRect frame;
    };

    mutable std::mutex fLock;
    std::map<uint32, Entry> fWindows;
    uint32 fNextToken = 1;
    uint32 fGrab = 0;
    BPoint fPointer{-1, -1};
    uint32 fButtons = 0;
};

} // namespace BPrivate
