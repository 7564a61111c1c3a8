/*
 * Opens a connection of its own, lays a black window of the same size over the given one for 200
 * ms and destroys it, which exposes the area beneath again.
 */
#include "CoverWindow.h"

#include <X11/Xlib.h>

#include <unistd.h>

bool CoverForAMoment(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    XWindowAttributes covered;
    XGetWindowAttributes(connection, window, &covered);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(connection, window, covered.root, 0, 0, &x, &y, &child);
    const Window cover = XCreateSimpleWindow(connection, covered.root, x, y,
                                             unsigned(covered.width), unsigned(covered.height), 0,
                                             0, BlackPixel(connection, DefaultScreen(connection)));
    XSetWindowAttributes attributes;
    // Set before mapping, so that a window manager neither moves nor decorates the cover.
    attributes.override_redirect = True;
    XChangeWindowAttributes(connection, cover, CWOverrideRedirect, &attributes);
    XMapRaised(connection, cover);
    // The 200 ms count from when the server has handled the mapping.
    XSync(connection, False);
    usleep(200000);
    XDestroyWindow(connection, cover);
    XCloseDisplay(connection);
    return true;
}
