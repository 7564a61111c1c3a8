// Attributes on Linux user extended attributes. The type code is not stored: every reader
// knows the type of the attributes it asks for.
#include "fs_attr.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/xattr.h>

#include "SystemCalls.h"

namespace {

const char kTypeAttribute[] = "BEOS:TYPE";

bool IsTypeAttribute(const char* attribute) {
    return strcmp(attribute, kTypeAttribute) == 0;
}

std::string LinuxName(const char* attribute) {
    if (IsTypeAttribute(attribute))
        return "user.mime_type";
    return std::string("user.") + attribute;
}

// The whole value of an attribute, or a negative status.
status_t ReadValue(int fd, const std::string& name, std::string* value) {
    for (;;) {
        ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return BPrivate::StatusFromErrno(errno);
        value->resize(size);
        ssize_t read = fgetxattr(fd, name.c_str(), value->data(), value->size());
        if (read >= 0) {
            value->resize(read);
            return B_OK;
        }
        // The value grew between the two calls: ask again.
        if (errno != ERANGE)
            return BPrivate::StatusFromErrno(errno);
    }
}

} // namespace

ssize_t fs_write_attr(int fd, const char* attribute, uint32 /*type*/, off_t pos, const void* buffer,
                      size_t length) {
    if (attribute == nullptr || attribute[0] == '\0' || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    // A write replaces the whole value, so only writes from the start make sense.
    if (pos != 0)
        return B_BAD_VALUE;
    size_t stored = length;
    // The MIME type is kept without the C string's terminator, as other programs read it.
    if (IsTypeAttribute(attribute) && stored > 0 &&
        static_cast<const char*>(buffer)[stored - 1] == '\0')
        stored--;
    if (fsetxattr(fd, LinuxName(attribute).c_str(), buffer, stored, 0) != 0)
        return BPrivate::StatusFromErrno(errno);
    return length;
}

ssize_t fs_read_attr(int fd, const char* attribute, uint32 /*type*/, off_t pos, void* buffer,
                     size_t length) {
    if (attribute == nullptr || attribute[0] == '\0' || pos < 0 ||
        (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    std::string value;
    status_t status = ReadValue(fd, LinuxName(attribute), &value);
    if (status != B_OK)
        return status;
    if (IsTypeAttribute(attribute))
        value.push_back('\0');
    if (static_cast<size_t>(pos) >= value.size())
        return 0;
    size_t count = std::min(length, value.size() - pos);
    memcpy(buffer, value.data() + pos, count);
    return count;
}
