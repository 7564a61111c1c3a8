// Kit-private: the spacing of menu items, shared by the menus, their items, the menu bar and
// the menu field so that text lines up between them.
#pragma once

#include <cmath>

#include "View.h"

namespace BPrivate::MenuMetrics {

// Border around a menu that opens.
inline constexpr float kBorder = 1;
// Above and below the text of an item.
inline constexpr float kVerticalPad = 3;
// Left of a label in a column: room for the mark.
inline constexpr float kMarkArea = 20;
// Between a label and its shortcut, and right of the shortcut.
inline constexpr float kShortcutGap = 24;
inline constexpr float kRightPad = 10;
// Room for the arrow of an item with a submenu.
inline constexpr float kArrowArea = 14;
// Left and right of a label in a row (a menu bar's titles).
inline constexpr float kRowPad = 8;
// Height of a separator line's item.
inline constexpr float kSeparatorHeight = 8;
// Height of the bands that scroll a menu taller than the screen.
inline constexpr float kScrollBand = 14;

// The height of a line of text in the view's font, in whole pixels.
inline float LineHeight(const BView* view) {
    font_height height;
    view->GetFontHeight(&height);
    return std::ceil(height.ascent + height.descent + height.leading);
}

} // namespace BPrivate::MenuMetrics
