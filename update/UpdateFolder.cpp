#include "update/UpdateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// $XDG_RUNTIME_DIR belongs to the user alone; /tmp is shared, which mkdtemp allows for.
BString DefaultBase() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    return BString(runtime != nullptr && runtime[0] == '/' ? runtime : "/tmp");
}

// A new folder inside base; empty when none can be made.
BString MakeFolder(const BString& base) {
    std::string name(base.String());
    name += "/Verbarium-XXXXXX";
    return mkdtemp(name.data()) != nullptr ? BString(name.c_str()) : BString();
}

// Removes the folder's entries (only files are ever made in it) and the folder.
void RemoveFolder(const BString& path) {
    DIR* folder = opendir(path.String());
    if (folder != nullptr) {
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.')
                unlinkat(dirfd(folder), entry->d_name, 0);
        }
        closedir(folder);
    }
    rmdir(path.String());
}

} // namespace

UpdateFolder::UpdateFolder(const char* base) : fBase(base != nullptr ? base : "") {}

UpdateFolder::~UpdateFolder() {
    if (!fPath.IsEmpty())
        RemoveFolder(fPath);
}

BString UpdateFolder::Path() {
    std::lock_guard<std::mutex> guard(fLock);
    if (fPath.IsEmpty())
        fPath = MakeFolder(fBase.IsEmpty() ? DefaultBase() : fBase);
    // A runtime folder that refuses it leaves /tmp.
    if (fPath.IsEmpty() && fBase.IsEmpty())
        fPath = MakeFolder(BString("/tmp"));
    return fPath;
}

void UpdateFolder::Keep(const BString& path) {
    std::lock_guard<std::mutex> guard(fLock);
    fKept.push_back(path);
}

void UpdateFolder::RemoveKept() {
    std::lock_guard<std::mutex> guard(fLock);
    for (const BString& path : fKept)
        unlink(path.String());
    fKept.clear();
}

UpdateFolder& UpdateFolder::ForProgram() {
    static UpdateFolder folder;
    return folder;
}
