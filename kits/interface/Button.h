// BButton: a raised push button with a centred label. It shows itself pressed while the mouse
// is held inside it and invokes when the mouse is released inside it; the window's default
// button also invokes on a Return that nothing else took.
#pragma once

#include "Control.h"

class BButton : public BControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BButton() override;

    // Makes this the window's default button, or stops it being that; a button not yet in a
    // window becomes the default when it is added to one.
    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    // Space and Return invoke a focused button.
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focus = true) override;

private:
    void SetPressed(bool pressed);

    // The mouse went down in the button and is still held.
    bool fTracking = false;
    bool fPressed = false;
    bool fDefaultWhenAttached = false;
};
