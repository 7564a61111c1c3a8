/*
 * Puts a bare window over the whole screen and reads the stacking order, each over an X connection
 * of its own; the cover's connection stays open for the object's life, because the server destroys
 * a client's windows when its connection closes.
 */
#include <X11/Xlib.h>

#include "XCover.h"

namespace {

Display* Connection(void* connection) {
    return static_cast<Display*>(connection);
}

} // namespace

XCover::~XCover() {
    if (fConnection != nullptr)
        XCloseDisplay(Connection(fConnection));
}

bool XCover::Open(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    fConnection = connection;
    const int screen = DefaultScreen(connection);
    fWindow =
        XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0,
                            DisplayWidth(connection, screen), DisplayHeight(connection, screen), 0,
                            BlackPixel(connection, screen), WhitePixel(connection, screen));
    XMapRaised(connection, fWindow);
    // Waits until the server has handled the requests, so the cover is already mapped when a
    // caller next reads the stacking order over another connection.
    XSync(connection, False);
    return true;
}

std::vector<unsigned long> StackingOrder(const std::string& display) {
    std::vector<unsigned long> order;
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return order;
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count) !=
        0) {
        order.assign(children, children + count);
        // Xlib allocates the list and leaves it to the caller to free.
        XFree(children);
    }
    XCloseDisplay(connection);
    return order;
}
