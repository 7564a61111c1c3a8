// DictServer: Debian's dictd, run in the foreground on 127.0.0.1 with a private configuration,
// serving one database built by dictfmt from a jargon-format text (headwords written
// ":word:") or databases built already. It never touches /etc/dictd, the system service or
// port 2628.
#pragma once

#include <string>
#include <vector>

#include "PeerProcess.h"

class DictServer {
public:
    struct Database {
        std::string name;
        // The path without ".index" and ".dict" or ".dict.dz".
        std::string base;
        bool zipped;
    };

    // Builds database `name` from the text file in folder and starts the server; an empty
    // text on success, else what went wrong.
    std::string Start(const std::string& folder, const std::string& name,
                      const std::string& textPath);
    // Starts the server on the databases, with its configuration and log in folder.
    std::string Serve(const std::string& folder, const std::vector<Database>& databases);
    void Stop() { fProcess.Stop(); }
    int Port() const { return fPort; }
    // Everything the server sends for DEFINE database "word" and QUIT.
    std::string Define(const std::string& database, const std::string& word) const;

private:
    std::string Build(const std::string& name, const std::string& textPath);
    std::string WriteConfiguration(const std::vector<Database>& databases);

    PeerProcess fProcess;
    std::string fFolder;
    int fPort = 0;
};
