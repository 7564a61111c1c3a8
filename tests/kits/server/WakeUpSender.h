// A connection of the test process's own to the X server that sends windows the client message
// SDL sends to wake its event wait. Apart from the tests so that Xlib's macros stay out of
// GoogleTest's headers.
#pragma once

#include <string>

class WakeUpSender {
public:
    explicit WakeUpSender(const std::string& display);
    // Closing waits for the server's answers to what was sent, and handles their errors.
    ~WakeUpSender();
    WakeUpSender(const WakeUpSender&) = delete;
    WakeUpSender& operator=(const WakeUpSender&) = delete;

    bool IsOpen() const { return fConnection != nullptr; }
    // Waits until the X server has destroyed window (it is no child of the root window any
    // more); false when it still is after ten seconds.
    bool WaitUntilGone(unsigned long window);
    // With sync the server's answer, an error included, is handled before this returns;
    // otherwise at the next exchange or when the connection closes.
    void Send(unsigned long window, bool sync);

private:
    struct _XDisplay* fConnection;
};
