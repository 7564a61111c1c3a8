// Extended attributes. "BEOS:TYPE" is stored as user.mime_type, the name that the freedesktop
// shared MIME database reads; other names as user.<name>.
#pragma once

#include <sys/types.h>

#include "SupportDefs.h"

ssize_t fs_write_attr(int fd, const char* attribute, uint32 type, off_t pos, const void* buffer,
                      size_t length);
ssize_t fs_read_attr(int fd, const char* attribute, uint32 type, off_t pos, void* buffer,
                     size_t length);
