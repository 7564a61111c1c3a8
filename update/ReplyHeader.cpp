/*
 * Parses a reply's header by cutting lines off the front of the caller's string, so whatever one
 * reader has passed is gone for the next. Field names are matched at the start of a line in any
 * letter case.
 */
#include "update/ReplyHeader.h"

#include <strings.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "update/CutFirstLine.h"

namespace {

bool StartsWith(const BString& line, const char* prefix) {
    return strncasecmp(line.String(), prefix, strlen(prefix)) == 0;
}

} // namespace

bool ReadStatus(const BString& line, int32* status) {
    int value = 0;
    // Conversions with an asterisk are not counted, so a match gives 1 with or without a reason:
    // "HTTP/1.1 404 Not Found" stores 404.
    if (sscanf(line.String(), "HTTP/%*s %d %*s", &value) != 1)
        return false;
    *status = value;
    return true;
}

bool FindLocation(BString& header, BString* location) {
    for (BString line = CutFirstLine(header); !line.IsEmpty(); line = CutFirstLine(header)) {
        if (!StartsWith(line, "Location:"))
            continue;
        line.Remove(0, 9);
        if (line.ByteAt(0) == ' ')
            line.Remove(0, 1);
        *location = line;
        return true;
    }
    return false;
}

BodyFraming ReadHeaderLines(BString& header) {
    BodyFraming framing;
    for (BString line = CutFirstLine(header); !line.IsEmpty(); line = CutFirstLine(header)) {
        if (StartsWith(line, "Content-Length:")) {
            int64 length;
            // A later line replaces an earlier one, and a line whose number cannot be read puts
            // the length back to -1.
            framing.length = sscanf(line.String(), "%*s %" SCNd64, &length) == 1 ? length : -1;
        } else if (StartsWith(line, "Content-Type:")) {
            // Room for 100 characters and the terminator; the width in the format below must stay
            // one less than this size.
            char type[101];
            if (sscanf(line.String(), "%*s %100s", type) == 1)
                framing.contentType = type;
        } else if (StartsWith(line, "Transfer-Encoding:")) {
            framing.chunked = line.IFindFirst("chunked") >= 0;
        }
    }
    // A chunked body carries its own end; a length beside it means nothing.
    if (framing.chunked)
        framing.length = -1;
    return framing;
}
