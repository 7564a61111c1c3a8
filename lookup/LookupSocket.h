// LookupSocket: the TCP connection of one lookup. It closes itself when it goes out of scope,
// also when the lookup thread is killed (cancelled) in one of its blocking calls: glibc
// unwinds a cancelled thread's stack and runs the destructor. Every blocking call here is a
// cancellation point; closing is not one, so the destructor never blocks or is cancelled.
#pragma once

#include <netinet/in.h>
#include <sys/types.h>

#include "SupportDefs.h"

class LookupSocket {
public:
    LookupSocket() = default;
    ~LookupSocket();
    LookupSocket(const LookupSocket&) = delete;
    LookupSocket& operator=(const LookupSocket&) = delete;

    bool Open();
    bool Connect(const sockaddr_in& address);
    // Sends all of data; a peer that has closed gives false, not SIGPIPE.
    bool Send(const char* data, size_t length);
    // Waits at most timeout microseconds for data, an end of stream or an error to read.
    bool WaitForData(int32 timeout);
    // At most size bytes: the count, 0 when the peer has closed, -1 on an error.
    ssize_t Receive(char* buffer, size_t size);
    void Close();

private:
    int fSocket = -1;
};
