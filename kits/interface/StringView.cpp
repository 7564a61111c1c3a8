#include "StringView.h"

#include <algorithm>
#include <cmath>

#include "ControlLook.h"

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text) {}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text) {
    if (fText == (text ? text : ""))
        return;
    fText = text;
    Invalidate();
}

void BStringView::SetAlignment(alignment flag) {
    if (flag == fAlignment)
        return;
    fAlignment = flag;
    Invalidate();
}

void BStringView::Draw(BRect) {
    BRect bounds = Bounds();
    float x = bounds.left;
    if (fAlignment != B_ALIGN_LEFT) {
        float room = bounds.Width() + 1 - StringWidth(fText.String());
        x += fAlignment == B_ALIGN_RIGHT ? room : std::floor(room / 2);
    }
    font_height height;
    GetFontHeight(&height);
    // A view shorter than the font's line keeps its text's body inside it and lets the
    // descenders go, as a one-line status strip needs.
    const float baseline = std::min(bounds.top + std::ceil(height.ascent),
                                    bounds.bottom - std::ceil(height.descent));
    DrawString(fText.String(), BPoint(x, baseline));
}

void BStringView::AttachedToWindow() {
    BView::AttachedToWindow();
    BPrivate::AdoptParentColors(this);
}
