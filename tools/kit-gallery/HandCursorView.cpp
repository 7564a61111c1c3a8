#include "HandCursorView.h"

#include <cmath>

namespace gallery {

const uint8 kHandCursor[68] = {
    16, 1, 2, 2,
    // Colour bits, one row of two bytes each.
    0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x24, 0x00, 0x24, 0x00, 0x13, 0xE0, 0x12, 0x5C, 0x09, 0x2A,
    0x08, 0x01, 0x3C, 0x21, 0x4C, 0x31, 0x42, 0x79, 0x30, 0x7D, 0x0C, 0xFD, 0x02, 0x00, 0x01, 0x00,
    // Mask bits.
    0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x3C, 0x00, 0x3C, 0x00, 0x1F, 0xE0, 0x1F, 0xFC, 0x0F, 0xFE,
    0x0F, 0xFF, 0x3F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x3F, 0xFF, 0x0F, 0xFF, 0x03, 0xFE, 0x01, 0xF8};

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
    const float y = std::floor((bounds.Height() + 1 + height.ascent - height.descent) / 2);
    DrawString(kHint, BPoint(x, y));
}

} // namespace gallery
