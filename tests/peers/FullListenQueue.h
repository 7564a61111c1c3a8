// FullListenQueue: a socket on 127.0.0.1 that listens but never accepts, its queue filled, so
// that a further connect gets no answer at all (the kernel drops its SYN and the client keeps
// retrying), as with an overloaded host.
#pragma once

#include <string>
#include <vector>

class FullListenQueue {
public:
    FullListenQueue() = default;
    ~FullListenQueue();
    FullListenQueue(const FullListenQueue&) = delete;
    FullListenQueue& operator=(const FullListenQueue&) = delete;

    // An empty text once a connect to Port() goes unanswered, else the error.
    std::string Start();
    int Port() const { return fPort; }
    // Stops listening: a connect still waiting is refused at its next try.
    void Close();

private:
    int fListener = -1;
    int fPort = 0;
    std::vector<int> fFillers;
};
