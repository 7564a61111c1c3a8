/*
 * Draws a framed hint on a tinted patch and sets the hand cursor once the view is attached to a
 * window.
 */
#include "HandCursorView.h"
#include "ui/HandCursor.h"

#include <cmath>

namespace gallery {

namespace {

constexpr const char* kHint = "Point here: a hand cursor";

} // namespace

HandCursorView::HandCursorView(BRect frame)
    : BView(frame, "hand cursor", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fCursor(kHandCursor) {
    SetViewColor(255, 248, 220);
}

void HandCursorView::AttachedToWindow() {
    BView::AttachedToWindow();
    SetLowColor(ViewColor());
    SetViewCursor(&fCursor);
}

void HandCursorView::Draw(BRect) {
    const BRect bounds = Bounds();
    SetHighColor(160, 140, 100);
    StrokeRect(bounds);
    font_height height;
    GetFontHeight(&height);
    SetHighColor(0, 0, 0);
    const float x = std::floor((bounds.Width() + 1 - StringWidth(kHint)) / 2);
    // Centres the letters by their baseline. Height() is one less than the pixel rows: 78 means 79
    // rows, so ascent 11 and descent 3 give 43.
    const float y = std::floor((bounds.Height() + 1 + height.ascent - height.descent) / 2);
    DrawString(kHint, BPoint(x, y));
}

} // namespace gallery
