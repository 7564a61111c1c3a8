#include "ScreenPlacement.h"

#include <algorithm>

namespace BPrivate {

namespace {

// A window shows when this much of it is on a screen: enough to see it and take it by the
// content, whatever its decoration.
constexpr float kVisibleWidth = 48;
constexpr float kVisibleHeight = 32;

bool ShowsOn(BRect frame, BRect screen) {
    const float width = std::min(frame.right, screen.right) - std::max(frame.left, screen.left);
    const float height = std::min(frame.bottom, screen.bottom) - std::max(frame.top, screen.top);
    return width >= kVisibleWidth && height >= kVisibleHeight;
}

} // namespace

BRect PlaceOnScreens(BRect frame, const std::vector<BRect>& screens) {
    if (screens.empty())
        return frame;
    for (BRect screen : screens) {
        if (ShowsOn(frame, screen))
            return frame;
    }
    const BRect main = screens.front();
    // The left top corner first, so that a window larger than the screen shows its title.
    const float left = std::max(std::min(frame.left, main.right - frame.Width()), main.left);
    const float top = std::max(std::min(frame.top, main.bottom - frame.Height()), main.top);
    frame.OffsetTo(left, top);
    return frame;
}

} // namespace BPrivate
