// BFile: a regular file opened by path with the platform's open modes (StorageDefs.h).
#pragma once

#include "Node.h"
#include "StorageDefs.h"

struct entry_ref;

class BFile : public BNode {
public:
    BFile() = default;
    BFile(const char* path, uint32 openMode);
    BFile(const entry_ref* ref, uint32 openMode);

    // Paths go through the platform directory mapping. New files get mode 0644 (less the
    // umask) unless SetPermissions says otherwise later. B_FAIL_IF_EXISTS creates the file
    // and fails with B_FILE_EXISTS when the entry exists, a symbolic link included.
    // Directories are refused with B_IS_A_DIRECTORY, and anything else that is not a regular
    // file (a FIFO, a device, a socket) with B_BAD_TYPE, without waiting for a FIFO's other
    // end. Descriptors are closed on exec.
    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const entry_ref* ref, uint32 openMode);

    // Read and Write transfer the whole size unless the file ends or an error occurs; an
    // error after some bytes gives the short count, an error before any a negative status.
    ssize_t Read(void* buffer, size_t size);
    ssize_t Write(const void* buffer, size_t size);
    ssize_t ReadAt(off_t position, void* buffer, size_t size);
    ssize_t WriteAt(off_t position, const void* buffer, size_t size);
    off_t Seek(off_t position, uint32 seekMode);
    off_t Position() const;
    status_t SetSize(off_t size);
    // Flushes the file's data to the disk.
    status_t Sync();
    bool IsReadable() const;
    bool IsWritable() const;

private:
    uint32 fMode = 0;
};
