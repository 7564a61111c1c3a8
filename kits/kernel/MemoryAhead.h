// Memory made ready before it is written.
#pragma once

#include <cstddef>

namespace BPrivate {

// Makes the whole pages inside [start, start + length) of the caller's own writable memory
// resident now (as writing them would), so that filling them later costs no page faults: a
// thread that waits anyway (for the rest of a reply) prepares the room the reply will take.
// Only a hint: where the system cannot, writing works as before.
void PrepareMemory(void* start, size_t length);
// Gives the whole pages inside [start, start + length) back to the system: memory that was
// prepared and not written reads as zeros again, and takes no room until it is written.
void ReleaseMemory(void* start, size_t length);

} // namespace BPrivate
