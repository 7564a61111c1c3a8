/*
 * Reads the first two values of the window's icon property over a connection of its own; a display
 * that does not open, or a property of another shape, leaves the size at 0 and 0.
 */
#include "WindowIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

std::pair<long, long> WindowIconSize(const std::string& display, unsigned long window) {
    std::pair<long, long> size{0, 0};
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return size;
    Atom type;
    int format;
    unsigned long count;
    unsigned long after;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(connection, "_NET_WM_ICON", False);
    // Offset and length count 32-bit units, so the pixels after width and height stay unread.
    if (XGetWindowProperty(connection, window, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        count == 2 && format == 32) {
        // Format 32 properties come as longs.
        const long* values = reinterpret_cast<const long*>(data);
        size = {values[0], values[1]};
    }
    // Xlib may return data even when the checks above fail.
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(connection);
    return size;
}
