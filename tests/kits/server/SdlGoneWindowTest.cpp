// X errors about windows that have gone, on a real X server. SDL wakes the server thread's
// event wait from other threads by sending its newest window a client message over a second
// connection; when that window is a menu that has just closed, the X server may handle the
// send after the window's destruction and answer BadWindow, which Xlib's default handler
// turns into the end of the process. This test sends that message to a closed pop-up itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DisplayServer.h"
#include "GuiSupport.h"
#include "Looper.h"
#include "WakeUpSender.h"

using BPrivate::DisplayServer;
using BPrivate::NativeWindowSpec;

namespace {

// The X server outlives the display server's connection to it (see GuiSupport.h).
gui::Xvfb& SharedXvfb() {
    static gui::Xvfb xvfb;
    return xvfb;
}

// Closed at exit after the display server, whose stop is registered later: its error is
// handled by the handler that SDL leaves installed once it has closed its own connections.
WakeUpSender* gClosedLast = nullptr;

void CloseLast() {
    delete gClosedLast;
}

NativeWindowSpec PopUp(const char* title) {
    NativeWindowSpec request;
    request.frame = BRect(100, 100, 299, 199);
    request.title = title;
    request.decorated = false;
    return request;
}

} // namespace

TEST(SdlGoneWindowTest, WakeUpsForAClosedPopUpLeaveTheProgramRunning) {
    gui::Xvfb& xvfb = SharedXvfb();
    ASSERT_TRUE(xvfb.Start());
    setenv("DISPLAY", xvfb.Display().c_str(), 1);
    unsetenv("VERBARIUM_DISPLAY");
    WakeUpSender now(xvfb.Display());
    gClosedLast = new WakeUpSender(xvfb.Display());
    ASSERT_TRUE(now.IsOpen() && gClosedLast->IsOpen());
    atexit(CloseLast);

    auto* events = new BLooper("pop-up events");
    events->Run();
    DisplayServer* server = DisplayServer::Default();
    const uint32 closed = server->CreateWindow(events, PopUp("Closed pop-up"));
    server->SetVisible(closed, true);
    const unsigned long id = gui::WaitForWindow(xvfb.Display(), "Closed pop-up");
    ASSERT_NE(id, 0u);
    server->DestroyWindow(closed);
    ASSERT_TRUE(now.WaitUntilGone(id));

    now.Send(id, true);
    gClosedLast->Send(id, false);

    const uint32 next = server->CreateWindow(events, PopUp("Next pop-up"));
    server->SetVisible(next, true);
    EXPECT_NE(gui::WaitForWindow(xvfb.Display(), "Next pop-up"), 0u);
    server->DestroyWindow(next);
    events->Lock();
    events->Quit();
}
