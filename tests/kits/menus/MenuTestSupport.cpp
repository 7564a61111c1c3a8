/*
 * Lets a test act as the user of a menu and wait for each effect instead of sleeping for a guessed
 * time. MessageWindow stores a copy of what it receives, and its condition's lock guards that list
 * between the window's thread and the test's. The free functions poll the headless display until a
 * window has opened or gone, or wait for its drawing. Item positions are read with the menu's
 * window locked, if it has one.
 */
#include "MenuTestSupport.h"

#include <gtest/gtest.h>

#include "DisplayServer.h"
#include "Menu.h"
#include "MenuItem.h"
#include "OS.h"

using namespace BPrivate::Headless;
using BPrivate::WaitLocker;

void UseHeadless() {
    BPrivate::UseHeadlessDisplay();
}

MessageWindow::MessageWindow(BRect frame, const char* title)
    : BWindow(frame, title, B_TITLED_WINDOW, 0) {}

// The inner block gives up the lock before the base class handles the message, so a test woken in
// Take need not wait for that.
void MessageWindow::MessageReceived(BMessage* message) {
    {
        WaitLocker locker(fCondition);
        fReceived.push_back(*message);
        fCondition.Broadcast();
    }
    BWindow::MessageReceived(message);
}

// The deadline is set once, so messages with other codes that wake the wait do not lengthen it.
// The list is searched before the first wait, so a message that came earlier is found at once.
bool MessageWindow::Take(uint32 what, BMessage* found, bigtime_t timeout) {
    WaitLocker locker(fCondition);
    const bigtime_t deadline = system_time() + timeout;
    for (;;) {
        for (auto message = fReceived.begin(); message != fReceived.end(); ++message) {
            if (message->what == what) {
                if (found != nullptr)
                    *found = *message;
                fReceived.erase(message);
                return true;
            }
        }
        if (!fCondition.Wait(deadline))
            return false;
    }
}

// Does not wait, and leaves out what Take has removed. Zero means only that none has arrived yet,
// so let the windows settle first.
int32 MessageWindow::CountReceived(uint32 what) {
    WaitLocker locker(fCondition);
    int32 count = 0;
    for (const BMessage& message : fReceived)
        count += message.what == what ? 1 : 0;
    return count;
}

uint32 ShowAndWait(BWindow* window) {
    window->Show();
    const uint32 token = window->ServerToken();
    EXPECT_NE(token, 0u);
    Settle(window);
    return token;
}

void Settle(BWindow* window) {
    EXPECT_TRUE(WaitForUpdate(window->ServerToken()));
}

// Quit needs the window locked and destroys it, which is why no Unlock follows and the pointer
// must not be used again.
void Close(BWindow* window) {
    ASSERT_TRUE(window->Lock());
    window->Quit();
}

uint32 WaitForWindowAt(BPoint screenPoint, uint32 except, bigtime_t timeout) {
    const bigtime_t deadline = system_time() + timeout;
    do {
        const uint32 token = WindowAt(screenPoint);
        // The window must also hold the mouse grab: a menu that is visible but not yet grabbing
        // could miss a click sent right away.
        if (token != 0 && token != except && IsGrabbingMouse(token))
            return token;
        snooze(2000);
    } while (system_time() < deadline);
    return 0;
}

bool WaitUntilGone(uint32 token, bigtime_t timeout) {
    const bigtime_t deadline = system_time() + timeout;
    while (IsWindowVisible(token)) {
        if (system_time() >= deadline)
            return false;
        snooze(2000);
    }
    return true;
}

// With the window locked: a menu lays out its items when first asked, which may be while its
// window draws it.
BRect ItemFrame(BMenu* menu, int32 index) {
    BWindow* window = menu->Window();
    const bool locked = window != nullptr && window->Lock();
    const BRect frame = menu->ItemAt(index)->Frame();
    if (locked)
        window->Unlock();
    return frame;
}

BPoint ItemPoint(BMenu* menu, int32 index) {
    BWindow* window = menu->Window();
    const bool locked = window != nullptr && window->Lock();
    // Read here and not through ItemFrame, so that the frame and the scroll used in the conversion
    // belong to the same locked moment. A frame from 300 to 314 has its middle at 307; scrolled by
    // 200, that is 107 in a menu at its window's origin.
    const BRect frame = menu->ItemAt(index)->Frame();
    // A menu that scrolls shows its items shifted by its scroll.
    const BPoint point =
        menu->ConvertToWindow(BPoint(frame.left + 10, (frame.top + frame.bottom) / 2));
    if (locked)
        window->Unlock();
    return point;
}
