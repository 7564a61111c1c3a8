/*
 * Fits a view to its window on attaching, then draws a thin bevel just inside its edges.
 */
#include "update/FancyBox.h"

#include "Window.h"

FancyBox::FancyBox(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

FancyBox::~FancyBox() = default;

void FancyBox::AttachedToWindow() {
    // There is no window to measure before this call; afterwards B_FOLLOW_ALL_SIDES keeps the fit.
    const BRect bounds = Window()->Bounds();
    ResizeTo(bounds.right - bounds.left, bounds.bottom - bounds.top);
    SetViewColor(216, 216, 216, 255);
}

// Light top and left edges, dark right and bottom ones.
void FancyBox::Draw(BRect) {
    const BRect bounds = Bounds();
    SetHighColor(255, 255, 255, 255);
    StrokeLine(BPoint(bounds.left, bounds.top), BPoint(bounds.right, bounds.top));
    StrokeLine(BPoint(bounds.left, bounds.top), BPoint(bounds.left, bounds.bottom));
    // The dark lines come last, so they own the top right and bottom left corners, which both
    // pairs touch.
    SetHighColor(64, 64, 64, 255);
    StrokeLine(BPoint(bounds.right, bounds.bottom), BPoint(bounds.right, bounds.top));
    StrokeLine(BPoint(bounds.right, bounds.bottom), BPoint(bounds.left, bounds.bottom));
}
