// BNetEndpoint: one IPv4 socket. Receive returns the bytes read, 0 when the peer closed, and
// a negative value on failure or when the timeout set with SetTimeout passed. Send sends all
// bytes (a closed peer gives an error, never SIGPIPE) and returns how many went out, or a
// negative value when none did. The timeout bounds each wait of Connect, Send and Receive
// (B_TIMED_OUT when it passed). Every wait is a cancellation point (killable thread).
#pragma once

#include <sys/socket.h>

#include "NetAddress.h"
#include "SupportDefs.h"

class BNetEndpoint {
public:
    explicit BNetEndpoint(int type = SOCK_STREAM);
    ~BNetEndpoint();
    BNetEndpoint(const BNetEndpoint&) = delete;
    BNetEndpoint& operator=(const BNetEndpoint&) = delete;

    status_t InitCheck() const { return fStatus; }
    status_t Connect(const BNetAddress& address);
    status_t Connect(const char* hostName, unsigned short port);
    // Microseconds; B_INFINITE_TIMEOUT (the default) or a negative value waits forever.
    void SetTimeout(bigtime_t timeout);
    int32 Send(const void* buffer, size_t size, int flags = 0);
    int32 Receive(void* buffer, size_t size, int flags = 0);
    void Close();
    int Socket() const { return fSocket; }

private:
    int fSocket = -1;
    status_t fStatus = B_NO_INIT;
    bigtime_t fTimeout = -1;
};
