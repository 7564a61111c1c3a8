/*
 * Runs dictionary lookups against a scripted server on the local machine and checks what the
 * window is left with: definitions, title, label, state and error events. A test picks a server
 * behaviour with Serve, may then change fields of the host, runs Lookup and compares. Serve has to
 * come before such changes because it fills in the source itself. Two further tests drive
 * LookupSocket directly, for address order and piecewise reading. The failure tests pin which
 * error text a fault ends in and whether the lookup returns 0 or -1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "FaultServer.h"
#include "FullListenQueue.h"
#include "LookupRun.h"
#include "Ports.h"
#include "TestHome.h"
#include "TestSources.h"
#include "lookup/LookupSocket.h"

namespace {

using Texts = std::vector<std::string>;
using Behaviour = FaultServer::Behaviour;

// Two items, each opened by a 151 line and ended by a lone dot; the 250 line after them ends the
// list. Other tests cut or alter such a reply to see what the lookup depends on.
const std::string kReply = "220 test server\r\n"
                           "150 2 definitions retrieved\r\n"
                           "151 \"house\" test \"Test\"\r\nhouse\r\n  one\r\n.\r\n"
                           "151 \"house\" test \"Test\"\r\nhouse\r\n  two\r\n.\r\n"
                           "250 ok\r\n221 bye\r\n";
// What splitting leaves of kReply: the 151 codes, the carriage returns and the lone dots are gone,
// the line breaks and indents stay.
const Texts kDefinitions = {"\"house\" test \"Test\"\nhouse\n  one",
                            "\"house\" test \"Test\"\nhouse\n  two"};

class SourceLookupTest : public testing::Test {
protected:
    // Starts a fault server and points the host's source at it.
    FaultServer& Serve(Behaviour behaviour, const std::string& reply = kReply, bool ipv6 = false) {
        // A second call in one test replaces the earlier server, which is destroyed on this
        // assignment.
        faultServer = std::make_unique<FaultServer>(behaviour, reply);
        const std::string error = faultServer->Start(ipv6);
        EXPECT_EQ(error, "");
        SetDictSource(host, faultServer->Port(), "test");
        host.word = "house";
        // Not 0, so that the tests can see a finished lookup set it back to 0.
        host.searchThread = 42;
        return *faultServer;
    }

    // Expects the lookup to have failed with text, as SetError reports it.
    void ExpectError(const std::string& text, const char* title = "Verbarium... Error") {
        const Texts events = host.Events();
        ASSERT_GE(events.size(), 2u);
        const auto error = std::find(events.begin(), events.end(), "error: " + text);
        EXPECT_NE(error, events.end())
            << "no error " << text << " in " << testing::PrintToString(events);
        EXPECT_EQ(host.title, title);
        EXPECT_EQ(host.label, "Clear");
        EXPECT_TRUE(host.lookupFailed);
        // A failed lookup ends in state 1, a successful one in state 2.
        EXPECT_EQ(host.searchState, 1);
        EXPECT_EQ(host.searchThread, 0);
    }

    int32 Lookup() { return RunLookup(host, &printed); }

    TestHome home;
    MemoryHost host;
    std::string printed;
    std::unique_ptr<FaultServer> faultServer;
};

TEST_F(SourceLookupTest, GoodReplyIsSplitAndShown) {
    FaultServer& server = Serve(Behaviour::kReply);
    EXPECT_EQ(Lookup(), 0);
    EXPECT_EQ(server.Request(), "DEFINE test \"house\"\r\nQUIT\r\n");
    EXPECT_EQ(host.UsedDefinitions(), kDefinitions);
    EXPECT_EQ(host.searchState, 2);
    EXPECT_EQ(host.searchThread, 0);
    EXPECT_EQ(host.label, "Clear");
    EXPECT_FALSE(host.lookupFailed);
    // The title counts from 1, the statuses below from 0: two definitions give "1 of 2" here but
    // "0 of 1" and "1 of 1" there.
    EXPECT_EQ(host.title, "Verbarium: 1 of 2");
    EXPECT_EQ(host.shownText, kDefinitions[0]);

    const Texts statuses = host.Statuses();
    // Four statuses are compared from the front and five from the back; with fewer than five, the
    // index size - 5 below would wrap round.
    ASSERT_GE(statuses.size(), 9u);
    EXPECT_EQ(
        Texts(statuses.begin(), statuses.begin() + 4),
        (Texts{"Socket Created", "Connected to source", "Request Sent", "Receiving response ."}));
    EXPECT_EQ(Texts(statuses.end() - 4, statuses.end()),
              (Texts{"Splitting definitions", "Found definition 0 of 1", "Found definition 1 of 1",
                     "Done"}));
    const std::string& received = statuses[statuses.size() - 5];
    EXPECT_EQ(received.rfind("Receiving response .", 0), 0u);
    EXPECT_EQ(received.substr(received.size() - 5), " Done");

    for (const char* line : {"RemoteSearch:\t0 is \"Test\"\n", "RemoteSearch:\t15 is \"552 \"\n",
                             "RemoteSearch:\tSource: DEFINE test \"house\"\r\nQUIT\r\n\n",
                             "RemoteSearch: Buffer follows, 0 bytes "
                             "long\n\n\t\t\t\t\n------------------------------\n",
                             "RemoteSearch:\tFinal buffer\n220 test server\r\n",
                             "RemoteSearch:\tThere are approximately 1 defs.\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << "missing " << line;
}

TEST_F(SourceLookupTest, RequestCarriesTheWordAndTheVersion) {
    FaultServer& server = Serve(Behaviour::kReply);
    host.fields[SourceField::OPEN] = "GET /$WORD?v=$Version HTTP/1.0\r\n\r\n";
    // The tab and space shrink to one space, and so do the line break and space after "words",
    // which keeps the request on one line. $version is filled in even inside the word, giving "two
    // words 0.9.5". The variables match whatever their case.
    host.word = "two\t words\r\n $version";
    Lookup();
    EXPECT_EQ(server.Request(), "GET /two words 0.9.5?v=0.9.5 HTTP/1.0\r\n\r\n");
}

TEST_F(SourceLookupTest, PortFieldIsReadLikeStrtol) {
    FaultServer& server = Serve(Behaviour::kReply);
    const int port = server.Port();
    // Each form must reach the same server. The last one relies on the port being cut to 16 bits:
    // 40000 + 65536 = 105536 comes back to 40000.
    for (const std::string& field : {std::to_string(port) + "abc", "  +" + std::to_string(port),
                                     std::to_string(port + 65536)}) {
        host.fields[SourceField::PORT] = field.c_str();
        EXPECT_EQ(Lookup(), 0) << "port field " << field;
        EXPECT_EQ(host.searchState, 2) << "port field " << field;
    }
    // Without digits strtol gives 0, a port the server is not on, so the connection fails.
    host.fields[SourceField::PORT] = "letters";
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Error connecting to source");
}

TEST_F(SourceLookupTest, ServerThatCannotBeFound) {
    Serve(Behaviour::kReply);
    host.fields[SourceField::LOCATION] = "";
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Error finding server");
}

TEST_F(SourceLookupTest, ServerOnIpv6IsReached) {
    Serve(Behaviour::kReply, kReply, true);
    host.fields[SourceField::LOCATION] = "::1";
    EXPECT_EQ(Lookup(), 0);
    EXPECT_EQ(host.UsedDefinitions(), kDefinitions);
}

// A name's addresses are tried in order: one refusing the connection is passed over.
TEST(LookupSocketTest, ConnectTriesEveryAddressInOrder) {
    FaultServer server(Behaviour::kReply, kReply);
    ASSERT_EQ(server.Start(true), "");
    LookupAddress refusing, accepting;
    auto* in4 = reinterpret_cast<sockaddr_in*>(&refusing.address);
    in4->sin_family = AF_INET;
    in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Nothing listens on a port just found free, so the loopback refuses at once instead of timing
    // out.
    in4->sin_port = htons(uint16(FindFreePort()));
    refusing.length = sizeof(sockaddr_in);
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&accepting.address);
    in6->sin6_family = AF_INET6;
    in6->sin6_addr = in6addr_loopback;
    in6->sin6_port = htons(uint16(server.Port()));
    accepting.length = sizeof(sockaddr_in6);

    LookupSocket socket;
    ASSERT_TRUE(socket.Open());
    // The failed call must leave the socket fit for another Connect, as the next line uses the
    // same object.
    EXPECT_FALSE(socket.Connect({refusing}, 1000));
    EXPECT_TRUE(socket.Connect({refusing, accepting}, 1000));
    EXPECT_TRUE(socket.Send("x\r\n", 3));
    EXPECT_TRUE(socket.WaitForData(2000000));
}

// What is read ahead of the kernel is handed out in the sizes asked for: a large reply comes
// whole, in pieces no larger than asked, and the end of stream only after the last of them.
TEST(LookupSocketTest, LargeReplyComesWholeInPiecesAsAsked) {
    std::string reply;
    // The numbered lines make a lost, doubled or swapped piece change the text; the size, over
    // three read-ahead buffers, forces refills.
    for (int i = 0; reply.size() < 3 * LookupSocket::kReadAhead + 100; i++)
        reply += "line " + std::to_string(i) + "\r\n";
    FaultServer server(Behaviour::kReply, reply);
    ASSERT_EQ(server.Start(false), "");
    LookupAddress address;
    auto* in4 = reinterpret_cast<sockaddr_in*>(&address.address);
    in4->sin_family = AF_INET;
    in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    in4->sin_port = htons(uint16(server.Port()));
    address.length = sizeof(sockaddr_in);
    LookupSocket socket;
    ASSERT_TRUE(socket.Open());
    ASSERT_TRUE(socket.Connect({address}, 2000));
    ASSERT_TRUE(socket.Send("x\r\n", 3));

    std::string received;
    bool readyRead = false;
    // Going on while the sizes are equal leaves a turn for the end of stream, read as 0; surplus
    // bytes end the loop and fail the size check.
    for (int turn = 0; received.size() <= reply.size(); turn++) {
        char piece[1023];
        // Pieces both ways: without a wait, and after one.
        ssize_t count =
            turn % 2 == 0 ? socket.ReceiveReady(piece, sizeof(piece)) : LookupSocket::kNothingYet;
        if (count == LookupSocket::kNothingYet) {
            ASSERT_TRUE(socket.WaitForData(2000000));
            count = socket.Receive(piece, sizeof(piece));
        } else {
            readyRead = true;
        }
        ASSERT_GE(count, 0);
        ASSERT_LE(count, ssize_t(sizeof(piece)));
        if (count == 0)
            break;
        received.append(piece, size_t(count));
    }
    // Without this the test could pass with every piece read after a wait.
    EXPECT_TRUE(readyRead);
    EXPECT_EQ(received.size(), reply.size());
    EXPECT_TRUE(received == reply);
}

// A server whose listen queue is full drops the handshake; without a bound the kernel retries
// for about two minutes.
TEST_F(SourceLookupTest, FullListenQueueEndsWithTheConnectErrorIn15Seconds) {
    FullListenQueue queue;
    ASSERT_EQ(queue.Start(), "");
    SetDictSource(host, queue.Port(), "test");
    host.word = "house";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Lookup(), -1);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    ExpectError("Error connecting to source");
    // The limit is 15 s; the bounds leave half a second below it and five above for timers and a
    // busy machine.
    EXPECT_GE(seconds.count(), 14.5);
    EXPECT_LT(seconds.count(), 20.0);
}

TEST_F(SourceLookupTest, ProxyOnlyForAnHttpFieldOfExactlyYes) {
    Serve(Behaviour::kReply);
    // The proxy set here cannot be found, so a lookup succeeds only if it goes round it: "Yes"
    // does, "yes" does not.
    host.proxy = true;
    host.proxyAddress = "";
    host.fields[SourceField::HTTP] = "Yes";
    EXPECT_EQ(Lookup(), 0);
    EXPECT_EQ(host.searchState, 2);

    host.fields[SourceField::HTTP] = "yes";
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Error finding proxy server");
}

TEST_F(SourceLookupTest, ServerClosingAtOnceGivesNoResults) {
    Serve(Behaviour::kCloseAtOnce);
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Could not seperate results", "Verbarium... No Results");
}

TEST_F(SourceLookupTest, SilentServerGivesAMalformedReply) {
    Serve(Behaviour::kSilent);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Lookup(), -1);
    // The server gets at least a second to speak before the lookup gives up on it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    ExpectError("Malformed Reply");
}

TEST_F(SourceLookupTest, ReplyLeftOpenCountsOnlyWithItsListEnd) {
    Serve(Behaviour::kReplyKeepOpen);
    EXPECT_EQ(Lookup(), 0);
    EXPECT_EQ(host.UsedDefinitions(), kDefinitions);

    // The 250 line is missing here, and while the connection stays open such a reply is not taken
    // as complete. The next test closes the connection instead, and the lookup gets as far as
    // splitting.
    Serve(Behaviour::kReplyKeepOpen, "150 1 definition\r\n151 \"house\"\r\nhouse\r\n.\r\n");
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Malformed Reply");
}

TEST_F(SourceLookupTest, ReplyCutOffBeforeItsListEnd) {
    Serve(Behaviour::kReply, "150 2 definitions retrieved\r\n151 \"house\" wo");
    // The result is 0 although an error shows: the reply has an item start, so there was something
    // to split, but no list end.
    EXPECT_EQ(Lookup(), 0);
    ExpectError("Could not seperate results", "Verbarium... No Results");
    EXPECT_NE(printed.find("SplitDefs:\tCouldn't find \n250 \n"), std::string::npos);
}

TEST_F(SourceLookupTest, NoResultsTextWithTheWord) {
    Serve(Behaviour::kReply, "<p>NO ENTRY FOR HOUSE</p>");
    // $word becomes house and case is ignored, so the text matches. The match has to win over the
    // splitting error that this reply, having no markers, would otherwise give.
    host.fields[SourceField::NO_RESULTS] = "No entry for $word";
    EXPECT_EQ(Lookup(), -1);
    ExpectError("No matches found", "Verbarium... No Results");
}

TEST_F(SourceLookupTest, ResetConnectionIsAReceiveError) {
    Serve(Behaviour::kReset);
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Error recieving data");
}

TEST_F(SourceLookupTest, BinaryReplyIsReadAsText) {
    // The bytes 0 to 255 eight times over, so NUL bytes are among them, but no item start.
    std::string binary;
    for (int i = 0; i < 2048; i++)
        binary += char(i % 256);
    Serve(Behaviour::kReply, binary);
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Could not seperate results", "Verbarium... No Results");
}

TEST_F(SourceLookupTest, NulByteEndsWhatIsTakenOfItsChunk) {
    std::string reply = kReply;
    // The NUL goes right after "one". The second 151 line and the 250 line behind it are dropped,
    // so one slot is counted (last index 0) and the list end is not found.
    reply.insert(reply.find("one") + 3, 1, '\0');
    Serve(Behaviour::kReply, reply);
    EXPECT_EQ(Lookup(), 0);
    EXPECT_EQ(host.lastDefinition, 0);
    ExpectError("Could not seperate results", "Verbarium... No Results");
}

TEST_F(SourceLookupTest, FloodEndsAsMalformedWithoutReadingOn) {
    FaultServer& server = Serve(Behaviour::kFlood);
    EXPECT_EQ(Lookup(), -1);
    ExpectError("Malformed Reply");
    // The server seeing the close shows that the lookup dropped the connection itself.
    EXPECT_TRUE(server.WaitForClientClose(5000));
}

TEST_F(SourceLookupTest, TricklingServerKeepsTheLookupUntilItIsKilled) {
    FaultServer& server = Serve(Behaviour::kTrickle);
    bool finishedBeforeKill;
    std::chrono::steady_clock::duration killTime;
    PrintedBy([&] {
        // The thread lives inside the capture so that it is joined before the printed text is
        // collected.
        LookupThread lookup(host);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        finishedBeforeKill = lookup.Finished();
        const auto start = std::chrono::steady_clock::now();
        lookup.Kill();
        killTime = std::chrono::steady_clock::now() - start;
    });
    EXPECT_FALSE(finishedBeforeKill);
    // The ending that writes "Clear" was not reached. The close seen below shows that the
    // cancelled thread still gave up its socket.
    EXPECT_EQ(host.label, "");
    EXPECT_LT(killTime, std::chrono::milliseconds(500));
    EXPECT_TRUE(server.WaitForClientClose(2000));
}

} // namespace
