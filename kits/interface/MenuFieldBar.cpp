/*
 * Narrows a menu bar to one item that fills it: the constructor wraps the menu in that item,
 * TitleFrame gives the whole bar as its title, and Draw replaces the row of titles with a bevel,
 * an arrow and a shortened label.
 */
#include "MenuFieldBar.h"

#include "ControlLook.h"
#include "MenuItem.h"

namespace BPrivate {

namespace {

constexpr float kArrowWidth = 12;

} // namespace

MenuFieldBar::MenuFieldBar(BRect frame, BMenu* menu)
    : BMenuBar(frame, "menu field bar", B_FOLLOW_ALL_SIDES, B_ITEMS_IN_ROW, false) {
    // The item takes the menu's name as its first label.
    AddItem(new BMenuItem(menu));
}

BRect MenuFieldBar::TitleFrame(const BMenuItem*) const {
    return Bounds();
}

void MenuFieldBar::Draw(BRect) {
    const BRect bounds = Bounds();
    BMenuItem* item = ItemAt(0);
    const bool enabled = item != nullptr && item->IsEnabled();
    DrawBevel(this, bounds, BackgroundColor(), IsTracking());

    const rgb_color text = enabled ? rgb_color{0, 0, 0, 255} : DisabledTextColor();
    DrawArrow(
        this,
        BRect(bounds.right - kArrowWidth, bounds.top + 3, bounds.right - 3, bounds.bottom - 3),
        Direction::kDown, text);
    if (item == nullptr)
        return;
    const float baseline = CentredBaseline(this, bounds.top, bounds.bottom);
    // A bar 120 wide leaves 106 less the text inset, so a long label is cut before it reaches the
    // arrow.
    const float room = bounds.Width() - kFieldTextInset - kArrowWidth - 2;
    SetHighColor(text);
    DrawString(FittedLabel(this, item->Label(), room).String(),
               BPoint(bounds.left + kFieldTextInset, baseline));
}

} // namespace BPrivate
