/*
 * Strips the chunked framing from a body in place, as a state machine whose state outlives each
 * call, so a piece may end anywhere, even inside a size. Decode moves runs of data itself and
 * hands each other byte to TakeFramingByte, which picks the next state. Once broken, the decoder
 * answers further bytes with -1 again.
 */
#include "update/ChunkedDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

// No chunk of a download comes near this; a size beyond it is garbage, not a body.
constexpr int64 kLargestChunk = int64(1) << 48;

int HexValue(char byte) {
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

} // namespace

int32 ChunkedDecoder::Decode(char* bytes, int32 count) {
    int32 out = 0;
    int32 in = 0;
    while (in < count && fState != State::kDone) {
        if (fState == State::kData) {
            // With 10 bytes of the chunk due and 4 left in the piece, 4 are taken and 6 stay due
            // for the next call.
            const int32 take = static_cast<int32>(std::min<int64>(fRemaining, count - in));
            memmove(bytes + out, bytes + in, static_cast<size_t>(take));
            out += take;
            in += take;
            fRemaining -= take;
            if (fRemaining == 0)
                fState = State::kDataEnd;
            continue;
        }
        if (!TakeFramingByte(bytes[in++])) {
            fState = State::kBroken;
            return -1;
        }
    }
    return out;
}

bool ChunkedDecoder::TakeFramingByte(char byte) {
    switch (fState) {
    case State::kSize: {
        const int digit = HexValue(byte);
        if (digit >= 0) {
            // "1a" gives 1, then 1 * 16 + 10 = 26. The sum starts from 0 because the chunk before
            // ran down to 0, and checking the limit at each digit keeps it from overflowing.
            fRemaining = fRemaining * 16 + digit;
            fSizeHasDigit = true;
            return fRemaining <= kLargestChunk;
        }
        if (byte == '\n')
            return EndSizeLine();
        if (!fSizeHasDigit)
            return false;
        fState = State::kExtension;
        return true;
    }
    case State::kExtension:
        return byte != '\n' || EndSizeLine();
    case State::kDataEnd:
        // The CR LF that closes a chunk's data.
        if (byte == '\r')
            return true;
        if (byte != '\n')
            return false;
        fState = State::kSize;
        fSizeHasDigit = false;
        return true;
    case State::kTrailerStart:
        if (byte == '\n')
            fState = State::kDone;
        else if (byte != '\r')
            fState = State::kTrailerLine;
        return true;
    case State::kTrailerLine:
        // This line had text, so its end leads back to kTrailerStart, where a bare line end
        // finishes the body.
        if (byte == '\n')
            fState = State::kTrailerStart;
        return true;
    case State::kData:
    case State::kDone:
    case State::kBroken:
        break;
    }
    return false;
}

bool ChunkedDecoder::EndSizeLine() {
    if (!fSizeHasDigit)
        return false;
    fState = fRemaining == 0 ? State::kTrailerStart : State::kData;
    return true;
}
