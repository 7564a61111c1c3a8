// The sdl backend: real windows through SDL2, owned by one thread. Its header shows nothing
// of SDL; SDL's headers appear only in the backend's sources.
#pragma once

namespace BPrivate {

class DisplayServer;

// Starts the server thread and waits until SDL is ready. Exits the process with a message
// when there is no display to open.
DisplayServer* StartSdlBackend();

} // namespace BPrivate
