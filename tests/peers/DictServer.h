// DictServer: Debian's dictd, run in the foreground on 127.0.0.1 with a private configuration
// and one database built by dictfmt from a jargon-format text (headwords written ":word:").
// It never touches /etc/dictd, the system service or port 2628.
#pragma once

#include <string>

#include "PeerProcess.h"

class DictServer {
public:
    // Builds database `name` from the text file in folder and starts the server; an empty
    // text on success, else what went wrong.
    std::string Start(const std::string& folder, const std::string& name,
                      const std::string& textPath);
    void Stop() { fProcess.Stop(); }
    int Port() const { return fPort; }

private:
    std::string Build(const std::string& name, const std::string& textPath);
    std::string WriteConfiguration(const std::string& name);

    PeerProcess fProcess;
    std::string fFolder;
    int fPort = 0;
};
