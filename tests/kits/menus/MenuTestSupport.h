// Windows for menu tests on the headless display: one that keeps the messages it receives
// so that a test can wait for what a menu item posted, and helpers to find the window a menu
// opened in and to click its items.
#pragma once

#include <vector>

#include "HeadlessDisplay.h"
#include "Message.h"
#include "WaitCondition.h"
#include "Window.h"

class BMenu;

// Chooses the headless display; call before the first window of the test.
void UseHeadless();

class MessageWindow : public BWindow {
public:
    explicit MessageWindow(BRect frame = BRect(100, 100, 399, 299), const char* title = "Menus");

    void MessageReceived(BMessage* message) override;

    // Waits until a message with this code has arrived and takes the first one out of the
    // received ones, into *found.
    bool Take(uint32 what, BMessage* found = nullptr, bigtime_t timeout = 3000000);
    int32 CountReceived(uint32 what);

private:
    BPrivate::WaitCondition fCondition;
    std::vector<BMessage> fReceived;
};

// Shows the window and waits until it has drawn; returns its server token.
uint32 ShowAndWait(BWindow* window);
void Settle(BWindow* window);
void Close(BWindow* window);

// The window, other than `except`, that appears at the screen point within the timeout:
// the menu window a menu opened in. 0 when none came.
uint32 WaitForWindowAt(BPoint screenPoint, uint32 except, bigtime_t timeout = 3000000);
// Waits until the window has gone from the display.
bool WaitUntilGone(uint32 token, bigtime_t timeout = 3000000);
// An item's frame in its menu, read with the menu's window locked.
BRect ItemFrame(BMenu* menu, int32 index);
// The middle of item index of a menu open in its menu window, in that window's coordinates.
BPoint ItemPoint(BMenu* menu, int32 index);
