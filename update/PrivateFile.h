// PrivateFile: a file for the update's downloads and scripts. It is always created afresh: a
// stale entry of its name is removed first and the new file is made exclusively, owner-only,
// and never through a symbolic link, so that nobody else's file or link is written through it
// and nobody else can change it, even in a folder that others may write to.
#pragma once

#include <sys/types.h>

#include "String.h"
#include "SupportDefs.h"

class PrivateFile {
public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    // Opens a new file at path for writing, mode 0600. Fails when the name cannot be had
    // that way (somebody else's file, a folder, or a link that reappeared).
    status_t Create(const char* path);
    // Writes all bytes unless an error occurs; the number written.
    ssize_t Write(const void* bytes, size_t count);
    status_t SetPermissions(mode_t permissions);
    int FD() const { return fFd; }
    void Close();

private:
    int fFd = -1;
};

// The path of a temporary file of one update pass: folder, "/", the name and the decimal id
// of the thread, as "/tmp/upgradeinfo7".
BString TemporaryPath(const char* folder, const char* name, thread_id thread);
