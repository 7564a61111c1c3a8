#include "settings/ReplacementFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "StorageDefs.h"

namespace {

bool WriteAll(int fd, const BString& text) {
    const char* bytes = text.String();
    size_t left = static_cast<size_t>(text.Length());
    while (left > 0) {
        const ssize_t count = write(fd, bytes, left);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        left -= static_cast<size_t>(count);
    }
    return true;
}

// The folder part of an absolute path, with its last slash.
std::string DirectoryOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}

// Makes a rename in the directory of path last across a crash.
bool SyncDirectoryOf(const std::string& path) {
    const int fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// The six characters that mkostemp puts in place of "XXXXXX".
bool IsTemporarySuffix(std::string_view suffix) {
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// Removes the temporary files of earlier writes of target: regular files of this user, named
// as the write names them, that still have the owner-only mode they are created with (a
// temporary gets the file's mode only once it holds the whole text). A file of such a name
// that the user made, a copy of the settings say, has the mode it was given.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const std::string prefix = target.substr(directory.size()) + ".";
    DIR* folder = opendir(directory.c_str());
    if (folder == nullptr)
        return;
    const int folderFd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !IsTemporarySuffix(name.substr(prefix.size())))
            continue;
        struct stat info;
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 07777) == 0600)
            unlinkat(folderFd, entry->d_name, 0);
    }
    closedir(folder);
}

} // namespace

ReplacementFile::~ReplacementFile() {
    if (fFd >= 0)
        close(fFd);
    if (fTargetFd >= 0)
        close(fTargetFd);
    if (!fTemporary.empty())
        unlink(fTemporary.c_str());
}

bool ReplacementFile::Open(const char* path) {
    char* real = realpath(BPrivate::MapPlatformPath(path).String(), nullptr);
    if (real == nullptr)
        return false;
    fTarget = real;
    free(real);
    // Non-blocking, so that a FIFO in the file's place cannot hold the program up.
    fTargetFd = open(fTarget.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fTargetFd < 0 || fstat(fTargetFd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    fMode = info.st_mode & 07777;
    RemoveStaleTemporaries(fTarget);
    std::string pattern = fTarget + ".XXXXXX";
    fFd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fFd >= 0)
        fTemporary = pattern;
    return true;
}

bool ReplacementFile::Commit(const BString& text) {
    if (fFd < 0)
        return WriteInPlace(text);
    bool written = WriteAll(fFd, text) && fchmod(fFd, fMode) == 0 && fsync(fFd) == 0;
    written = close(fFd) == 0 && written;
    fFd = -1;
    if (!written || rename(fTemporary.c_str(), fTarget.c_str()) != 0)
        return false;
    fTemporary.clear();
    // The new file is in place whether or not its name reaches the disk now.
    SyncDirectoryOf(fTarget);
    return true;
}

bool ReplacementFile::WriteInPlace(const BString& text) {
    const off_t length = text.Length();
    // A file system that cannot reserve space is written as the file itself always was.
    if (length > 0 && fallocate(fTargetFd, 0, 0, length) != 0 && errno != EOPNOTSUPP)
        return false;
    return WriteAll(fTargetFd, text) && ftruncate(fTargetFd, length) == 0 && fsync(fTargetFd) == 0;
}
