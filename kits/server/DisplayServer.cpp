#include "DisplayServer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "HeadlessBackend.h"
#include "SdlBackend.h"

namespace BPrivate {

namespace {

std::atomic<bool> sHeadlessChosen{false};

bool HeadlessWanted() {
    const char* choice = getenv("VERBARIUM_DISPLAY");
    return sHeadlessChosen || (choice != nullptr && strcmp(choice, "headless") == 0);
}

} // namespace

DisplayServer* DisplayServer::Default() {
    // The server lives as long as the process: windows of other threads may still reach it
    // while the process exits.
    static DisplayServer* server =
        HeadlessWanted() ? static_cast<DisplayServer*>(new HeadlessBackend) : StartSdlBackend();
    return server;
}

void StartDisplayServer() {
    DisplayServer::Default();
}

void UseHeadlessDisplay() {
    sHeadlessChosen = true;
}

} // namespace BPrivate
