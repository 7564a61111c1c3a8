// ProxyServer: Debian's tinyproxy in the foreground on 127.0.0.1 with a private configuration
// (no pid file, its log in the test's folder), letting only 127.0.0.1 in.
#pragma once

#include <string>

#include "ChildProcess.h"

class ProxyServer {
public:
    std::string Start(const std::string& folder);
    void Stop() { fProcess.Stop(); }
    int Port() const { return fPort; }
    // tinyproxy's log: every request it forwarded is in it.
    std::string Log() const;

private:
    ChildProcess fProcess;
    std::string fFolder;
    int fPort = 0;
};
