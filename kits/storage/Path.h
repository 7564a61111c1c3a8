// BPath: an absolute path, normalised (no "." or ".." components, no double slashes).
#pragma once

#include "String.h"
#include "SupportDefs.h"

struct entry_ref;

class BPath {
public:
    BPath() = default;
    explicit BPath(const char* path, const char* leaf = nullptr);
    explicit BPath(const entry_ref* ref);
    status_t SetTo(const char* path, const char* leaf = nullptr);
    status_t SetTo(const entry_ref* ref);
    status_t Append(const char* leaf);
    status_t GetParent(BPath* parent) const;
    status_t InitCheck() const;
    void Unset();

    // Null when not initialised.
    const char* Path() const;
    const char* Leaf() const;

private:
    BString fPath;
    status_t fStatus = B_NO_INIT;
};
