/*
 * Starts a Python script as a child process and learns its port from a file the script writes.
 * Start returns only once that port accepts connections, or stops the child and returns its log in
 * the error.
 */
#include "HttpServer.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Ports.h"
#include "TestHome.h"

namespace {

const char kPython[] = "/usr/bin/python3";
constexpr int kStartTimeoutMs = 10000;

} // namespace

std::string HttpServer::Start(const std::string& folder, const std::string& scriptPath) {
    const std::string missing = MissingTool(kPython, "python3");
    if (!missing.empty())
        return missing;
    fFolder = folder;
    const std::string portFile = fFolder + "/http.port";
    if (!fProcess.Start({kPython, scriptPath, portFile}, fFolder + "/http.log"))
        return "python3 could not be started";
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // The script writes the port once it listens, under another name first, then renames.
    while (fPort == 0 && fProcess.Running() && std::chrono::steady_clock::now() < deadline) {
        // A text without a number gives 0, which keeps the loop polling until the child ends or
        // the deadline passes.
        fPort = std::atoi(ReadFileText(portFile).c_str());
        if (fPort == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // WaitForPort gets a full timeout of its own, so both waits together can take about 20
    // seconds.
    if (fPort == 0 || !WaitForPort(fPort, kStartTimeoutMs)) {
        fProcess.Stop();
        return "the HTTP server did not start: " + Log();
    }
    return "";
}

std::string HttpServer::Log() const {
    return ReadFileText(fFolder + "/http.log");
}
