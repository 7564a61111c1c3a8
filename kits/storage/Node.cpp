/*
 * Works on the open descriptor fFd rather than on a path, so its answers stay with the same node
 * when the entry is renamed. Nothing here opens a node: a derived class stores the descriptor and
 * status, and Unset, which the destructor also calls, closes it. Without a descriptor the type
 * tests give false.
 */
#include "Node.h"

#include <cerrno>
#include <sys/stat.h>

#include "SystemCalls.h"
#include "fs_attr.h"

namespace {

status_t StatDescriptor(int fd, struct stat* info) {
    if (fd < 0)
        return B_NO_INIT;
    if (fstat(fd, info) != 0)
        return BPrivate::StatusFromErrno(errno);
    return B_OK;
}

} // namespace

BNode::~BNode() {
    Unset();
}

void BNode::Unset() {
    BPrivate::CloseDescriptor(fFd);
    // Forgetting the number makes a second Unset harmless; otherwise the destructor could close a
    // descriptor that the system has since given to another open.
    fFd = -1;
    fStatus = B_NO_INIT;
}

status_t BNode::GetSize(off_t* size) const {
    if (size == nullptr)
        return B_BAD_VALUE;
    struct stat info;
    status_t status = StatDescriptor(fFd, &info);
    // The caller's value is written only on success, so it stays as it was after an error.
    if (status == B_OK)
        *size = info.st_size;
    return status;
}

status_t BNode::GetPermissions(mode_t* permissions) const {
    if (permissions == nullptr)
        return B_BAD_VALUE;
    struct stat info;
    status_t status = StatDescriptor(fFd, &info);
    // Drops the file type bits that st_mode also carries: 0100644 becomes 0644.
    if (status == B_OK)
        *permissions = info.st_mode & 07777;
    return status;
}

status_t BNode::SetPermissions(mode_t permissions) {
    if (fFd < 0)
        return B_NO_INIT;
    if (fchmod(fFd, permissions & 07777) != 0)
        return BPrivate::StatusFromErrno(errno);
    return B_OK;
}

bool BNode::IsFile() const {
    struct stat info;
    // A failed fstat also gives false, so false does not prove another type.
    return StatDescriptor(fFd, &info) == B_OK && S_ISREG(info.st_mode);
}

bool BNode::IsDirectory() const {
    struct stat info;
    return StatDescriptor(fFd, &info) == B_OK && S_ISDIR(info.st_mode);
}

ssize_t BNode::WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
                         size_t length) {
    if (fFd < 0)
        return B_NO_INIT;
    return fs_write_attr(fFd, name, type, offset, buffer, length);
}

ssize_t BNode::ReadAttr(const char* name, type_code type, off_t offset, void* buffer,
                        size_t length) const {
    if (fFd < 0)
        return B_NO_INIT;
    return fs_read_attr(fFd, name, type, offset, buffer, length);
}
