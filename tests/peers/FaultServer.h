// FaultServer: a misbehaving server of the tests' own, in a thread of the test process, on
// 127.0.0.1 (or ::1) on a port the kernel chooses. It serves one connection after another, each the
// same way, and records what the client sent and whether the client closed its end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FaultServer {
public:
    enum class Behaviour {
        kReply,         // reads the request, sends the reply, closes
        kReplyKeepOpen, // reads the request, sends the reply, stays open until the client closes
        kSilent,        // reads the request, never answers
        kCloseAtOnce,   // ends its side as soon as the connection is accepted
        kTrickle,       // sends the reply (or "x") one byte every 40 ms, over and over
        kReset,         // reads the request, then resets the connection
        kFlood,         // sends 20 MB, then closes
    };

    explicit FaultServer(Behaviour behaviour, std::string reply = "");
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // An empty text once the server listens, on ::1 when ipv6, else the error.
    std::string Start(bool ipv6 = false);
    int Port() const { return fPort; }
    // The bytes the last client sent before the server answered.
    std::string Request();
    // Waits until a client has closed its end of a connection (or the connection broke).
    bool WaitForClientClose(int timeoutMs);

private:
    void Serve();
    void Handle(int connection);
    void ReadRequest(int connection);
    // Sends all of data unless the client goes away or the server stops; false then.
    bool SendAll(int connection, const char* data, size_t length);
    // Waits up to timeoutMs for the client to close; true when it has.
    bool ClientClosed(int connection, int timeoutMs);
    void NoteClientClosed();

    const Behaviour fBehaviour;
    const std::string fReply;
    int fListener = -1;
    int fPort = 0;
    std::atomic<bool> fStopping{false};
    std::thread fThread;
    std::mutex fLock;
    std::condition_variable fChanged;
    std::string fRequest;
    bool fClientClosed = false;
};
