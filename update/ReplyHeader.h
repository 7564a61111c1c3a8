// The header of a download's reply, its CR LF line ends already turned into "\n": the status
// line, the location a redirect names and how the body is framed.
#pragma once

#include "String.h"
#include "SupportDefs.h"

// The status code of a status line "HTTP/<version> <code> <reason>"; false when the line is
// not one.
bool ReadStatus(const BString& line, int32* status);

// The value of the first "Location:" line (one blank after the colon dropped), taken with the
// lines before it from header; false when there is none before the empty line.
bool FindLocation(BString& header, BString* location);

// How the body of a 200 reply is framed, and its type.
struct BodyFraming {
    // -1 while unknown: a chunked body, or one without a Content-Length.
    int64 length = -1;
    bool chunked = false;
    // The first word of the last Content-Type line, at most 100 bytes; empty without one.
    BString contentType;
};

// Reads the header lines up to the empty one, taking them from header.
BodyFraming ReadHeaderLines(BString& header);
