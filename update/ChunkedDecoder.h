// ChunkedDecoder: the body of a reply sent with "Transfer-Encoding: chunked", decoded as it
// arrives in pieces of any size: chunk sizes in hex (extensions after them are skipped), the
// chunks' data, the last chunk of size 0 and the trailer lines up to the empty line. Lines may
// end in CR LF or a lone LF.
#pragma once

#include "SupportDefs.h"

class ChunkedDecoder {
public:
    // Replaces the count bytes at bytes by the body bytes they hold (never more) and returns
    // how many those are; -1 when the framing is broken. Bytes after the end are dropped.
    int32 Decode(char* bytes, int32 count);
    // True once the last chunk and the trailer have arrived.
    bool Done() const { return fState == State::kDone; }

private:
    enum class State {
        kSize,
        kExtension,
        kData,
        kDataEnd,
        kTrailerStart,
        kTrailerLine,
        kDone,
        kBroken,
    };

    // One framing byte; false when it breaks the framing.
    bool TakeFramingByte(char byte);
    bool EndSizeLine();

    State fState = State::kSize;
    int64 fRemaining = 0;
    bool fSizeHasDigit = false;
};
