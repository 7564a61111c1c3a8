#include "update/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "SystemCalls.h"

PrivateFile::~PrivateFile() {
    Close();
}

status_t PrivateFile::Create(const char* path) {
    Close();
    // Removing a link removes the link, never its target; a file that is not ours to remove
    // stays, and the exclusive create below then fails on it.
    unlink(path);
    fFd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fFd >= 0 ? B_OK : BPrivate::StatusFromErrno(errno);
}

ssize_t PrivateFile::Write(const void* bytes, size_t count) {
    const char* next = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < count) {
        const ssize_t written = write(fFd, next + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

status_t PrivateFile::SetPermissions(mode_t permissions) {
    return fchmod(fFd, permissions) == 0 ? B_OK : BPrivate::StatusFromErrno(errno);
}

void PrivateFile::Close() {
    // Not a cancellation point: the destructor calls it while the update thread is killed.
    BPrivate::CloseDescriptor(fFd);
    fFd = -1;
}

BString TemporaryPath(const char* folder, const char* name, thread_id thread) {
    BString path(folder);
    path << "/" << name << thread;
    return path;
}
