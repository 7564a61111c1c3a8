// entry_ref and BEntry: a reference to a file system entry, by path.
#pragma once

#include "StorageDefs.h"
#include "String.h"
#include "SupportDefs.h"

class BPath;

struct entry_ref {
    entry_ref() = default;
    explicit entry_ref(const char* path) : path(path) {}

    // The absolute path of the entry, already mapped onto the Linux file system.
    BString path;
    // The leaf name (the part after the last slash).
    const char* Name() const;

    bool operator==(const entry_ref& other) const { return path == other.path; }
};

// Fills ref for the entry at path (mapped and made absolute); the entry need not exist.
status_t get_ref_for_path(const char* path, entry_ref* ref);

class BEntry {
public:
    BEntry() = default;
    explicit BEntry(const entry_ref* ref);
    explicit BEntry(const char* path);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const char* path);
    status_t InitCheck() const;
    bool Exists() const;

    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    status_t GetParent(BEntry* parent) const;
    // buffer holds B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* buffer) const;
    status_t Remove();
    void Unset();

private:
    BString fPath;
    status_t fStatus = B_NO_INIT;
};
