// BAlert: a modal window with an icon, a message and up to three buttons, left to right. Go
// shows it, waits until a button is pressed and returns the button's index (0 is the
// leftmost); the alert then disposes of itself. Only the calling thread waits: the alert has
// its own thread, and other windows keep working. Return presses the rightmost button, the
// default one; a key given with SetShortcut presses its button.
#pragma once

#include <memory>

#include "Window.h"

class BButton;

enum alert_type {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

enum button_spacing {
    // The buttons stand together at the right.
    B_EVEN_SPACING = 0,
    // The leftmost button stands apart, at the left.
    B_OFFSET_SPACING,
};

enum button_width {
    // As wide as its label needs, and at least a usual width.
    B_WIDTH_AS_USUAL = 0,
    // All as wide as the widest label needs.
    B_WIDTH_FROM_WIDEST,
    // Each as wide as its label needs.
    B_WIDTH_FROM_LABEL,
};

namespace BPrivate {
struct AlertOutcome;
}

class BAlert : public BWindow {
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
           const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    BAlert(const char* title, const char* text, const char* button0, const char* button1,
           const char* button2, button_width width, button_spacing spacing,
           alert_type type = B_INFO_ALERT);
    ~BAlert() override;

    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;

    // Shows the alert, waits and returns the index of the pressed button, or -1 when the
    // alert was closed otherwise (the application quitting) or has no button to press. A
    // cancellation point: a thread killed while it waits takes the alert down with it.
    int32 Go();

    BButton* ButtonAt(int32 index) const;
    int32 CountButtons() const { return fButtonCount; }
    alert_type Type() const { return fType; }

    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

private:
    static constexpr int32 kMaxButtons = 3;

    void LayOut(const char* text, const char* const labels[], button_width width,
                button_spacing spacing);
    void Finish(int32 index);

    std::shared_ptr<BPrivate::AlertOutcome> fOutcome;
    BButton* fButtons[kMaxButtons] = {};
    char fShortcuts[kMaxButtons] = {};
    int32 fButtonCount = 0;
    alert_type fType;
};
