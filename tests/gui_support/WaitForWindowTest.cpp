// The window wait of the GUI tests, on a real X server: it ends once the window can be used.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "GuiSupport.h"

// Last: the X11 headers define macros (None, Status) that clash with the others.
#include <X11/Xlib.h>

namespace {

TEST(WaitForWindowTest, EndsOnlyOnceTheWindowIsMapped) {
    gui::Xvfb xvfb;
    ASSERT_TRUE(xvfb.Start());
    Display* connection = XOpenDisplay(xvfb.Display().c_str());
    ASSERT_NE(connection, nullptr);
    // Named at once and mapped a second later, as a program on a busy machine does it.
    const Window window =
        XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(connection, window, "Slow window");
    XSync(connection, False);
    std::atomic<bool> mapping = false;
    std::thread mapper([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        mapping = true;
        XMapWindow(connection, window);
        XSync(connection, False);
    });
    const unsigned long found = gui::WaitForWindow(xvfb.Display(), "^Slow window$");
    EXPECT_TRUE(mapping) << "the wait ended before the window was mapped";
    mapper.join();
    EXPECT_EQ(found, window);
    XCloseDisplay(connection);
}

} // namespace
