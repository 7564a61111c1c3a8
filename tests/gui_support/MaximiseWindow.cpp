// Kept apart: the X11 headers define macros (None, Status) that clash with other headers.
#include <X11/Xlib.h>

#include "GuiSupport.h"

namespace gui {

bool SetMaximised(const std::string& display, unsigned long window, bool maximised) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    // What a window manager's maximise button does: _NET_WM_STATE, sent to the root window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximised ? 1 : 0;
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] =
        static_cast<long>(XInternAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    // From an application, as a pager's request would say 2.
    event.xclient.data.l[3] = 1;
    Status sent = XSendEvent(connection, DefaultRootWindow(connection), False,
                             SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(connection);
    XCloseDisplay(connection);
    return sent != 0;
}

} // namespace gui
