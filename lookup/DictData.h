// DictData: the text file of a dictd database, either plain (base.dict, read with pread) or
// dictzip-compressed (base.dict.dz). The plain file wins when both are there: it is faster.
// Read may run in several threads at once.
#pragma once

#include <string>

#include "File.h"
#include "SupportDefs.h"
#include "lookup/DictZip.h"

class DictData {
public:
    // B_ENTRY_NOT_FOUND when neither file can be opened; B_BAD_DATA when the one found is
    // damaged.
    status_t SetTo(const char* basePath);

    uint64 Size() const { return fCompressed ? fZip.Size() : fSize; }
    // Sets text to the range; B_BAD_VALUE when it lies outside the text, B_BAD_DATA when it
    // cannot be read.
    status_t Read(uint64 offset, uint64 length, std::string* text);

private:
    BFile fPlain;
    uint64 fSize = 0;
    DictZip fZip;
    bool fCompressed = false;
};
