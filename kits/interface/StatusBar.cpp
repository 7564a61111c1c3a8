/*
 * Shows progress as a filled bar under a line of text. The setters only store state and invalidate
 * the view; drawing works out the layout afresh from the font and the bounds. They keep the value
 * between 0 and the maximum, so the filled part cannot outgrow the bar.
 */
#include "StatusBar.h"

#include <algorithm>
#include <cmath>

#include "ControlLook.h"

namespace {

// Space between the line of text and the bar.
const float kTextGap = 3;

} // namespace

BStatusBar::BStatusBar(BRect frame, const char* name, const char* label, const char* trailingLabel)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLabel(label),
      fTrailingLabel(trailingLabel) {}

BStatusBar::~BStatusBar() = default;

void BStatusBar::SetText(const char* text) {
    fText = text;
    Invalidate();
}

void BStatusBar::SetMaxValue(float max) {
    // A negative maximum becomes 0, which keeps the bounds of the clamp in SetTo in order.
    // Lowering the maximum from 100 to 50 cuts a value of 80 to 50, and raising it again does not
    // bring the 80 back.
    fMax = std::max(max, 0.0f);
    fValue = std::min(fValue, fMax);
    Invalidate();
}

void BStatusBar::SetTo(float value, const char* text, const char* trailingText) {
    fValue = std::clamp(value, 0.0f, fMax);
    if (text)
        fText = text;
    if (trailingText)
        fTrailingText = trailingText;
    Invalidate();
}

void BStatusBar::Update(float delta, const char* text, const char* trailingText) {
    // The sum is clamped: 95 plus 10 with a maximum of 100 stores 100, and the excess is lost.
    SetTo(fValue + delta, text, trailingText);
}

// The maximum stays as it was set.
void BStatusBar::Reset(const char* label, const char* trailingLabel) {
    fLabel = label;
    fTrailingLabel = trailingLabel;
    fText = "";
    fTrailingText = "";
    fValue = 0;
    Invalidate();
}

void BStatusBar::Draw(BRect) {
    const BRect bounds = Bounds();
    font_height height;
    GetFontHeight(&height);
    const float baseline = bounds.top + std::ceil(height.ascent);
    // Put back at the end, since the next drawing uses it for the text.
    const rgb_color high = HighColor();

    BString left(fLabel);
    left << fText;
    DrawString(left.String(), BPoint(bounds.left, baseline));
    BString right(fTrailingText);
    right << fTrailingLabel;
    DrawString(right.String(), BPoint(bounds.right + 1 - StringWidth(right.String()), baseline));

    BRect bar(bounds.left, baseline + std::ceil(height.descent) + kTextGap, bounds.right, 0);
    bar.bottom = std::min(bar.top + fBarHeight - 1, bounds.bottom);
    const rgb_color base = BPrivate::Tint(ViewColor(), 1);
    SetHighColor(BPrivate::Tint(base, 1.6f));
    FillRect(bar);
    if (fMax > 0 && fValue > 0) {
        BRect filled = bar.InsetByCopy(1, 1);
        // With 100 columns inside the outline, from 1 to 100, a value of 25 out of 100 fills
        // columns 1 to 25.
        filled.right = filled.left + std::round((filled.Width() + 1) * fValue / fMax) - 1;
        SetHighColor(fBarColor);
        FillRect(filled);
    }
    SetHighColor(BPrivate::Tint(base, 0.5f));
    StrokeRect(bar);
    SetHighColor(high);
}

void BStatusBar::AttachedToWindow() {
    BView::AttachedToWindow();
    BPrivate::AdoptParentColors(this);
}
