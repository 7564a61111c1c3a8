// Extended attributes. "BEOS:TYPE" is stored as user.mime_type, the name that the freedesktop
// shared MIME database reads, without the text's terminating NUL (reading adds it back);
// other names as user.<name>. The type code is not stored. A write replaces the whole value
// and must start at pos 0; a read gives the bytes from pos on. Both return the byte count or
// a negative status, B_UNSUPPORTED (or B_PERMISSION_DENIED) where the file system or the
// node refuses user attributes, B_ENTRY_NOT_FOUND when a read attribute does not exist.
#pragma once

#include <sys/types.h>

#include "SupportDefs.h"

ssize_t fs_write_attr(int fd, const char* attribute, uint32 type, off_t pos, const void* buffer,
                      size_t length);
ssize_t fs_read_attr(int fd, const char* attribute, uint32 type, off_t pos, void* buffer,
                     size_t length);
