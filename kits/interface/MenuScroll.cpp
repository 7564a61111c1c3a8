// Scrolling a menu's column that is taller than its view. The view's scroll origin moves, so
// items keep their frames and the view converts points as it does for any scrolled view;
// while the column scrolls, a band at each end stays over the items, and the origin runs
// from a band's height above the first item to a band's height below the last.
#include <algorithm>
#include <cmath>

#include "Menu.h"
#include "MenuItem.h"
#include "MenuMetrics.h"

using namespace BPrivate::MenuMetrics;

bool BMenu::IsScrollable() const {
    LayoutIfNeeded();
    return fLayout != B_ITEMS_IN_ROW && fContentHeight + 2 * kBorder > Bounds().Height() + 1;
}

// At either end the first or last item meets its band, which stands in for the border.
float BMenu::MinScroll() const {
    return IsScrollable() ? kBorder - kScrollBand : 0;
}

float BMenu::MaxScroll() const {
    if (!IsScrollable())
        return 0;
    return fContentHeight + kBorder + kScrollBand - (Bounds().Height() + 1);
}

void BMenu::ScrollToStart() {
    ScrollTo(0, MinScroll());
}

void BMenu::ScrollColumnBy(float dy) {
    const float top = std::clamp(Bounds().top + dy, MinScroll(), MaxScroll());
    ScrollTo(0, top);
}

void BMenu::ScrollItemIntoView(const BMenuItem* item) {
    if (item == nullptr || item->Menu() != this || !IsScrollable())
        return;
    const BRect frame = item->Frame();
    const BRect bounds = Bounds();
    if (frame.top < bounds.top + kScrollBand)
        ScrollColumnBy(frame.top - (bounds.top + kScrollBand));
    else if (frame.bottom > bounds.bottom - kScrollBand)
        ScrollColumnBy(frame.bottom - (bounds.bottom - kScrollBand));
}

int32 BMenu::ScrollBandAt(BPoint where) const {
    if (!IsScrollable())
        return 0;
    const BRect bounds = Bounds();
    if (!bounds.Contains(where))
        return 0;
    if (where.y < bounds.top + kScrollBand)
        return -1;
    if (where.y > bounds.bottom - kScrollBand)
        return 1;
    return 0;
}

int32 BMenu::FirstItemEndingBelow(float y) const {
    const auto found =
        std::partition_point(fItems.begin(), fItems.end(),
                             [y](const BMenuItem* item) { return item->Frame().bottom < y; });
    return static_cast<int32>(found - fItems.begin());
}

// Each band shows an arrow, greyed when the column cannot go further that way.
void BMenu::DrawScrollBands() {
    if (!IsScrollable())
        return;
    const BRect bounds = Bounds();
    const float middle = std::floor((bounds.left + bounds.right) / 2);
    const float half = kScrollBand / 2 - 3;
    for (const int32 direction : {-1, 1}) {
        const float top = direction < 0 ? bounds.top : bounds.bottom - kScrollBand + 1;
        SetHighColor(BackgroundColor());
        FillRect(BRect(bounds.left, top, bounds.right, top + kScrollBand - 1));
        const bool canGo = direction < 0 ? bounds.top > MinScroll() : bounds.top < MaxScroll();
        SetHighColor(canGo ? rgb_color{0, 0, 0, 255} : DisabledTextColor());
        const float tip = top + kScrollBand / 2 + direction * half;
        const float base = top + kScrollBand / 2 - direction * half;
        FillTriangle(BPoint(middle, tip), BPoint(middle - 2 * half, base),
                     BPoint(middle + 2 * half, base));
    }
}
