// SourceLookup: one lookup at a source of any type, run on the lookup thread. For a remote
// source (Run) it connects to the source's server (or to the proxy, for an HTTP source while
// the proxy setting is on), trying every address of the name in turn, IPv4 or IPv6, within
// 15 s; sends the source's OPEN text with the word filled in, reads the reply until the server
// closes or stays silent for about 1.1 s, decides whether it means no matches, is malformed or
// holds results, and hands it to the host's definition splitter. Every failure is reported
// through the host's SetError; the connection is closed on every path, a killed thread's
// included.
//
// A source of TYPE "local" is looked up the same way, except that its reply comes from the
// offline dictionary that LOCATION names (RunLocal): the reply is whole, so it goes on from
// the evaluation as a reply that the server ended by closing the connection. A source of
// TYPE "web" gets its reply from the page at the URL that LOCATION makes with the word filled
// in (RunWeb, in WebLookup.cpp), decoded and converted to UTF-8; a page that is not there
// (404, 410) means no matches.
#pragma once

#include <string>
#include <vector>

#include "String.h"
#include "SupportDefs.h"
#include "library/SourceFields.h"

class LocalDictionaries;
class LookupHost;
class LookupSocket;
struct LookupAddress;

class SourceLookup {
public:
    explicit SourceLookup(LookupHost& host);

    // 0 when the reply went to the splitter, -1 on every failure.
    int32 Run();
    // The same for a local source, its dictionary opened (once) through dictionaries.
    int32 RunLocal(LocalDictionaries& dictionaries);
    // The same for a web source.
    int32 RunWeb();

    // The number of positions at which marker occurs in text, ignoring case, each search
    // starting one byte after the previous hit (so overlapping occurrences count).
    static int32 CountOccurrences(const BString& text, const BString& marker);

private:
    enum ReceiveEnd { kReceiveFailed = -1, kServerClosed = 1, kServerSilent = 2, kTooLong = 3 };

    void Prepare();
    bool Connect(LookupSocket& socket);
    bool FindServer(std::vector<LookupAddress>& addresses);
    bool SendRequest(LookupSocket& socket);
    ReceiveEnd Receive(LookupSocket& socket, std::string& reply);
    // A string with room for the longest reply, and how far that room is resident.
    struct Room {
        std::string bytes;
        size_t ready = 0;
    };
    // The reply's chunks until it ends, into reply; shown is the room for the view's copy of
    // a large definition, made ready after the reply's own.
    ReceiveEnd ReceiveInto(LookupSocket& socket, Room& reply, Room& shown);
    // While the server is silent, makes a room ready a slice at a time, as far as the longest
    // reply may take, and stops as soon as data waits: the server's pauses (a large entry is
    // put together before it is sent) pay for the first touches of the memory that a reply
    // streaming in faster would otherwise pay page by page.
    static void PrepareRoom(LookupSocket& socket, Room& room);
    // Gives back what was made ready of the room past length bytes and its closing NUL.
    static void ReleaseRoom(Room& room, size_t length);
    // Whether the reply can be split; reports why not.
    bool Evaluate(ReceiveEnd end, const BString& reply);
    bool HasNoResults(const BString& reply);
    void CountItems(const BString& reply);
    // Splits a counted reply; a non-empty note replaces the splitter's last status.
    int32 HandOver(BString reply, const BString& note);
    const BString& Field(int32 field) const { return fFields[field]; }

    LookupHost& fHost;
    BString fFields[SourceField::COUNT];
    BString fWord;
};
