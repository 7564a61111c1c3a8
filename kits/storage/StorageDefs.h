// Open modes and limits of the storage kit.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include "String.h"
#include "SupportDefs.h"

enum : uint32 {
    B_READ_ONLY = O_RDONLY,
    B_WRITE_ONLY = O_WRONLY,
    B_READ_WRITE = O_RDWR,
    B_FAIL_IF_EXISTS = O_EXCL,
    B_CREATE_FILE = O_CREAT,
    B_ERASE_FILE = O_TRUNC,
    B_OPEN_AT_END = O_APPEND,
};

#define B_PATH_NAME_LENGTH 1024
#define B_FILE_NAME_LENGTH 256

namespace BPrivate {
// The platform's paths mapped onto the user's: "/boot/home/config/settings" to
// $XDG_CONFIG_HOME (default ~/.config), "/boot/home" to $HOME; other paths stand as they are.
// Only whole path components count: "/boot/homework" stands as it is.
BString MapPlatformPath(const char* path);
// The path made absolute (against the working directory), mapped and normalised: no ".",
// "..", empty components or trailing slash. The entry need not exist. B_BAD_VALUE for a
// null or empty path.
status_t ResolvePlatformPath(const char* path, BString* absolute);
} // namespace BPrivate
