// The gallery's one window: every control of the kits, each reporting what the user did with
// it as a line on standard output ("clicked: Okay") and in the window's bottom line.
#pragma once

#include "Window.h"

class BMenuField;
class BStatusBar;
class BStringView;
class BTextControl;

namespace gallery {

class GalleryWindow : public BWindow {
public:
    GalleryWindow();

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    void AddControls();
    void AddBoxes();
    void AddText();
    // Runs the three-button alert in a thread of its own, so that this window keeps drawing
    // while the alert waits.
    void OpenAlert();
    void Report(const char* what, const char* text);

    BTextControl* fWord = nullptr;
    BMenuField* fSource = nullptr;
    BStatusBar* fProgress = nullptr;
    BStringView* fLastAction = nullptr;
};

} // namespace gallery
