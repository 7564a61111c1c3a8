#include "ControlLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "InterfaceDefs.h"
#include "View.h"

namespace BPrivate {

rgb_color Tint(rgb_color color, float factor) {
    auto channel = [factor](uint8 value) {
        float result = factor <= 1 ? value * factor : value + (255 - value) * (factor - 1);
        return uint8(std::clamp(result, 0.0f, 255.0f));
    };
    return {channel(color.red), channel(color.green), channel(color.blue), 255};
}

void DrawBevel(BView* view, BRect rect, rgb_color base, bool pressed) {
    const rgb_color high = view->HighColor();
    const rgb_color light = Tint(base, 1.7f);
    const rgb_color dark = Tint(base, 0.65f);
    view->SetHighColor(pressed ? Tint(base, 0.85f) : base);
    view->FillRect(rect);
    view->SetHighColor(Tint(base, 0.45f));
    view->StrokeRect(rect);
    BRect inner = rect.InsetByCopy(1, 1);
    if (inner.IsValid()) {
        view->SetHighColor(pressed ? light : dark);
        view->StrokeLine(inner.LeftBottom(), inner.RightBottom());
        view->StrokeLine(inner.RightTop(), inner.RightBottom());
        view->SetHighColor(pressed ? dark : light);
        view->StrokeLine(inner.LeftTop(), inner.RightTop());
        view->StrokeLine(inner.LeftTop(), inner.LeftBottom());
    }
    view->SetHighColor(high);
}

void StrokeFrame(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight) {
    const rgb_color high = view->HighColor();
    view->SetHighColor(topLeft);
    view->StrokeLine(rect.LeftBottom(), rect.LeftTop());
    view->StrokeLine(rect.RightTop());
    view->SetHighColor(bottomRight);
    view->StrokeLine(rect.RightBottom());
    view->StrokeLine(rect.LeftBottom());
    view->SetHighColor(high);
}

void AdoptParentColors(BView* view) {
    const rgb_color kDefaultViewColor = {255, 255, 255, 255};
    if (view->ViewColor() != kDefaultViewColor)
        return;
    // A view added to the window itself stands on the window's panel colour.
    rgb_color color = view->Parent() ? view->Parent()->ViewColor() : ui_panel_background();
    view->SetViewColor(color);
    view->SetLowColor(color);
}

float LabelDivider(const BView* view, const char* label) {
    if (label == nullptr || label[0] == '\0')
        return 0;
    return kLabelInset + std::ceil(view->StringWidth(label)) + 4;
}

float CentredBaseline(const BView* view, float top, float bottom) {
    font_height height;
    view->GetFontHeight(&height);
    return std::floor((top + bottom + 1 + height.ascent - height.descent) / 2);
}

void DrawArrow(BView* view, BRect rect, Direction direction, rgb_color color) {
    // The largest whole-pixel triangle that fits: a base of 2 * half + 1, a height of half + 1.
    const float half = std::floor(std::min(rect.Width(), rect.Height()) / 2);
    const float cx = std::floor((rect.left + rect.right) / 2);
    const float cy = std::floor((rect.top + rect.bottom) / 2);
    const float tip = std::floor(half / 2);
    BPoint a, b, c;
    switch (direction) {
    case Direction::kUp:
        a = {cx - half, cy + tip}, b = {cx + half, cy + tip}, c = {cx, cy + tip - half};
        break;
    case Direction::kDown:
        a = {cx - half, cy - tip}, b = {cx + half, cy - tip}, c = {cx, cy - tip + half};
        break;
    case Direction::kLeft:
        a = {cx + tip, cy - half}, b = {cx + tip, cy + half}, c = {cx + tip - half, cy};
        break;
    case Direction::kRight:
        a = {cx - tip, cy - half}, b = {cx - tip, cy + half}, c = {cx - tip + half, cy};
        break;
    }
    const rgb_color high = view->HighColor();
    view->SetHighColor(color);
    view->FillTriangle(a, b, c);
    view->SetHighColor(high);
}

namespace {

// Bytes of a label measured first; a status line or a menu label is far shorter.
constexpr int32 kFirstMeasure = 128;

// The start of the character that holds byte at: a UTF-8 continuation byte is never a cut.
int32 CharacterStart(const char* text, int32 at) {
    while (at > 0 && (static_cast<uint8>(text[at]) & 0xC0) == 0x80)
        at--;
    return at;
}

int32 NextCharacter(const char* text, int32 at, int32 length) {
    do
        at++;
    while (at < length && (static_cast<uint8>(text[at]) & 0xC0) == 0x80);
    return at;
}

// The first length bytes of the label without the blanks before the cut, and "...".
BString ShortenedLabel(const char* label, int32 length) {
    while (length > 0 && label[length - 1] == ' ')
        length--;
    BString shown(label, length);
    shown << "...";
    return shown;
}

} // namespace

// A longer start of a label is never narrower, so only a start as wide as the room needs
// measuring, and the cut is found by halving: a label of thousands of characters (the
// receiving progress of a large reply) costs a few short measurements, not one layout of
// its whole length for every character cut.
BString FittedLabel(const BView* view, const char* label, float width) {
    if (label == nullptr)
        label = "";
    const int32 length = static_cast<int32>(strlen(label));
    int32 wide = 0;
    for (;;) {
        const int32 next = std::min(length, std::max(kFirstMeasure, wide * 2));
        // Inside a run of stray continuation bytes there is no character start to go back to.
        const int32 start = CharacterStart(label, next);
        wide = start > wide ? start : next;
        if (view->StringWidth(label, wide) > width)
            break;
        if (wide == length)
            return BString(label);
    }
    // The longest cut before the end whose shortened label fits.
    int32 low = 0;
    int32 high = wide < length ? wide : CharacterStart(label, length - 1);
    int32 fitting = -1;
    while (low <= high) {
        const int32 cut = std::max(low, CharacterStart(label, low + (high - low) / 2));
        if (view->StringWidth(ShortenedLabel(label, cut).String()) <= width) {
            fitting = cut;
            low = NextCharacter(label, cut, length);
        } else {
            high = cut - 1;
        }
    }
    return fitting >= 0 ? ShortenedLabel(label, fitting) : BString();
}

} // namespace BPrivate
