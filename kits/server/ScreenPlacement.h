// Where a new window opens: a frame that lies off every screen (a screen since unplugged, a
// frame stored on a larger desktop) is moved onto the main screen, so that the user can
// reach it.
#pragma once

#include <vector>

#include "Rect.h"

namespace BPrivate {

// The frame as asked for when enough of it shows on one of the screens (the first is the
// main one), else moved onto the main screen, as far as it fits there, without changing its
// size.
BRect PlaceOnScreens(BRect frame, const std::vector<BRect>& screens);

} // namespace BPrivate
