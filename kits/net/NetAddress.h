// BNetAddress: an IPv4 address and port, set from a host name.
#pragma once

#include <netinet/in.h>

#include "SupportDefs.h"

class BNetAddress {
public:
    BNetAddress() = default;
    BNetAddress(const char* hostName, unsigned short port);
    // Resolves the host name; InitCheck tells whether it worked.
    status_t SetTo(const char* hostName, unsigned short port);
    status_t InitCheck() const { return fStatus; }
    status_t GetAddr(sockaddr_in& address) const;

private:
    sockaddr_in fAddress{};
    status_t fStatus = B_NO_INIT;
};
