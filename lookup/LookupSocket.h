// LookupSocket: the TCP connection of one lookup. It closes itself when it goes out of scope,
// also when the lookup thread is killed (cancelled) in one of its blocking calls: glibc
// unwinds a cancelled thread's stack and runs the destructor. Every blocking call here is a
// cancellation point; closing is not one, so the destructor never blocks or is cancelled.
//
// What arrives is read from the kernel in pieces of up to kReadAhead bytes and handed out in
// the sizes asked for: a reply of megabytes taken a kilobyte at a time would otherwise cost a
// system call (and an acknowledgement to the server) for every kilobyte.
#pragma once

#include <memory>
#include <sys/socket.h>
#include <sys/types.h>
#include <vector>

#include "SupportDefs.h"

// One address of a server, IPv4 or IPv6, port included.
struct LookupAddress {
    sockaddr_storage address = {};
    socklen_t length = 0;
};

class LookupSocket {
public:
    LookupSocket() = default;
    ~LookupSocket();
    LookupSocket(const LookupSocket&) = delete;
    LookupSocket& operator=(const LookupSocket&) = delete;

    bool Open(int family = AF_INET);
    // Tries the addresses in order until one accepts, all of them within timeoutMs. Each
    // attempt after the first, and one for another address family, gets a fresh socket.
    bool Connect(const std::vector<LookupAddress>& addresses, int32 timeoutMs);
    // Sends all of data; a peer that has closed gives false, not SIGPIPE.
    bool Send(const char* data, size_t length);
    // Waits at most timeout microseconds for data, an end of stream or an error to read;
    // true at once when bytes read ahead are waiting.
    bool WaitForData(int32 timeout);
    // At most size bytes: the count, 0 when the peer has closed, -1 on an error.
    ssize_t Receive(char* buffer, size_t size);
    // The same without waiting: kNothingYet when nothing is there to read.
    static constexpr ssize_t kNothingYet = -2;
    ssize_t ReceiveReady(char* buffer, size_t size);
    void Close();

    static constexpr size_t kReadAhead = 64 * 1024;

private:
    bool ConnectOne(const LookupAddress& address, int64 deadline);
    // Reads what the kernel has (waiting for it unless flags say MSG_DONTWAIT) into the
    // read-ahead buffer, which is empty, and hands out up to size bytes of it.
    ssize_t Fill(char* buffer, size_t size, int flags);
    ssize_t TakeBuffered(char* buffer, size_t size);

    int fSocket = -1;
    int fFamily = AF_UNSPEC;
    std::unique_ptr<char[]> fReadAhead;
    size_t fBufferedStart = 0;
    size_t fBufferedEnd = 0;
};
