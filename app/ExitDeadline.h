// The end of the process, bounded. Once the settings are written nothing the user can lose
// is left, yet the process's last steps (the display connection's shutdown, with SDL's
// D-Bus and input method connections, the joins of the kits' threads, static destructors)
// may each wait on another process; none of them may keep a closed program alive.
#pragma once

#include "OS.h"

// From now on the process ends within limit: if it is still there then, its standard output
// and error are flushed and it exits with status.
void EndProcessWithin(bigtime_t limit, int status);
