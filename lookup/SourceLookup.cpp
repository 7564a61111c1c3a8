#include "lookup/SourceLookup.h"

#include <algorithm>
#include <arpa/inet.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <utility>
#include <vector>

#include "MemoryAhead.h"
#include "app/Constants.h"
#include "lookup/LocalDictionaries.h"
#include "lookup/LookupHost.h"
#include "lookup/LookupLimits.h"
#include "lookup/LookupSocket.h"
#include "lookup/LookupTexts.h"

namespace {

constexpr int32 kPollTimeout = 50000;
// More than this many empty waits in a row (about 1.1 s) means the server has gone silent.
constexpr int32 kIdleLimit = 20;
constexpr size_t kChunkSize = 1023;
// While the server is silent, the reply's room is made ready this much at a time, with a look
// for data between slices (see PrepareRoom).
constexpr size_t kRoomSlice = 256 * 1024;

// Every address of a host name or a numeric address, IPv4 and IPv6, in the resolver's order,
// each with the port. getaddrinfo, unlike gethostbyname, is safe on several threads at once.
std::vector<LookupAddress> Resolve(const char* name, uint16 port) {
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<LookupAddress> addresses;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6)
            continue;
        LookupAddress address;
        std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        if (entry->ai_family == AF_INET)
            reinterpret_cast<sockaddr_in*>(&address.address)->sin_port = htons(port);
        else
            reinterpret_cast<sockaddr_in6*>(&address.address)->sin6_port = htons(port);
        addresses.push_back(address);
    }
    freeaddrinfo(found);
    return addresses;
}

// strtol on the platform's 32-bit long: leading blanks and a sign, digits up to the first
// other character, 0 without digits, the value clamped to 32 bits.
int32 ParsePort(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32(value);
}

} // namespace

SourceLookup::SourceLookup(LookupHost& host) : fHost(host) {}

int32 SourceLookup::Run() {
    Prepare();

    LookupSocket socket;
    if (!socket.Open()) {
        fHost.SetError("Error binding to socket");
        return -1;
    }
    fHost.SetStatus("Socket Created", true, true);
    if (!Connect(socket) || !SendRequest(socket))
        return -1;

    std::string received;
    const ReceiveEnd end = Receive(socket, received);
    BString reply(std::move(received));
    if (!Evaluate(end, reply))
        return -1;

    CountItems(reply);
    // The server may have closed already; what the send gives does not matter.
    const BString& closeText = Field(SourceField::CLOSE);
    socket.Send(closeText.String(), size_t(closeText.Length()));
    socket.Close();
    return HandOver(std::move(reply), BString());
}

int32 SourceLookup::RunLocal(LocalDictionaries& dictionaries) {
    Prepare();
    const BString& location = Field(SourceField::LOCATION);
    std::printf("LocalSearch:\tLooking up \"%s\" in %s\n", fWord.String(), location.String());
    BString reply;
    BString note;
    if (dictionaries.BuildDefineReply(location.String(), fWord.String(), &reply, &note) != B_OK) {
        fHost.SetError(note.String());
        return -1;
    }
    if (!Evaluate(kServerClosed, reply))
        return -1;
    CountItems(reply);
    return HandOver(std::move(reply), note);
}

int32 SourceLookup::HandOver(BString reply, const BString& note) {
    if (fHost.lastDefinition < 0) {
        fHost.SetError("Could not seperate results");
        fHost.SetWindowTitle(TITLE_NO_RESULTS);
        return -1;
    }
    fHost.SplitDefinitions(std::move(reply));
    // The splitter ends on "Done"; the note says what the definitions shown are instead (the
    // word's near headwords). A splitter that failed has said why already.
    if (!note.IsEmpty() && fHost.searchState == SEARCH_SHOWN)
        fHost.SetStatus(note.String(), true, true);
    fHost.SetLookupLabel("Clear");
    fHost.searchThread = 0;
    return 0;
}

void SourceLookup::Prepare() {
    fHost.GetSourceFields(fFields);
    fHost.searchState = SEARCH_RUNNING;
    fHost.lookupFailed = false;
    fWord = fHost.GetWordText();
    fWord.RemoveAll("\t");
    fWord.RemoveAll("\n");
    fWord.RemoveAll("\r");
    for (int32 i = 0; i < SourceField::COUNT; i++)
        std::printf("RemoteSearch:\t%i is \"%s\"\n", int(i), fFields[i].String());
    fHost.currentDefinition = 0;
    fHost.lastDefinition = 0;
}

bool SourceLookup::Connect(LookupSocket& socket) {
    std::vector<LookupAddress> addresses;
    if (!FindServer(addresses))
        return false;
    if (!socket.Connect(addresses, kConnectTimeoutMs)) {
        fHost.SetError("Error connecting to source");
        return false;
    }
    fHost.SetStatus("Connected to source", true, true);
    return true;
}

bool SourceLookup::FindServer(std::vector<LookupAddress>& addresses) {
    // Only an HTTP field of exactly "yes" goes through the proxy.
    const bool throughProxy = fHost.GetProxy() && Field(SourceField::HTTP) == "yes";
    if (throughProxy) {
        addresses = Resolve(fHost.GetProxyAddr().String(), uint16(fHost.GetProxyPort()));
        if (addresses.empty())
            fHost.SetError("Error finding proxy server");
    } else {
        addresses = Resolve(Field(SourceField::LOCATION).String(),
                            uint16(ParsePort(Field(SourceField::PORT).String())));
        if (addresses.empty())
            fHost.SetError("Error finding server");
    }
    return !addresses.empty();
}

bool SourceLookup::SendRequest(LookupSocket& socket) {
    BString request(Field(SourceField::OPEN));
    request.IReplaceAll("$word", fWord.String());
    request.IReplaceAll("$version", APP_VERSION);
    std::printf("RemoteSearch:\tSource: %s\n", request.String());
    if (!socket.Send(request.String(), size_t(request.Length()))) {
        fHost.SetError("Error sending request");
        return false;
    }
    fHost.SetStatus(kTextRequestSent, true, true);
    return true;
}

SourceLookup::ReceiveEnd SourceLookup::Receive(LookupSocket& socket, std::string& reply) {
    // Room for the longest reply taken, not yet memory in use: a large reply then grows in
    // place, never copied again and again as it doubles.
    Room received;
    Room shown;
    received.bytes.reserve(size_t(kReplyLimit) + kChunkSize);
    shown.bytes.reserve(received.bytes.capacity());
    const ReceiveEnd end = ReceiveInto(socket, received, shown);
    // The room made ready and not filled goes back: a short reply from a slow server keeps no
    // more memory than it needs.
    const size_t length = received.bytes.size();
    ReleaseRoom(received, length);
    if (length >= size_t(kLargeReply)) {
        ReleaseRoom(shown, length);
        fHost.KeepShownRoom(std::move(shown.bytes));
    }
    reply = std::move(received.bytes);
    return end;
}

SourceLookup::ReceiveEnd SourceLookup::ReceiveInto(LookupSocket& socket, Room& room, Room& shown) {
    std::string& reply = room.bytes;
    BString progress(kTextReceiving);
    int64 received = 0;
    int32 idle = 0;
    bool preparedToShow = false;
    for (;;) {
        char chunk[kChunkSize + 1];
        // What has arrived already is read without a wait: a large reply comes in thousands
        // of chunks, and a wait for each costs a system call more.
        ssize_t count = socket.ReceiveReady(chunk, kChunkSize);
        if (count == LookupSocket::kNothingYet) {
            if (!preparedToShow) {
                fHost.PrepareToShow();
                preparedToShow = true;
            }
            // The reply's room first, as it fills first.
            PrepareRoom(socket, room);
            if (room.ready >= reply.capacity())
                PrepareRoom(socket, shown);
            if (!socket.WaitForData(kPollTimeout)) {
                if (idle > kIdleLimit)
                    return kServerSilent;
                idle++;
                continue;
            }
            count = socket.Receive(chunk, kChunkSize);
        }
        if (count < 0) {
            fHost.SetError("Error recieving data");
            return kReceiveFailed;
        }
        chunk[count] = '\0';
        if (count == 0) {
            progress << " Done";
        } else {
            idle = 0;
            progress << " .";
        }
        fHost.SetStatus(progress.String(), true, true);
        std::printf("RemoteSearch: Buffer follows, %i bytes long\n%s\n\t\t\t\t\n"
                    "------------------------------\n",
                    int(count), chunk);
        // A NUL byte ends what is taken of the chunk.
        reply.append(chunk, strnlen(chunk, size_t(count)));
        received += count;
        if (count == 0)
            return kServerClosed;
        if (received > kReplyLimit)
            return kTooLong;
    }
}

void SourceLookup::PrepareRoom(LookupSocket& socket, Room& room) {
    room.ready = std::max(room.ready, room.bytes.size());
    while (room.ready < room.bytes.capacity() && !socket.WaitForData(0)) {
        const size_t slice = std::min(kRoomSlice, room.bytes.capacity() - room.ready);
        BPrivate::PrepareMemory(room.bytes.data() + room.ready, slice);
        room.ready += slice;
    }
}

void SourceLookup::ReleaseRoom(Room& room, size_t length) {
    const size_t used = length + 1;
    if (room.ready > used)
        BPrivate::ReleaseMemory(room.bytes.data() + used, room.ready - used);
    room.ready = std::min(room.ready, used);
}

bool SourceLookup::Evaluate(ReceiveEnd end, const BString& reply) {
    if (end == kReceiveFailed)
        return false;
    if (end == kTooLong) {
        fHost.SetError(kTextMalformed);
        fHost.lookupFailed = true;
        return false;
    }
    if (HasNoResults(reply)) {
        fHost.SetError(kTextNoMatches);
        fHost.SetWindowTitle(TITLE_NO_RESULTS);
        return false;
    }
    std::printf("RemoteSearch:\tFinal buffer\n%s\n------------------------------\n",
                reply.String());
    // A reply the server ended by closing is taken as it is; one it left open must be whole.
    if (end == kServerSilent && reply.IFindFirst(Field(SourceField::LIST_END)) < 0) {
        fHost.SetError(kTextMalformed);
        fHost.lookupFailed = true;
        return false;
    }
    return true;
}

bool SourceLookup::HasNoResults(const BString& reply) {
    BString noResults(Field(SourceField::NO_RESULTS));
    noResults.IReplaceAll("$word", fWord.String());
    // An empty text would be found in every reply; like "NULL", it stands for none.
    if (noResults.ICompare("NULL") == 0 || noResults.IsEmpty())
        return false;
    return reply.IFindFirst(noResults) >= 0;
}

int32 SourceLookup::CountOccurrences(const BString& text, const BString& marker) {
    int32 count = 0;
    for (int32 at = text.IFindFirst(marker); at >= 0; at = text.IFindFirst(marker, at + 1))
        count++;
    return count;
}

void SourceLookup::CountItems(const BString& reply) {
    const int32 count = CountOccurrences(reply, Field(SourceField::ITEM_START));
    fHost.lastDefinition = count - 1;
    fHost.definitions.assign(size_t(count), BString());
    std::printf("RemoteSearch:\tThere are approximately %i defs.\n", int(fHost.lastDefinition));
}
