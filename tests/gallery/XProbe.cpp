// Kept apart: the X11 headers define macros (None, Status) that clash with other headers.
#include "XProbe.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace gallery_test {

namespace {

// A window may go away between listing it and asking about it; Xlib's default handler would
// end the test for that.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// Closes the connection when it goes out of scope.
struct Connection {
    explicit Connection(const std::string& display) : x(XOpenDisplay(display.c_str())) {
        XSetErrorHandler(IgnoreError);
    }
    ~Connection() {
        if (x != nullptr)
            XCloseDisplay(x);
    }
    Display* x;
};

bool Holds(const XWindowAttributes& window, int x, int y) {
    return window.map_state == IsViewable && x >= window.x && x < window.x + window.width &&
           y >= window.y && y < window.y + window.height;
}

} // namespace

unsigned long TopWindowAt(const std::string& display, int x, int y) {
    Connection connection(display);
    if (connection.x == nullptr)
        return 0;
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection.x, DefaultRootWindow(connection.x), &root, &parent, &children,
                   &count) == 0)
        return 0;
    unsigned long found = 0;
    // Children come in stacking order, the lowest first.
    for (unsigned int index = count; index-- > 0 && found == 0;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(connection.x, children[index], &attributes) != 0 &&
            Holds(attributes, x, y))
            found = children[index];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool ShownCursor(const std::string& display, CursorImage* image) {
    Connection connection(display);
    int eventBase;
    int errorBase;
    if (connection.x == nullptr || !XFixesQueryExtension(connection.x, &eventBase, &errorBase))
        return false;
    XFixesCursorImage* shown = XFixesGetCursorImage(connection.x);
    if (shown == nullptr)
        return false;
    image->width = shown->width;
    image->height = shown->height;
    image->hotX = shown->xhot;
    image->hotY = shown->yhot;
    // Xlib hands the 32-bit pixels over in unsigned longs.
    image->pixels.assign(shown->pixels, shown->pixels + shown->width * shown->height);
    XFree(shown);
    return true;
}

} // namespace gallery_test
