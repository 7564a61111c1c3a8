/*
 * Opens one of the two files and serves ranges from it: SetTo leaves in fCompressed which one to
 * use, and Read follows that choice.
 */
#include "lookup/DictData.h"

#include "String.h"

status_t DictData::SetTo(const char* basePath) {
    BString path(basePath);
    path << ".dict";
    if (fPlain.SetTo(path.String(), B_READ_ONLY) == B_OK) {
        off_t size = 0;
        if (fPlain.GetSize(&size) != B_OK)
            return B_BAD_DATA;
        fSize = size;
        return B_OK;
    }
    path << ".dz";
    fCompressed = true;
    return fZip.SetTo(path.String());
}

status_t DictData::Read(uint64 offset, uint64 length, std::string* text) {
    if (fCompressed)
        return fZip.Read(offset, length, text);
    text->clear();
    // Subtracting from fSize avoids offset + length, which could wrap around for huge values and
    // pass.
    if (offset > fSize || length > fSize - offset)
        return B_BAD_VALUE;
    text->resize(length);
    ssize_t count = fPlain.ReadAt(offset, text->data(), length);
    return count == static_cast<ssize_t>(length) ? B_OK : B_BAD_DATA;
}
