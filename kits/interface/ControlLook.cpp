#include "ControlLook.h"

#include <algorithm>
#include <cmath>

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

BString FittedLabel(const BView* view, const char* label, float width) {
    BString text(label);
    if (view->StringWidth(text.String()) <= width)
        return text;
    while (text.Length() > 0) {
        int32 end = text.Length() - 1;
        // Step back over UTF-8 continuation bytes so that no character is cut in half.
        while (end > 0 && (static_cast<uint8>(text.ByteAt(end)) & 0xC0) == 0x80)
            end--;
        text.Truncate(end);
        while (text.Length() > 0 && text.ByteAt(text.Length() - 1) == ' ')
            text.Truncate(text.Length() - 1);
        BString shown(text);
        shown << "...";
        if (view->StringWidth(shown.String()) <= width)
            return shown;
    }
    return text;
}

} // namespace BPrivate
