/*
 * Lays out a small dialog for the proxy's address and port and passes the user's choice to the
 * shared Settings object. The buttons post messages to this window, and MessageReceived, on the
 * window's own thread, updates the settings and the owner's menu item, then quits. Every way out
 * runs through Quit, which tells the owner before the window goes.
 */
#include "settings/DProxyWindow.h"
#include "Message.h"

#include <cstdlib>

#include "Button.h"
#include "MenuItem.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "settings/Settings.h"

namespace {

constexpr uint32 kTopLeft = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

} // namespace

DProxyWindow::DProxyWindow(BRect frame, const char* address, int32 port, Settings* settings,
                           BMenuItem* proxyItem, BLooper* owner)
    : BWindow(frame, "Proxy Settings", B_DOCUMENT_WINDOW, 0, B_CURRENT_WORKSPACE),
      settings(settings), proxyItem(proxyItem), owner(owner) {
    SetFlags(Flags() | B_NOT_RESIZABLE);
    // A dialog of the main window: the window manager keeps it above that window.
    if (auto* mainWindow = dynamic_cast<BWindow*>(owner)) {
        // The feel comes first, because a subset means something only to a window with a subset
        // feel. An owner that is not a window leaves the dialog an ordinary one.
        SetFeel(B_FLOATING_SUBSET_WINDOW_FEEL);
        AddToSubset(mainWindow);
    }
    BView* background = new BView(Bounds(), "Whee", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetLowColor(222, 219, 222, 255);
    background->SetViewColor(222, 219, 222, 255);
    background->SetHighColor(0, 0, 0, 255);
    AddChild(background);

    // Both fields share this divider, measured from the address label, so their text areas line
    // up.
    const float divider = background->StringWidth("Proxy Address: ") + 5;
    addressField = new BTextControl(BRect(5, 5, 200, 25), "Addr", "Proxy Address: ", nullptr,
                                    nullptr, kTopLeft, kControlFlags);
    addressField->SetDivider(divider);
    addressField->SetText(address);
    background->AddChild(addressField);

    portField = new BTextControl(BRect(5, 26, 200, 46), "Addr", "Port Port: ", nullptr, nullptr,
                                 kTopLeft, kControlFlags);
    portField->SetDivider(divider);
    BString portText;
    portText << port;
    portField->SetText(portText.String());
    background->AddChild(portField);

    // The buttons are placed from the right edge at 200. With "Okay" 30 wide it starts at 200 - 55
    // = 145, and "Cancel" ends at 135.
    const float okayLeft = 200 - (background->StringWidth("Okay") + 25);
    BButton* okay = new BButton(BRect(okayLeft, 56, 200, 76), "okay", "Okay",
                                new BMessage(PROXY_OK), kTopLeft, kControlFlags);
    background->AddChild(okay);
    const float cancelRight = okayLeft - 10;
    const float cancelLeft = cancelRight - (background->StringWidth("Cancel") + 25);
    background->AddChild(new BButton(BRect(cancelLeft, 56, cancelRight, 76), "cancel", "Cancel",
                                     new BMessage(PROXY_CANCEL), kTopLeft, kControlFlags));
    // Showing the window starts its message loop, so the fields are in place before it.
    Show();
}

void DProxyWindow::MessageReceived(BMessage* message) {
    switch (message->what) {
    case PROXY_OK:
        settings->SetProxy(true);
        MarkProxyItem(true);
        settings->SetProxyAddr(addressField->Text());
        // Text that does not start with a number gives port 0.
        settings->SetProxyPort(static_cast<int32>(std::strtol(portField->Text(), nullptr, 10)));
        Quit();
        break;
    case PROXY_CANCEL:
        // Cancel turns the proxy off, even if it was on before; the stored address and port stay
        // as they were.
        settings->SetProxy(false);
        MarkProxyItem(false);
        Quit();
        break;
    }
}

// The item belongs to the main window, whose thread may be drawing its menu right now.
void DProxyWindow::MarkProxyItem(bool marked) {
    // Locking fails when the owner is gone, and then the item, which went with it, is not touched.
    if (owner.LockTarget()) {
        proxyItem->SetMarked(marked);
        owner.Target()->Unlock();
    }
}

void DProxyWindow::Quit() {
    // Sent first, because BWindow::Quit destroys this object and its messenger.
    owner.SendMessage(PROXY_CLOSED);
    BWindow::Quit();
}
