// Helpers shared by the kits that wrap POSIX descriptors (storage and net).
#pragma once

#include "SupportDefs.h"

namespace BPrivate {
// The status code for an errno value; errors without a closer code give B_ERROR.
status_t StatusFromErrno(int error);
// Closes a descriptor without being a cancellation point, so that destructors may call it
// while a thread is being killed.
void CloseDescriptor(int fd);
} // namespace BPrivate
