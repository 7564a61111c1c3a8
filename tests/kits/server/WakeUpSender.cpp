/*
 * Holds one Xlib connection from construction to destruction and uses it both to look for a window
 * among the root's children and to send that window a client message. To reach a destroyed window,
 * call WaitUntilGone before Send; both need a connection that IsOpen confirms.
 */
#include "WakeUpSender.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

WakeUpSender::WakeUpSender(const std::string& display)
    : fConnection(XOpenDisplay(display.c_str())) {}

WakeUpSender::~WakeUpSender() {
    if (fConnection != nullptr)
        XCloseDisplay(fConnection);
}

bool WakeUpSender::WaitUntilGone(unsigned long window) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        Window root;
        Window parent;
        Window* children = nullptr;
        unsigned int count = 0;
        // Zero means that the query failed, which says nothing about the window, so it is not
        // reported as gone.
        if (XQueryTree(fConnection, DefaultRootWindow(fConnection), &root, &parent, &children,
                       &count) == 0)
            return false;
        // With no children the count is 0 and the search ends at once, as absent.
        const bool present = std::find(children, children + count, window) != children + count;
        if (children != nullptr)
            XFree(children);
        if (!present)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void WakeUpSender::Send(unsigned long window, bool sync) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(fConnection, "_SDL_WAKEUP", False);
    event.xclient.format = 8;
    XSendEvent(fConnection, window, False, NoEventMask, &event);
    if (sync)
        XSync(fConnection, False);
    else
        XFlush(fConnection);
}
