/*
 * Keeps a list of owned items and lays out, draws, searches and hit-tests them. A change to the
 * list, to an item's size or to the font clears fLayoutValid, and the next measuring, drawing or
 * hit gives the items new frames through LayoutIfNeeded. A menu and the item that opens it point
 * at each other through fSuperitem and fSubmenu; both links have to be cut together, and labels
 * and the enabled state travel along them. Items report back through ItemChanged and ItemMarked.
 */
#include "Menu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "MenuItem.h"
#include "MenuMetrics.h"

using namespace BPrivate::MenuMetrics;

BMenu::BMenu(const char* title, menu_layout layout)
    : BMenu(BRect(0, 0, 0, 0), title, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, layout) {}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout)
    : BView(frame, name, resizingMode, flags), fLayout(layout) {
    SetViewColor(BackgroundColor());
    SetLowColor(BackgroundColor());
}

BMenu::~BMenu() {
    for (BMenuItem* item : fItems) {
        // Detached first, so the item's destructor finds no menu to reach back into.
        item->fMenu = nullptr;
        delete item;
    }
    // The superitem may outlive this menu and would otherwise keep a dangling pointer.
    if (fSuperitem != nullptr)
        fSuperitem->fSubmenu = nullptr;
}

bool BMenu::AddItem(BMenuItem* item) {
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index) {
    // An item that already has a menu is refused, since both menus would delete it.
    if (item == nullptr || item->fMenu != nullptr || index < 0)
        return false;
    // With 3 items, index 9 becomes 3, which appends.
    index = std::min(index, CountItems());
    fItems.insert(fItems.begin() + index, item);
    Attach(item);
    return true;
}

bool BMenu::AddItem(BMenu* submenu) {
    return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index) {
    // Everything is checked before the item is made: if the insertion were refused, nobody would
    // own the new item.
    if (submenu == nullptr || submenu->fSuperitem != nullptr || index < 0)
        return false;
    return AddItem(new BMenuItem(submenu), index);
}

bool BMenu::AddSeparatorItem() {
    return AddItem(new BSeparatorItem());
}

void BMenu::Attach(BMenuItem* item) {
    item->fMenu = this;
    // An item marked before it was added counts as newly marked: in radio mode it takes the mark
    // from the others.
    if (item->IsMarked())
        ItemMarked(item);
    InvalidateLayout();
}

bool BMenu::RemoveItem(BMenuItem* item) {
    // An item that is not here has index -1, for which the other overload returns null.
    return RemoveItem(IndexOf(item)) != nullptr;
}

BMenuItem* BMenu::RemoveItem(int32 index) {
    BMenuItem* item = ItemAt(index);
    if (item == nullptr)
        return nullptr;
    fItems.erase(fItems.begin() + index);
    item->fMenu = nullptr;
    // Otherwise the item would still be highlighted when added to a menu again.
    item->fSelected = false;
    InvalidateLayout();
    return item;
}

bool BMenu::RemoveItem(BMenu* submenu) {
    BMenuItem* item = RemoveItem(IndexOf(submenu));
    if (item == nullptr)
        return false;
    // The submenu goes back to the caller; only its item is deleted.
    item->fSubmenu = nullptr;
    // Without this, AddItem would refuse the submenu as already taken.
    submenu->fSuperitem = nullptr;
    delete item;
    return true;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems) {
    // The whole range must exist or nothing changes: of 5 items, index 3 with count 2 passes and
    // count 3 fails.
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    // One erase for the whole range: a menu of every source empties in linear time.
    const auto first = fItems.begin() + index;
    // Copied out first, because the erase drops the pointers from the list. With deleteItems false
    // they are not handed back, so the caller must already hold them.
    std::vector<BMenuItem*> removed(first, first + count);
    fItems.erase(first, first + count);
    for (BMenuItem* item : removed) {
        item->fMenu = nullptr;
        item->fSelected = false;
        if (deleteItems)
            delete item;
    }
    InvalidateLayout();
    return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const {
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[index];
}

BMenu* BMenu::SubmenuAt(int32 index) const {
    BMenuItem* item = ItemAt(index);
    return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const {
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found != fItems.end() ? static_cast<int32>(found - fItems.begin()) : -1;
}

int32 BMenu::IndexOf(const BMenu* submenu) const {
    for (int32 i = 0; i < CountItems(); i++) {
        // A null submenu must not match, or it would find the first plain item, whose Submenu() is
        // null too.
        if (submenu != nullptr && fItems[i]->Submenu() == submenu)
            return i;
    }
    return -1;
}

// Searches depth first in menu order, an item's own label before its submenu's contents; the first
// of several equal labels wins.
BMenuItem* BMenu::FindItem(const char* label) const {
    if (label == nullptr)
        return nullptr;
    for (BMenuItem* item : fItems) {
        if (std::strcmp(item->Label(), label) == 0)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const {
    for (BMenuItem* item : fItems) {
        // An item without a message never matches, whatever its Command() gives.
        if (item->Message() != nullptr && item->Command() == command)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(command))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked() const {
    return ItemAt(FindMarkedIndex());
}

int32 BMenu::FindMarkedIndex() const {
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[i]->IsMarked())
            return i;
    }
    return -1;
}

void BMenu::SetRadioMode(bool on) {
    fRadioMode = on;
    // The shown label needs a single marked item, which only radio mode keeps.
    if (!on)
        fLabelFromMarked = false;
}

void BMenu::SetLabelFromMarked(bool on) {
    fLabelFromMarked = on;
    if (on) {
        fRadioMode = true;
        ShowMarkedLabel();
    }
}

void BMenu::ShowMarkedLabel() {
    BMenuItem* marked = FindMarked();
    // Without a superitem or a marked item there is nothing to copy, and the present label stays.
    if (fLabelFromMarked && fSuperitem != nullptr && marked != nullptr)
        fSuperitem->SetLabel(marked->Label());
}

void BMenu::SetEnabled(bool enabled) {
    fEnabled = enabled;
    Redraw();
    // The bar or field showing this menu's title draws it greyed.
    if (fSuperitem != nullptr && fSuperitem->Menu() != nullptr)
        fSuperitem->Menu()->Redraw();
}

// Climbs from this menu to the top: its own flag, the superitem's flag, then the supermenu by the
// same rule. One disabled level therefore disables every menu below it.
bool BMenu::IsEnabled() const {
    if (!fEnabled)
        return false;
    if (fSuperitem == nullptr)
        return true;
    return fSuperitem->fEnabled &&
           (fSuperitem->Menu() == nullptr || fSuperitem->Menu()->IsEnabled());
}

status_t BMenu::SetTargetForItems(BHandler* target) {
    // Covers this menu's own items; the loop does not go down into submenus.
    for (BMenuItem* item : fItems)
        item->SetTarget(target);
    return B_OK;
}

BMenu* BMenu::Supermenu() const {
    return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

void BMenu::GetPreferredSize(float* width, float* height) {
    LayoutIfNeeded();
    // Sizes follow BRect, where the width is right minus left: content 100 pixels wide gives 99. A
    // row has no border to add.
    if (fLayout == B_ITEMS_IN_ROW) {
        *width = fContentWidth - 1;
        *height = fContentHeight - 1;
        return;
    }
    *width = fContentWidth + 2 * kBorder - 1;
    *height = fContentHeight + 2 * kBorder - 1;
}

void BMenu::SetMinimumWidth(float width) {
    // With no valid layout, storing it is enough: the next LayoutIfNeeded takes it into account.
    fMinimumWidth = width;
    // The items keep their heights and measured widths: only the column's width changes.
    if (fLayoutValid && fLayout != B_ITEMS_IN_ROW)
        FitColumnWidth();
}

void BMenu::InvalidateLayout() {
    fLayoutValid = false;
    Redraw();
}

// Items are laid out when the menu is first measured, drawn or hit, not as each is added:
// a menu of every source in a large library is built in linear time and laid out once.
void BMenu::LayoutIfNeeded() const {
    if (fLayoutValid)
        return;
    // The layout is a cache that const methods such as HitItem may have to fill.
    BMenu* menu = const_cast<BMenu*>(this);
    const float lineHeight = LineHeight(this);
    if (fLayout == B_ITEMS_IN_ROW) {
        menu->LayoutRow(lineHeight);
    } else {
        menu->LayoutColumn(lineHeight);
        menu->FitColumnWidth();
    }
    menu->fLayoutValid = true;
}

// Stacks the items and finds the widest. Each frame's right edge is only a placeholder here, so
// FitColumnWidth must follow once that width is known.
void BMenu::LayoutColumn(float lineHeight) {
    float width = kMarkArea + kRightPad;
    float top = kBorder;
    for (BMenuItem* item : fItems) {
        float contentWidth;
        float contentHeight;
        item->GetContentSize(&contentWidth, &contentHeight);
        float itemWidth = kMarkArea + contentWidth + kRightPad;
        const BString shortcut = item->ShortcutText();
        if (!shortcut.IsEmpty())
            itemWidth += kShortcutGap + StringWidth(shortcut.String());
        if (item->Submenu() != nullptr)
            itemWidth += kArrowArea;
        width = std::max(width, std::ceil(itemWidth));
        const float itemHeight = contentHeight + 2 * kVerticalPad;
        // Edges are inclusive: an item 20 high at top 1 ends at 20, and the next starts at 21.
        item->fFrame = BRect(kBorder, top, kBorder, top + itemHeight - 1);
        top += itemHeight;
    }
    fNaturalWidth = width;
    // An empty column still gets the height of one line.
    fContentHeight = fItems.empty() ? lineHeight + 2 * kVerticalPad : top - kBorder;
}

void BMenu::FitColumnWidth() {
    // The minimum includes both borders, so they come off before the comparison: were kBorder 1, a
    // minimum of 100 would ask for items 98 wide. fNaturalWidth stays untouched, so a smaller
    // minimum can narrow the column again.
    const float width = std::max(fNaturalWidth, std::ceil(fMinimumWidth - 2 * kBorder));
    for (BMenuItem* item : fItems)
        item->fFrame.right = kBorder + width - 1;
    fContentWidth = width;
}

// Sets the items edge to edge, all of the row's height whatever their own. Widths are rounded up
// to whole pixels: 30 and 40 give frames 0 to 29 and 30 to 69.
void BMenu::LayoutRow(float lineHeight) {
    const float height = lineHeight + 2 * kVerticalPad;
    float left = 0;
    for (BMenuItem* item : fItems) {
        float contentWidth;
        float contentHeight;
        item->GetContentSize(&contentWidth, &contentHeight);
        const float width = std::ceil(contentWidth + 2 * kRowPad);
        item->fFrame = BRect(left, 0, left + width - 1, height - 1);
        left += width;
    }
    fContentWidth = left;
    fContentHeight = height;
}

void BMenu::Draw(BRect updateRect) {
    LayoutIfNeeded();
    SetHighColor(BackgroundColor());
    FillRect(updateRect);
    if (fLayout == B_ITEMS_IN_ROW) {
        for (BMenuItem* item : fItems) {
            if (item->Frame().Intersects(updateRect))
                item->Draw();
        }
        return;
    }
    // Only the items in view: a column may hold every source of a large library.
    for (int32 index = FirstItemEndingBelow(updateRect.top);
         index < CountItems() && fItems[index]->Frame().top <= updateRect.bottom; index++)
        fItems[index]->Draw();
    // Drawn after the items, which pass under the bands; the outline comes last, over both.
    DrawScrollBands();
    SetHighColor(DisabledTextColor());
    StrokeRect(Bounds());
}

void BMenu::AttachedToWindow() {
    // Frames made before the menu joined this window are dropped, to be measured again at the next
    // use.
    fLayoutValid = false;
    BView::AttachedToWindow();
}

void BMenu::SetFont(const BFont* font, uint32 mask) {
    BView::SetFont(font, mask);
    InvalidateLayout();
}

BMenuItem* BMenu::HitItem(BPoint where) const {
    LayoutIfNeeded();
    if (fLayout == B_ITEMS_IN_ROW) {
        for (BMenuItem* item : fItems) {
            if (item->Frame().Contains(where))
                return item;
        }
        return nullptr;
    }
    // The scroll bands cover the items that pass under them.
    if (ScrollBandAt(where) != 0)
        return nullptr;
    BMenuItem* item = ItemAt(FirstItemEndingBelow(where.y));
    // The item found merely ends at or below the point, which may still lie in the border beside
    // it or above it.
    return item != nullptr && item->Frame().Contains(where) ? item : nullptr;
}

// Compares pointers and never looks inside item, so the caller may ask about one that has been
// deleted meanwhile.
bool BMenu::HoldsItem(const BMenuItem* item) const {
    for (const BMenuItem* each : fItems) {
        if (each == item || (each->Submenu() != nullptr && each->Submenu()->HoldsItem(item)))
            return true;
    }
    return false;
}

bool BMenu::IsChoosable(const BMenuItem* item) const {
    // An item of a submenu does not count here; only its own menu can choose it.
    return item != nullptr && item->Menu() == this && item->IsSelectable() && item->IsEnabled();
}

void BMenu::SelectItem(BMenuItem* item) {
    for (BMenuItem* each : fItems) {
        const bool selected = each == item;
        // Only items whose state changes are redrawn. A null item equals none of them, so it
        // clears the highlight.
        if (each->fSelected != selected) {
            each->fSelected = selected;
            InvalidateItem(each);
        }
    }
}

BMenuItem* BMenu::SelectedItem() const {
    for (BMenuItem* item : fItems) {
        if (item->fSelected)
            return item;
    }
    return nullptr;
}

BMenuItem* BMenu::NextChoosable(const BMenuItem* from, int direction) const {
    const int32 count = CountItems();
    if (count == 0)
        return nullptr;
    int32 index = IndexOf(from);
    // Starts one step outside the list: of 5 items, forward starts at 4 and reaches (4 + 1 + 5) %
    // 5 = 0, backward starts at 0 and reaches 4.
    if (index < 0)
        index = direction > 0 ? count - 1 : 0;
    // The last of the count steps comes back to from itself, so a lone choosable item is its own
    // neighbour.
    for (int32 step = 0; step < count; step++) {
        index = (index + direction + count) % count;
        if (IsChoosable(fItems[index]))
            return fItems[index];
    }
    return nullptr;
}

void BMenu::ChooseItem(BMenuItem* item) {
    if (item == nullptr || item->Menu() != this || !item->IsEnabled())
        return;
    // Marked before it is invoked, so whatever the invocation sets off finds the new mark in
    // place.
    if (fRadioMode)
        item->SetMarked(true);
    item->Invoke();
}

// The first enabled match wins. A disabled one is only remembered while the search goes on, so it
// cannot hide an enabled item further down with the same shortcut. An item with a submenu is
// searched through, and its own shortcut is not tried.
BMenuItem* BMenu::FindShortcut(uint32 key, uint32 modifiers) const {
    BMenuItem* disabledMatch = nullptr;
    for (BMenuItem* item : fItems) {
        BMenuItem* match = nullptr;
        if (item->Submenu() != nullptr)
            match = item->Submenu()->FindShortcut(key, modifiers);
        else if (item->MatchesShortcut(key, modifiers))
            match = item;
        if (match != nullptr && match->IsEnabled())
            return match;
        if (disabledMatch == nullptr)
            disabledMatch = match;
    }
    return disabledMatch;
}

void BMenu::ItemChanged(BMenuItem* item, bool sizeChanged) {
    if (sizeChanged) {
        InvalidateLayout();
    } else {
        InvalidateItem(item);
    }
}

void BMenu::ItemMarked(BMenuItem* item) {
    if (fRadioMode) {
        for (BMenuItem* other : fItems) {
            // The old mark is cleared directly and needs only a redraw, as the item's size stays
            // the same.
            if (other != item && other->fMarked) {
                other->fMarked = false;
                ItemChanged(other, false);
            }
        }
    }
    if (fLabelFromMarked && fSuperitem != nullptr)
        fSuperitem->SetLabel(item->Label());
}

void BMenu::InvalidateItem(const BMenuItem* item) {
    if (Window() == nullptr)
        return;
    // A bar is small, and a field's bar draws around its one item: redraw it whole.
    if (fLayout == B_ITEMS_IN_ROW)
        Invalidate();
    else
        Invalidate(item->Frame());
}

void BMenu::Redraw() {
    // A menu is often filled before it is in a window, when there is nothing to redraw.
    if (Window() != nullptr)
        Invalidate();
}

rgb_color BMenu::BackgroundColor() {
    return {219, 219, 219, 255};
}

rgb_color BMenu::SelectedColor() {
    return {168, 168, 168, 255};
}

rgb_color BMenu::DisabledTextColor() {
    return {128, 128, 128, 255};
}
