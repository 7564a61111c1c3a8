// NginxServer: Debian's nginx in the foreground on 127.0.0.1 with a private configuration in
// a test's folder: its pid file, logs and temporary folders there, files served from
// <folder>/www, and the test's own directives (redirects, filters) in the server block and,
// for more servers (TLS ones), in the http block.
#pragma once

#include <string>

#include "ChildProcess.h"

class NginxServer {
public:
    // An empty text once nginx accepts connections, else what went wrong.
    std::string Start(const std::string& folder, const std::string& serverDirectives = "",
                      const std::string& httpDirectives = "");
    void Stop() { fProcess.Stop(); }
    int Port() const { return fPort; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;
    // One line per request served.
    std::string AccessLog() const;

private:
    std::string Configuration(const std::string& serverDirectives,
                              const std::string& httpDirectives) const;

    ChildProcess fProcess;
    std::string fFolder;
    int fPort = 0;
};
