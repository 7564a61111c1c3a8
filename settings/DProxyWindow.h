// DProxyWindow: where the user enters the proxy's address and port and turns proxy use on.
// The window that opened it (owner) holds the proxy's menu item and hears PROXY_CLOSED when it
// closes; the owner may be gone by then, so it is reached through a messenger.
#pragma once

#include "Messenger.h"
#include "Window.h"

class BMenuItem;
class BTextControl;
class Settings;

class DProxyWindow : public BWindow {
public:
    DProxyWindow(BRect frame, const char* address, int32 port, Settings* settings,
                 BMenuItem* proxyItem, BLooper* owner);

    void MessageReceived(BMessage* message) override;
    void Quit() override;

private:
    void MarkProxyItem(bool marked);

    Settings* settings;
    BMenuItem* proxyItem;
    BMessenger owner;
    BTextControl* addressField;
    BTextControl* portField;
};
