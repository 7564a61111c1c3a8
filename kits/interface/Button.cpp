/*
 * Turns mouse and key input into Invoke calls and draws the button to match. A press starts
 * tracking, moves switch the pressed look as the pointer leaves and returns, and a release ends
 * tracking and may invoke. Which button is the default is kept by the window, not here; the button
 * only remembers a request made before it has a window.
 */
#include "Button.h"

#include <algorithm>

#include "ControlLook.h"
#include "Window.h"

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags) {}

BButton::~BButton() = default;

void BButton::MakeDefault(bool isDefault) {
    BWindow* window = Window();
    if (!window) {
        fDefaultWhenAttached = isDefault;
        return;
    }
    // Only the current default may clear the window's setting, so MakeDefault(false) on another
    // button leaves the default alone.
    if (isDefault)
        window->SetDefaultButton(this);
    else if (IsDefault())
        window->SetDefaultButton(nullptr);
    Invalidate();
}

bool BButton::IsDefault() const {
    return Window() && Window()->DefaultButton() == this;
}

void BButton::AttachedToWindow() {
    BControl::AttachedToWindow();
    if (fDefaultWhenAttached)
        Window()->SetDefaultButton(this);
    // The request counts once: a button taken out and added again does not claim the default a
    // second time.
    fDefaultWhenAttached = false;
}

void BButton::Draw(BRect) {
    const BRect bounds = Bounds();
    const rgb_color face = BPrivate::Tint(ViewColor(), IsEnabled() ? 1.15f : 1.3f);
    BPrivate::DrawBevel(this, bounds, face, fPressed);
    if (IsDefault()) {
        SetHighColor(BPrivate::Tint(face, 0.2f));
        StrokeRect(bounds);
    }
    const float width = StringWidth(Label());
    // Width is the right edge minus the left, hence the + 1 for pixels. With bounds 0 to 79 and a
    // label 40 wide, x is 20; a label too wide for the button starts at 2 and runs off the right.
    const float x = bounds.left + std::max((bounds.Width() + 1 - width) / 2, 2.0f);
    const float baseline = BPrivate::CentredBaseline(this, bounds.top, bounds.bottom);
    SetHighColor(IsEnabled() ? rgb_color{0, 0, 0, 255} : BPrivate::Tint(face, 0.6f));
    DrawString(Label(), BPoint(x, baseline));
    if (IsFocus() && IsEnabled()) {
        SetHighColor(BPrivate::kFocusColor);
        StrokeLine(BPoint(x, baseline + 2), BPoint(x + width - 1, baseline + 2));
    }
}

void BButton::SetPressed(bool pressed) {
    // Mouse moves call this repeatedly while the button is held, so an unchanged state must not
    // cause a redraw.
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    Invalidate();
}

void BButton::MouseDown(BPoint) {
    if (!IsEnabled())
        return;
    fTracking = true;
    SetPressed(true);
}

void BButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {
    BControl::MouseMoved(where, transit, dragMessage);
    if (fTracking)
        SetPressed(Bounds().Contains(where));
}

void BButton::MouseUp(BPoint where) {
    BControl::MouseUp(where);
    if (!fTracking)
        return;
    fTracking = false;
    SetPressed(false);
    // The enabled state is checked again because the button may have been disabled while the mouse
    // was held.
    if (IsEnabled() && Bounds().Contains(where))
        Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes) {
    if (IsEnabled() && (bytes[0] == B_SPACE || bytes[0] == B_RETURN))
        Invoke();
    else
        BControl::KeyDown(bytes, numBytes);
}

void BButton::MakeFocus(bool focus) {
    BControl::MakeFocus(focus);
    // Draw underlines the label of a focused button, so gaining or losing focus needs a redraw.
    Invalidate();
}
