// The icon an X window shows, read as a window manager reads it. Apart from the tests so that
// Xlib's macros stay out of GoogleTest's headers.
#pragma once

#include <string>
#include <utility>

// The width and height that the window's _NET_WM_ICON starts with; 0 and 0 when the window
// has no icon.
std::pair<long, long> WindowIconSize(const std::string& display, unsigned long window);
