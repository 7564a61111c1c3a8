// Kit-private: one opening of a menu, shared by the thread that opened it and the menu
// window that shows it. The window finishes the session when the menu closes and has left
// the window; the opener waits for that or is told by a message. Either side may go first.
#pragma once

#include "WaitCondition.h"

class BHandler;
class BLooper;
class BMenuItem;

namespace BPrivate {

enum : uint32 {
    // To the opener's handler when a session it did not cancel has finished: pointer
    // "session" (the MenuSession), pointer "item" (the chosen item, absent when dismissed),
    // int32 "switch" (index of another title of the bar that the pointer or an arrow key
    // moved to, absent when none), bool "keyboard" (true when a key closed the menu).
    kMenuClosed = '_MCL',
    // To the menu window: close the menu without choosing.
    kMenuDismiss = '_MDS',
};

class MenuSession {
public:
    // The notice of the end goes to handler in looper; none when handler is null.
    MenuSession(BLooper* looper = nullptr, BHandler* handler = nullptr);
    MenuSession(const MenuSession&) = delete;
    MenuSession& operator=(const MenuSession&) = delete;

    // Set once, before the window shows.
    void SetWindow(BLooper* window);

    // Menu window: the menu has left the window. The first call counts.
    void Finish(BMenuItem* chosen, int32 switchTo = -1, bool byKeyboard = false);

    // Opener: waits until the session has finished and gives the chosen item (null when
    // dismissed). A cancellation point.
    BMenuItem* Wait();
    // Opener: closes the menu unless it has closed, and waits until it has left the window;
    // no notice is sent then.
    void Cancel();

private:
    WaitCondition fCondition;
    BLooper* fNotifyLooper;
    BHandler* fNotifyHandler;
    BLooper* fWindow = nullptr;
    BMenuItem* fChosen = nullptr;
    bool fFinished = false;
    bool fCancelled = false;
};

} // namespace BPrivate
