// What a window manager and its clients ask of a window by client messages. Kept apart: the
// X11 headers define macros (None, Status) that clash with other headers.
#include <X11/Xlib.h>

#include <functional>

#include "GuiSupport.h"

namespace gui {

namespace {

// Sends a client message of this type about window to receiver (the root window when 0),
// its data words filled in by fill.
bool SendClientMessage(const std::string& display, unsigned long window, unsigned long receiver,
                       long eventMask, const char* type,
                       const std::function<void(Display*, long* data)>& fill) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, type, False);
    event.xclient.format = 32;
    fill(connection, event.xclient.data.l);
    Status sent = XSendEvent(connection, receiver != 0 ? receiver : DefaultRootWindow(connection),
                             False, eventMask, &event);
    XFlush(connection);
    XCloseDisplay(connection);
    return sent != 0;
}

long AtomOf(Display* connection, const char* name) {
    return static_cast<long>(XInternAtom(connection, name, False));
}

} // namespace

bool CloseWindow(const std::string& display, unsigned long window) {
    return SendClientMessage(display, window, window, NoEventMask, "WM_PROTOCOLS",
                             [](Display* connection, long* data) {
                                 data[0] = AtomOf(connection, "WM_DELETE_WINDOW");
                                 data[1] = CurrentTime;
                             });
}

bool SetMaximised(const std::string& display, unsigned long window, bool maximised) {
    // To the root window, as a maximise button asks; the last word says an application asks.
    return SendClientMessage(display, window, 0, SubstructureRedirectMask | SubstructureNotifyMask,
                             "_NET_WM_STATE", [maximised](Display* connection, long* data) {
                                 data[0] = maximised ? 1 : 0;
                                 data[1] = AtomOf(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
                                 data[2] = AtomOf(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
                                 data[3] = 1;
                             });
}

} // namespace gui
