#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Entry.h"
#include "SystemCalls.h"

namespace {

// The open flags the kit passes on; anything else in a mode is ignored.
constexpr uint32 kKnownFlags =
    O_ACCMODE | B_FAIL_IF_EXISTS | B_CREATE_FILE | B_ERASE_FILE | B_OPEN_AT_END;

// Non-blocking, so that a FIFO in a file's place is refused at once instead of waiting in open
// for a writer or a reader that may never come.
int OpenFlags(uint32 openMode) {
    int flags = static_cast<int>(openMode & kKnownFlags) | O_CLOEXEC | O_NONBLOCK;
    // Failing when the file exists only means something for a file being created.
    if (openMode & B_FAIL_IF_EXISTS)
        flags |= O_CREAT;
    return flags;
}

status_t ErrorStatus() {
    return BPrivate::StatusFromErrno(errno);
}

// Repeats a transfer step until size bytes are done or the end of the file is met; callers
// rely on a whole file arriving in one Read and a whole text reaching it in one Write. An
// error after some bytes gives the short count, so that the caller sees how far it got.
template <typename Step> ssize_t TransferAll(size_t size, Step step) {
    size_t done = 0;
    while (done < size) {
        ssize_t count = step(done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return done > 0 ? static_cast<ssize_t>(done) : ErrorStatus();
        if (count == 0)
            break;
        done += count;
    }
    return done;
}

} // namespace

BFile::BFile(const char* path, uint32 openMode) {
    SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode) {
    SetTo(ref, openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode) {
    Unset();
    fMode = 0;
    if (path == nullptr || path[0] == '\0')
        return fStatus = B_BAD_VALUE;
    BString mapped = BPrivate::MapPlatformPath(path);
    int fd;
    do {
        fd = open(mapped.String(), OpenFlags(openMode), 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fStatus = ErrorStatus();
    fFd = fd;
    if (IsDirectory()) {
        Unset();
        return fStatus = B_IS_A_DIRECTORY;
    }
    if (!IsFile()) {
        Unset();
        return fStatus = B_BAD_TYPE;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fMode = openMode;
    return fStatus = B_OK;
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode) {
    if (ref == nullptr) {
        Unset();
        return fStatus = B_BAD_VALUE;
    }
    return SetTo(ref->path.String(), openMode);
}

ssize_t BFile::Read(void* buffer, size_t size) {
    if (fFd < 0)
        return B_NO_INIT;
    char* bytes = static_cast<char*>(buffer);
    return TransferAll(size, [&](size_t done) { return read(fFd, bytes + done, size - done); });
}

ssize_t BFile::Write(const void* buffer, size_t size) {
    if (fFd < 0)
        return B_NO_INIT;
    const char* bytes = static_cast<const char*>(buffer);
    return TransferAll(size, [&](size_t done) { return write(fFd, bytes + done, size - done); });
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size) {
    if (fFd < 0)
        return B_NO_INIT;
    char* bytes = static_cast<char*>(buffer);
    return TransferAll(
        size, [&](size_t done) { return pread(fFd, bytes + done, size - done, position + done); });
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size) {
    if (fFd < 0)
        return B_NO_INIT;
    const char* bytes = static_cast<const char*>(buffer);
    return TransferAll(
        size, [&](size_t done) { return pwrite(fFd, bytes + done, size - done, position + done); });
}

off_t BFile::Seek(off_t position, uint32 seekMode) {
    if (fFd < 0)
        return B_NO_INIT;
    off_t result = lseek(fFd, position, static_cast<int>(seekMode));
    return result < 0 ? ErrorStatus() : result;
}

off_t BFile::Position() const {
    if (fFd < 0)
        return B_NO_INIT;
    off_t result = lseek(fFd, 0, SEEK_CUR);
    return result < 0 ? ErrorStatus() : result;
}

status_t BFile::SetSize(off_t size) {
    if (fFd < 0)
        return B_NO_INIT;
    return ftruncate(fFd, size) == 0 ? B_OK : ErrorStatus();
}

status_t BFile::Sync() {
    if (fFd < 0)
        return B_NO_INIT;
    return fsync(fFd) == 0 ? B_OK : ErrorStatus();
}

bool BFile::IsReadable() const {
    uint32 access = fMode & O_ACCMODE;
    return fFd >= 0 && (access == B_READ_ONLY || access == B_READ_WRITE);
}

bool BFile::IsWritable() const {
    uint32 access = fMode & O_ACCMODE;
    return fFd >= 0 && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}
