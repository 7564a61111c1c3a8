#include "SystemCalls.h"

#include <cerrno>
#include <unistd.h>

#include "NoCancel.h"

namespace BPrivate {

status_t StatusFromErrno(int error) {
    switch (error) {
    case 0:
        return B_OK;
    case ENOMEM:
        return B_NO_MEMORY;
    case EIO:
        return B_IO_ERROR;
    case EACCES:
    case EPERM:
    case EROFS:
        return B_PERMISSION_DENIED;
    case EINVAL:
    case ENAMETOOLONG:
        return B_BAD_VALUE;
    case ENOENT:
    case ENODATA:
        return B_ENTRY_NOT_FOUND;
    case EEXIST:
        return B_FILE_EXISTS;
    case EBADF:
        return B_FILE_ERROR;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case ENOSPC:
        return B_DEVICE_FULL;
    case ELOOP:
        return B_LINK_LIMIT;
    case EINTR:
        return B_INTERRUPTED;
    case EAGAIN:
        return B_WOULD_BLOCK;
    case ETIMEDOUT:
        return B_TIMED_OUT;
    case EBUSY:
        return B_BUSY;
    case ENOTSUP:
        return B_UNSUPPORTED;
    default:
        return B_ERROR;
    }
}

void CloseDescriptor(int fd) {
    if (fd < 0)
        return;
    // A cancellation acted upon inside close() would unwind out of a destructor and end
    // the program; close() does not block on the descriptors the kits use.
    const NoCancel off;
    close(fd);
}

} // namespace BPrivate
