#include "library/ReadWholeFile.h"

#include <memory>
#include <new>

ssize_t ReadWholeFile(BFile& file, off_t size, BString* text) {
    text->SetTo("");
    // A text's length is an int32; a larger file cannot be held.
    if (size < 0 || size > INT32_MAX)
        return B_NO_MEMORY;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(size) + 1]);
    if (buffer == nullptr)
        return B_NO_MEMORY;
    const ssize_t count = file.Read(buffer.get(), static_cast<size_t>(size));
    if (count > 0)
        text->SetTo(buffer.get(), static_cast<int32>(count));
    return count;
}
