/*
 * Refers to an entry by path and holds no descriptor, so Exists and Remove look the path up afresh
 * on each call. SetTo passes its input through ResolvePlatformPath and records the outcome in
 * fStatus, which the other methods test before they use fPath. B_OK therefore means a usable
 * absolute path, not that the entry exists.
 */
#include "Entry.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Path.h"
#include "StorageDefs.h"
#include "SystemCalls.h"

namespace {

// The part of a normalised absolute path after its last slash ("" for the root).
const char* LeafOf(const BString& path) {
    int32 slash = path.FindLast('/');
    // For "/a/b" the last slash is at 2 and the result points at "b"; it points into path and
    // lasts only while that string is unchanged.
    return path.String() + slash + 1;
}

} // namespace

const char* entry_ref::Name() const {
    return LeafOf(path);
}

status_t get_ref_for_path(const char* path, entry_ref* ref) {
    if (ref == nullptr)
        return B_BAD_VALUE;
    // A null or empty path leaves ref->path as it was, since the resolver writes only on success.
    return BPrivate::ResolvePlatformPath(path, &ref->path);
}

BEntry::BEntry(const entry_ref* ref) {
    SetTo(ref);
}

BEntry::BEntry(const char* path) {
    SetTo(path);
}

status_t BEntry::SetTo(const entry_ref* ref) {
    if (ref == nullptr) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.String());
}

status_t BEntry::SetTo(const char* path) {
    fStatus = BPrivate::ResolvePlatformPath(path, &fPath);
    if (fStatus != B_OK)
        fPath = "";
    return fStatus;
}

status_t BEntry::InitCheck() const {
    return fStatus;
}

bool BEntry::Exists() const {
    struct stat info;
    // lstat does not follow a final symbolic link, so a dangling link counts as existing.
    return fStatus == B_OK && lstat(fPath.String(), &info) == 0;
}

status_t BEntry::GetRef(entry_ref* ref) const {
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    ref->path = fPath;
    return B_OK;
}

status_t BEntry::GetPath(BPath* path) const {
    if (path == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    return path->SetTo(fPath.String());
}

status_t BEntry::GetParent(BEntry* parent) const {
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // The root has no parent.
    if (fPath == "/")
        return B_ENTRY_NOT_FOUND;
    BString directory(fPath);
    // The resolver removes ".." as text: "/a/b/.." gives "/a", even where b is a symbolic link to
    // somewhere else.
    directory << "/..";
    return parent->SetTo(directory.String());
}

status_t BEntry::GetName(char* buffer) const {
    if (buffer == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // Callers pass a buffer of B_FILE_NAME_LENGTH bytes.
    strncpy(buffer, LeafOf(fPath), B_FILE_NAME_LENGTH - 1);
    // strncpy adds no terminator when the name fills the count; a longer name is cut to 255 bytes
    // and still gives B_OK.
    buffer[B_FILE_NAME_LENGTH - 1] = '\0';
    return B_OK;
}

status_t BEntry::Remove() {
    if (fStatus != B_OK)
        return fStatus;
    struct stat info;
    if (lstat(fPath.String(), &info) != 0)
        return BPrivate::StatusFromErrno(errno);
    // A link to a directory is not S_ISDIR under lstat, so unlink removes the link itself; rmdir
    // refuses a directory that is not empty.
    int result = S_ISDIR(info.st_mode) ? rmdir(fPath.String()) : unlink(fPath.String());
    return result == 0 ? B_OK : BPrivate::StatusFromErrno(errno);
}

void BEntry::Unset() {
    fPath = "";
    fStatus = B_NO_INIT;
}
