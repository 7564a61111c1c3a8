/*
 * Builds an absolute, normalised path from a path and an optional leaf. The constructors, Append
 * and GetParent all end in SetTo(path, leaf), which sets fPath and fStatus together. The entry
 * itself is not looked up, so B_OK says nothing about its existence.
 */
#include "Path.h"

#include "Entry.h"
#include "StorageDefs.h"

BPath::BPath(const char* path, const char* leaf) {
    SetTo(path, leaf);
}

BPath::BPath(const entry_ref* ref) {
    SetTo(ref);
}

status_t BPath::SetTo(const char* path, const char* leaf) {
    Unset();
    if (path == nullptr || (leaf != nullptr && leaf[0] == '/'))
        return fStatus = B_BAD_VALUE;
    // The leaf may have several components: "/a" with "b/../c" joins to "/a/b/../c" and resolves
    // to "/a/c".
    BString joined(path);
    if (leaf != nullptr && leaf[0] != '\0')
        joined << "/" << leaf;
    fStatus = BPrivate::ResolvePlatformPath(joined.String(), &fPath);
    if (fStatus != B_OK)
        fPath = "";
    return fStatus;
}

status_t BPath::SetTo(const entry_ref* ref) {
    if (ref == nullptr) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.String());
}

status_t BPath::Append(const char* leaf) {
    if (fStatus != B_OK)
        return fStatus;
    // A leaf is relative; keep the path as it was when it is not.
    if (leaf == nullptr || leaf[0] == '/')
        return B_BAD_VALUE;
    // SetTo clears fPath before it reads its argument, so it needs a copy.
    BString path(fPath);
    return SetTo(path.String(), leaf);
}

status_t BPath::GetParent(BPath* parent) const {
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (fPath == "/")
        return B_ENTRY_NOT_FOUND;
    // The copy also lets parent be this object.
    BString directory(fPath);
    return parent->SetTo(directory.String(), "..");
}

status_t BPath::InitCheck() const {
    return fStatus;
}

void BPath::Unset() {
    fPath = "";
    fStatus = B_NO_INIT;
}

const char* BPath::Path() const {
    return fStatus == B_OK ? fPath.String() : nullptr;
}

const char* BPath::Leaf() const {
    if (fStatus != B_OK)
        return nullptr;
    // For the root this is an empty string, not null.
    return fPath.String() + fPath.FindLast('/') + 1;
}
