// Where the gallery's controls stand, in the window's coordinates, and the texts that name
// them. The GUI test reads the same values to know where to point and what to expect.
#pragma once

#include "Rect.h"
#include "ScrollBar.h"

namespace gallery {

inline constexpr const char* kWindowTitle = "Kit Gallery";
inline constexpr const char* kAlertTitle = "Gallery alert";
inline constexpr BRect kWindowFrame(40, 40, 599, 449);

// The left column.
inline constexpr float kDivider = 60;
inline constexpr BRect kWordFrame(10, 32, 270, 52);
inline constexpr BRect kSourceFrame(10, 62, 270, 82);
inline constexpr BRect kOkayFrame(10, 94, 84, 117);
inline constexpr BRect kDisabledFrame(94, 94, 174, 117);
inline constexpr BRect kAlertFrame(184, 94, 270, 117);
inline constexpr BRect kProgressBoxFrame(10, 130, 270, 226);
inline constexpr BRect kStatusBarFrame(20, 150, 260, 188);
inline constexpr BRect kAdvanceFrame(20, 194, 100, 217);
inline constexpr BRect kLabelBoxFrame(10, 236, 270, 350);
inline constexpr BRect kHandFrame(20, 262, 260, 340);

// The right column: the styled text in a scroll view with a vertical bar.
inline constexpr BRect kScrollFrame(290, 32, 549, 350);
inline constexpr float kScrollBorder = 2;
inline constexpr BRect kRightStringFrame(290, 358, 549, 374);

// The bottom line shows the last action.
inline constexpr BRect kLastActionFrame(10, 388, 549, 404);

// The scroll bar's down arrow is the square at its bottom end.
inline constexpr BPoint
    kDownArrowCentre(kScrollFrame.right - kScrollBorder - B_V_SCROLL_BAR_WIDTH / 2,
                     kScrollFrame.bottom - kScrollBorder - B_V_SCROLL_BAR_WIDTH / 2);

constexpr BPoint Centre(BRect frame) {
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

} // namespace gallery
