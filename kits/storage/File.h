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

    // Paths go through the platform directory mapping. New files get mode 0644 unless
    // SetPermissions says otherwise later.
    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const entry_ref* ref, uint32 openMode);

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
