/*
 * Resolves a host name to an IPv4 address and keeps it with the outcome, which GetAddr checks
 * before it hands the address out.
 */
#include "NetAddress.h"

#include <netdb.h>
#include <sys/socket.h>

BNetAddress::BNetAddress(const char* hostName, unsigned short port) {
    SetTo(hostName, port);
}

status_t BNetAddress::SetTo(const char* hostName, unsigned short port) {
    // Cleared first, so that a failed call leaves no earlier address behind.
    fAddress = sockaddr_in{};
    if (hostName == nullptr || hostName[0] == '\0')
        return fStatus = B_BAD_VALUE;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int result = getaddrinfo(hostName, nullptr, &hints, &found);
    if (result != 0) {
        if (result == EAI_MEMORY)
            return fStatus = B_NO_MEMORY;
        return fStatus = B_NAME_NOT_FOUND;
    }
    // The hints admit only AF_INET, so the first result is a sockaddr_in; it must be copied before
    // the list is freed.
    fAddress = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    fAddress.sin_port = htons(port);
    return fStatus = B_OK;
}

status_t BNetAddress::GetAddr(sockaddr_in& address) const {
    if (fStatus == B_OK)
        address = fAddress;
    return fStatus;
}
