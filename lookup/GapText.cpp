/*
 * Maps each position of the joined text onto two buffers: one below fBefore.size() indexes
 * fBefore, a later one indexes fAfter from fAfterStart on. Remove moves that boundary, while
 * searches and copies read across it through After(). Take ends the sequence by emptying both
 * buffers.
 */
#include "lookup/GapText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t kNotFound = std::string_view::npos;

} // namespace

GapText::GapText(BString text) : fAfter(std::move(text)), fAfterStart(0) {}

std::string_view GapText::After() const {
    return fAfter.View().substr(fAfterStart);
}

int32 GapText::Length() const {
    return int32(fBefore.size() + size_t(fAfter.Length()) - fAfterStart);
}

int32 GapText::IFindFirst(std::string_view needle, int32 from) const {
    if (from < 0 || from > Length())
        return -1;
    if (needle.empty())
        return from;
    const size_t gap = fBefore.size();
    const size_t start = size_t(from);
    size_t hit;
    if (start >= gap) {
        hit = BPrivate::FindBytesIgnoreCase(After(), needle, start - gap);
        return hit == kNotFound ? -1 : int32(gap + hit);
    }
    // The three searches run left to right (before the gap, across it, after it), so the first hit
    // is the leftmost match.
    hit = BPrivate::FindBytesIgnoreCase(fBefore, needle, start);
    if (hit != kNotFound)
        return int32(hit);
    // A match across the gap starts in the last needle.size() - 1 bytes before it.
    const size_t seamStart = std::max(start, gap - std::min(gap, needle.size() - 1));
    // With the gap at 10 and a 4-byte needle, the seam holds bytes 7 to 12. Neither side alone can
    // hold the needle, so a hit here must cross the gap.
    std::string seam(fBefore, seamStart);
    seam.append(After().substr(0, needle.size() - 1));
    hit = BPrivate::FindBytesIgnoreCase(seam, needle, 0);
    if (hit != kNotFound)
        return int32(seamStart + hit);
    hit = BPrivate::FindBytesIgnoreCase(After(), needle, 0);
    return hit == kNotFound ? -1 : int32(gap + hit);
}

BString GapText::Copy(int32 from, int32 length) const {
    BString result;
    if (from < 0 || from >= Length() || length <= 0)
        return result;
    const size_t gap = fBefore.size();
    const size_t start = size_t(from);
    // The sum is made in size_t because from plus a very large length could overflow int32.
    const size_t end = std::min(start + size_t(length), size_t(Length()));
    if (start < gap) {
        const size_t before = std::min(end, gap) - start;
        result.Append(fBefore.data() + start, int32(before));
    }
    if (end > gap) {
        const size_t skip = start > gap ? start - gap : 0;
        result.Append(After().data() + skip, int32(end - gap - skip));
    }
    return result;
}

BString GapText::Take(int32 from, int32 length) {
    BString result;
    if (!fBefore.empty()) {
        result = Copy(from, length);
    } else if (from >= 0 && from < Length() && length > 0) {
        // fBefore may be empty after a cut at position 0, so fAfterStart still counts. With
        // fAfterStart 3, from 2 and length 4, the buffer keeps bytes 5 to 8.
        const int32 start = int32(fAfterStart) + from;
        const int32 end = start + std::min(length, Length() - from);
        result = std::move(fAfter);
        // Truncating comes first because end counts from the buffer's old beginning.
        result.Truncate(end);
        result.Remove(0, start);
    }
    fBefore.clear();
    fAfter = BString();
    fAfterStart = 0;
    return result;
}

void GapText::Remove(int32 from, int32 length) {
    if (from < 0 || from >= Length() || length <= 0)
        return;
    const size_t start = size_t(from);
    const size_t count = std::min(size_t(length), size_t(Length()) - start);
    const size_t gap = fBefore.size();
    if (start >= gap) {
        fBefore.append(After().substr(0, start - gap));
        // Cutting "c" from "abcdef" leaves fBefore "ab" and fAfterStart 3.
        fAfterStart += start - gap + count;
        return;
    }
    // A cut before the previous one: rebuild the text after the gap. Linear, and rare: the
    // splitter's cuts move forward.
    std::string after(fBefore, start);
    after.append(After());
    fBefore.resize(start);
    fAfter.SetTo(after.data(), int32(after.size()));
    // The rebuilt buffer still begins with the cut bytes, so skipping count drops them even when
    // the cut reached past the old gap.
    fAfterStart = count;
}
