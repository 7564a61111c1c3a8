/*
 * Runs tinyproxy from a configuration written into the test's folder. Start picks a port, writes
 * the file, launches the program and waits for it to accept connections, with up to three tries.
 */
#include "ProxyServer.h"

#include <sstream>

#include "Ports.h"
#include "TestHome.h"

namespace {

const char kTinyproxy[] = "/usr/bin/tinyproxy";
constexpr int kStartAttempts = 3;
constexpr int kStartTimeoutMs = 5000;

} // namespace

std::string ProxyServer::Start(const std::string& folder) {
    const std::string missing = MissingTool(kTinyproxy, "tinyproxy");
    if (!missing.empty())
        return missing;
    fFolder = folder;
    const std::string configuration = fFolder + "/tinyproxy.conf";
    for (int attempt = 0; attempt < kStartAttempts; attempt++) {
        // A new port for each try, since another program can take the port between the search and
        // tinyproxy's own bind.
        fPort = FindFreePort();
        std::ostringstream text;
        text << "Port " << fPort << "\nListen 127.0.0.1\nAllow 127.0.0.1\n"
             << "LogFile \"" << fFolder << "/tinyproxy.log\"\nLogLevel Connect\n"
             << "MaxClients 20\nTimeout 30\n";
        if (!WriteFileText(configuration, text.str()))
            return "cannot write " + configuration;
        if (!fProcess.Start({kTinyproxy, "-d", "-c", configuration}, fFolder + "/tinyproxy.out"))
            return "tinyproxy could not be started";
        // An open port is not enough: if something else holds it, the connect succeeds although
        // tinyproxy has already ended.
        if (WaitForPort(fPort, kStartTimeoutMs) && fProcess.Running())
            return "";
        fProcess.Stop();
    }
    return "tinyproxy did not accept connections: " + ReadFileText(fFolder + "/tinyproxy.out") +
           Log();
}

std::string ProxyServer::Log() const {
    return ReadFileText(fFolder + "/tinyproxy.log");
}
