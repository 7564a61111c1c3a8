// Free ports and waiting for a server to accept connections, on 127.0.0.1.
#pragma once

#include <string>

// A port nothing listens on right now (the kernel's choice for a bind to port 0), never one
// given out before in this process, or 0.
int FindFreePort();
// A socket connected to 127.0.0.1:port, or -1.
int ConnectToPort(int port);
// Connects to 127.0.0.1:port until it succeeds or timeoutMs have passed.
bool WaitForPort(int port, int timeoutMs);
// An empty text when the program exists, else why the test cannot run.
std::string MissingTool(const std::string& path, const std::string& package);
