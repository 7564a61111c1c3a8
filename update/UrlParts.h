// An http URL taken apart for the download: the host, an optional ":" and port before the
// first "/", and the path after it.
#pragma once

#include "String.h"
#include "SupportDefs.h"

// The text after the scheme is handled in a buffer of this many bytes, terminator included.
inline constexpr int32 kUrlBufferSize = 1000;

struct UrlParts {
    BString host;
    uint16 port = 80;
    // Without its leading slash, ready for the request line: blanks, control bytes and bytes
    // above 0x7e are percent-encoded, so that no byte of a URL can end the request line or
    // add a header to it.
    BString path;
};

// Splits url; "http://" at its start (in any case) is skipped. A port is the decimal number
// after the ":", 0 when no digit follows, kept to its low 16 bits. False when the text after
// the scheme does not fit the buffer, or when the host holds a blank, a control byte or a
// byte above 0x7e (a name lookup would ignore what follows a blank).
bool SplitUrl(const char* url, UrlParts* parts);

// True for a web page's address that may be handed to the desktop's opener: "http://" or
// "https://" (in any case) and at least one more byte, none of them a blank, a control byte or
// above 0x7e. Such a text never starts with "-", so it cannot be taken as an option.
bool IsWebPageUrl(const BString& text);
