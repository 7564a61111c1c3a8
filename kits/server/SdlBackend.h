// The sdl backend: real windows through SDL2, owned by one thread. Its header shows nothing
// of SDL; SDL's headers appear only in the backend's sources.
#pragma once

namespace BPrivate {

class DisplayServer;

// Starts the server thread, which opens the display while the caller goes on; requests wait
// in a queue until it is open. Ends the process with a message when there is no display to
// open.
DisplayServer* StartSdlBackend();

} // namespace BPrivate
