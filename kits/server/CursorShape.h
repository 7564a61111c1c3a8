// A cursor as the display server takes it: either one of the system's cursors or a 16 × 16
// bitmap of one bit per pixel in two planes, rows of two bytes, leftmost pixel in the top bit.
#pragma once

#include "SupportDefs.h"

namespace BPrivate {

enum class SystemCursor {
    None, // a bitmap cursor
    Arrow,
    IBeam,
};

struct CursorShape {
    SystemCursor system = SystemCursor::Arrow;
    // 1 = black where the mask is set; always 0 where the mask is not set (a set data bit
    // outside the mask would mean an inverted pixel to the display).
    uint8 data[32] = {};
    // 1 = the pixel is drawn.
    uint8 mask[32] = {};
    int32 hotX = 0;
    int32 hotY = 0;
};

} // namespace BPrivate
