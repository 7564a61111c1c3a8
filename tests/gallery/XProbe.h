// Looks at the X server directly, for what xdotool does not tell: which top-level window is
// uppermost at a point, and the cursor being shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gallery_test {

// The uppermost mapped top-level window containing the screen point; 0 when none is.
unsigned long TopWindowAt(const std::string& display, int x, int y);

struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    // Premultiplied ARGB, row by row.
    std::vector<uint32_t> pixels;
};

// The cursor shown now (XFixes); false when the server has no XFixes.
bool ShownCursor(const std::string& display, CursorImage* image);

} // namespace gallery_test
