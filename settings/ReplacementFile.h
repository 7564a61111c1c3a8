// ReplacementFile: replaces an existing file whole. The new text goes to a temporary file
// beside it, reaches the disk and is renamed over it, so that a crash or a full disk during
// the write never leaves the file truncated; until Commit succeeds the old file stays as it
// was. Temporary files that earlier writes left behind when they were killed before their
// rename are removed on the way. In a folder that takes no new file (one the user may not
// write) the text is written over the file itself instead, into space reserved first, so that
// a full disk still fails before any of the old text is overwritten.
#pragma once

#include <string>
#include <sys/types.h>

#include "String.h"

class ReplacementFile {
public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // The file at the platform path must exist and be a writable regular file, as writing it
    // in place would need. A symbolic link is followed, so that the link stays a link.
    bool Open(const char* path);
    bool Commit(const BString& text);

private:
    bool WriteInPlace(const BString& text);

    std::string fTarget;
    std::string fTemporary;
    int fTargetFd = -1;
    int fFd = -1;
    mode_t fMode = 0;
};
