// HttpServer: Debian's python3 running a small http.server handler script, on 127.0.0.1 on a
// port the script chooses and writes to a file given as its argument.
#pragma once

#include <string>

#include "ChildProcess.h"

class HttpServer {
public:
    // Starts scriptPath with its files in folder; an empty text on success, else the error.
    std::string Start(const std::string& folder, const std::string& scriptPath);
    void Stop() { fProcess.Stop(); }
    int Port() const { return fPort; }
    // What the server logged (one line per request).
    std::string Log() const;

private:
    ChildProcess fProcess;
    std::string fFolder;
    int fPort = 0;
};
