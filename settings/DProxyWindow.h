// DProxyWindow: where the user enters the proxy's address and port and turns proxy use on.
#pragma once

#include "Window.h"

class BMenuItem;
class BTextControl;
class Settings;

class DProxyWindow : public BWindow {
public:
    DProxyWindow(BRect frame, const char* address, int32 port, Settings* settings,
                 BMenuItem* proxyItem);

    void MessageReceived(BMessage* message) override;
    void Quit() override;

private:
    void MarkProxyItem(bool marked);

    Settings* settings;
    BMenuItem* proxyItem;
    BTextControl* addressField;
    BTextControl* portField;
};
