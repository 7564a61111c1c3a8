// Covering a window for a moment, so that the X server asks it to repaint what was covered.
// Apart from the tests so that Xlib's macros stay out of GoogleTest's headers.
#pragma once

#include <string>

// Maps a window of the test's own over window, then destroys it; false when the display
// cannot be opened.
bool CoverForAMoment(const std::string& display, unsigned long window);
