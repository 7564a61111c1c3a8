#include "String.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

inline unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline std::string_view Text(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// The length of text, but at most maxLength (a NUL ends the text first).
inline size_t BoundedLength(const char* text, int32 maxLength) {
    if (text == nullptr || maxLength <= 0)
        return 0;
    const void* nul = std::memchr(text, 0, static_cast<size_t>(maxLength));
    return nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - text)
                          : static_cast<size_t>(maxLength);
}

// Knuth-Morris-Pratt over folded bytes: linear in haystack plus needle, whatever the input.
size_t FindFoldedKmp(std::string_view haystack, std::string_view needle, size_t from) {
    const size_t m = needle.size();
    std::vector<size_t> failure(m, 0);
    for (size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && Fold(needle[i]) != Fold(needle[k]))
            k = failure[k - 1];
        if (Fold(needle[i]) == Fold(needle[k]))
            ++k;
        failure[i] = k;
    }
    for (size_t i = from, k = 0; i < haystack.size(); ++i) {
        while (k > 0 && Fold(haystack[i]) != Fold(needle[k]))
            k = failure[k - 1];
        if (Fold(haystack[i]) == Fold(needle[k]))
            ++k;
        if (k == m)
            return i + 1 - m;
    }
    return std::string_view::npos;
}

// Needles up to this long are compared directly at each candidate position, so the work per
// position stays bounded by it and the search linear in the haystack.
constexpr size_t kShortNeedle = 16;

bool MatchesFolded(const char* text, std::string_view needle) {
    for (size_t k = 0; k < needle.size(); ++k) {
        if (Fold(text[k]) != Fold(needle[k]))
            return false;
    }
    return true;
}

// In blocks of sixteen bytes: a position is a candidate when two bytes of the needle, its first
// and its last that are not blanks, match there in either case; only candidates are compared
// in full.
// Blanks are everywhere in text, and the searched word is looked for between two. A reply of
// megabytes is searched many times over (markers, the searched word), at memory speed rather
// than a byte at a time.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr size_t kBlock = sizeof(Block);

// The positions in the sixteen bytes at `at` that hold byte in either case.
struct EitherCase {
    Block lower;
    Block upper;

    explicit EitherCase(unsigned char byte) : lower(Block{} + Fold(byte)), upper(lower) {
        if (Fold(byte) >= 'a' && Fold(byte) <= 'z')
            upper = Block{} + static_cast<unsigned char>(Fold(byte) - ('a' - 'A'));
    }

    Block At(const char* at) const {
        Block bytes;
        std::memcpy(&bytes, at, kBlock);
        return reinterpret_cast<Block>((bytes == lower) | (bytes == upper));
    }
};

// One bit for each candidate byte of the sixteen, lowest position first.
inline uint32 CandidateBits(Block candidates) {
#if defined(__SSE2__)
    return uint32(__builtin_ia32_pmovmskb128(
        reinterpret_cast<__attribute__((vector_size(16))) char>(candidates)));
#else
    uint32 bits = 0;
    for (size_t k = 0; k < kBlock; ++k)
        bits |= uint32(candidates[k] >> 7) << k;
    return bits;
#endif
}

// The search for one short needle, set up once for any number of searches in one text.
class ShortFoldedSearch {
public:
    ShortFoldedSearch(std::string_view haystack, std::string_view needle)
        : fText(haystack.data()), fNeedle(needle), fLast(haystack.size() - needle.size()),
          fOne(Anchor(needle.find_first_not_of(' '), 0)),
          fOther(Anchor(needle.find_last_not_of(' '), needle.size() - 1)), fFirst(needle[fOne]),
          fSecond(needle[fOther]) {}

    // The first hit at or after from.
    size_t Find(size_t from) const {
        size_t i = from;
        for (; i + kStride <= fLast + 1; i += kStride) {
            for (uint64 bits = StrideCandidates(i); bits != 0; bits &= bits - 1) {
                const size_t at = i + size_t(__builtin_ctzll(bits));
                if (MatchesFolded(fText + at, fNeedle))
                    return at;
            }
        }
        for (; i <= fLast; ++i) {
            if (MatchesFolded(fText + i, fNeedle))
                return i;
        }
        return std::string_view::npos;
    }

    // Every hit, left to right, each after the one before: the blocks are gone through once,
    // where searching again after each hit would start over on the blocks of the last.
    void EachHit(std::vector<size_t>& hits) const {
        size_t next = 0;
        size_t i = 0;
        for (; i + kStride <= fLast + 1; i += kStride) {
            for (uint64 bits = StrideCandidates(i); bits != 0; bits &= bits - 1) {
                const size_t at = i + size_t(__builtin_ctzll(bits));
                if (at >= next && MatchesFolded(fText + at, fNeedle)) {
                    hits.push_back(at);
                    next = at + fNeedle.size();
                }
            }
        }
        for (i = std::max(i, next); i <= fLast; ++i) {
            if (MatchesFolded(fText + i, fNeedle)) {
                hits.push_back(i);
                i += fNeedle.size() - 1;
            }
        }
    }

private:
    static constexpr size_t kStride = 4 * kBlock;

    // The candidates among the kStride positions from i, a bit each. Four blocks at a time:
    // most stretches of text hold no candidate, and that is found out with one test for all
    // four.
    uint64 StrideCandidates(size_t i) const {
        const Block a = Candidates(i), b = Candidates(i + kBlock);
        const Block c = Candidates(i + 2 * kBlock), d = Candidates(i + 3 * kBlock);
        if (CandidateBits(a | b | c | d) == 0)
            return 0;
        return uint64(CandidateBits(a)) | uint64(CandidateBits(b)) << 16 |
               uint64(CandidateBits(c)) << 32 | uint64(CandidateBits(d)) << 48;
    }

    // A needle of blanks only is anchored on its first and last byte.
    static size_t Anchor(size_t found, size_t otherwise) {
        return found == std::string_view::npos ? otherwise : found;
    }

    Block Candidates(size_t at) const {
        return fFirst.At(fText + at + fOne) & fSecond.At(fText + at + fOther);
    }

    const char* fText;
    std::string_view fNeedle;
    size_t fLast;
    size_t fOne;
    size_t fOther;
    EitherCase fFirst;
    EitherCase fSecond;
};

} // namespace

namespace BPrivate {

size_t FindBytes(std::string_view haystack, std::string_view needle, size_t from) {
    if (from > haystack.size() || needle.size() > haystack.size() - from)
        return std::string_view::npos;
    if (needle.empty())
        return from;
    // glibc's memmem is the two-way algorithm: linear for every input.
    const void* hit =
        memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    return hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - haystack.data())
                          : std::string_view::npos;
}

size_t FindBytesIgnoreCase(std::string_view haystack, std::string_view needle, size_t from) {
    if (from > haystack.size() || needle.size() > haystack.size() - from)
        return std::string_view::npos;
    if (needle.empty())
        return from;
    // Longer needles are rare (a reference text); KMP keeps them linear whatever the input.
    if (needle.size() > kShortNeedle)
        return FindFoldedKmp(haystack, needle, from);
    return ShortFoldedSearch(haystack, needle).Find(from);
}

std::vector<size_t> FindEachIgnoreCase(std::string_view haystack, std::string_view needle) {
    std::vector<size_t> hits;
    if (needle.empty() || needle.size() > haystack.size())
        return hits;
    if (needle.size() > kShortNeedle) {
        for (size_t at = FindBytesIgnoreCase(haystack, needle, 0); at != std::string_view::npos;
             at = FindBytesIgnoreCase(haystack, needle, at + needle.size()))
            hits.push_back(at);
        return hits;
    }
    ShortFoldedSearch(haystack, needle).EachHit(hits);
    return hits;
}

size_t CountByte(std::string_view text, char byte) {
    const Block wanted = Block{} + static_cast<unsigned char>(byte);
    // Each byte of the sums counts up to 255 hits before it is added up and started again.
    constexpr size_t kRound = 255 * kBlock;
    size_t count = 0;
    size_t i = 0;
    while (i + kBlock <= text.size()) {
        Block sums = {};
        for (const size_t stop = std::min(text.size() - kBlock + 1, i + kRound); i < stop;
             i += kBlock) {
            Block bytes;
            std::memcpy(&bytes, text.data() + i, kBlock);
            sums -= reinterpret_cast<Block>(bytes == wanted);
        }
        for (size_t k = 0; k < kBlock; ++k)
            count += sums[k];
    }
    for (; i < text.size(); ++i)
        count += text[i] == byte;
    return count;
}

} // namespace BPrivate

using BPrivate::FindBytes;
using BPrivate::FindBytesIgnoreCase;

BString::BString(const char* text) : fData(Text(text)) {}

BString::BString(const char* text, int32 maxLength) : fData(text, BoundedLength(text, maxLength)) {}

BString::BString(std::string&& text) : fData(std::move(text)) {
    fData.resize(std::strlen(fData.c_str()));
}

std::string BString::Release() {
    std::string bytes;
    bytes.swap(fData);
    return bytes;
}

BString& BString::operator=(char c) {
    fData.assign(1, c);
    return *this;
}

BString& BString::SetTo(const char* text) {
    fData.assign(Text(text));
    return *this;
}

BString& BString::SetTo(const char* text, int32 maxLength) {
    fData.assign(text != nullptr ? text : "", BoundedLength(text, maxLength));
    return *this;
}

BString& BString::SetTo(char c, int32 count) {
    fData.assign(count > 0 ? static_cast<size_t>(count) : 0, c);
    return *this;
}

char BString::ByteAt(int32 offset) const {
    if (offset < 0 || offset >= Length())
        return 0;
    return fData[static_cast<size_t>(offset)];
}

BString& BString::operator<<(const char* text) {
    fData.append(Text(text));
    return *this;
}

BString& BString::operator<<(const BString& other) {
    fData.append(other.fData);
    return *this;
}

BString& BString::operator<<(char c) {
    fData.push_back(c);
    return *this;
}

BString& BString::operator<<(int32 value) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%" PRId32, value);
    return *this << buffer;
}

BString& BString::operator<<(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
    return *this << buffer;
}

BString& BString::Append(const char* text) {
    return *this << text;
}

BString& BString::Append(const BString& other) {
    return *this << other;
}

BString& BString::Append(const char* text, int32 length) {
    fData.append(text != nullptr ? text : "", BoundedLength(text, length));
    return *this;
}

BString& BString::Append(char c, int32 count) {
    if (count > 0)
        fData.append(static_cast<size_t>(count), c);
    return *this;
}

BString& BString::Prepend(const char* text) {
    fData.insert(0, Text(text));
    return *this;
}

BString& BString::Insert(const char* text, int32 position) {
    return Insert(text, static_cast<int32>(Text(text).size()), position);
}

BString& BString::Insert(const char* text, int32 length, int32 position) {
    if (position < 0 || position > Length())
        return *this;
    fData.insert(static_cast<size_t>(position), text != nullptr ? text : "",
                 BoundedLength(text, length));
    return *this;
}

BString& BString::Insert(char c, int32 count, int32 position) {
    if (position < 0 || position > Length() || count <= 0)
        return *this;
    fData.insert(static_cast<size_t>(position), static_cast<size_t>(count), c);
    return *this;
}

BString& BString::CopyInto(BString& into, int32 from, int32 length) const {
    if (&into == this)
        return into;
    into.fData.clear();
    if (from < 0 || from >= Length() || length <= 0)
        return into;
    into.fData.assign(fData, static_cast<size_t>(from), static_cast<size_t>(length));
    return into;
}

BString& BString::MoveInto(BString& into, int32 from, int32 length) {
    if (&into == this)
        return into;
    CopyInto(into, from, length);
    Remove(from, length);
    return into;
}

BString& BString::Truncate(int32 newLength) {
    if (newLength < 0)
        newLength = 0;
    if (newLength < Length())
        fData.resize(static_cast<size_t>(newLength));
    return *this;
}

BString& BString::Remove(int32 from, int32 length) {
    if (from < 0 || from >= Length() || length <= 0)
        return *this;
    fData.erase(static_cast<size_t>(from), static_cast<size_t>(length));
    return *this;
}

int32 BString::FindFirst(const char* text, int32 fromOffset) const {
    if (text == nullptr || fromOffset < 0)
        return -1;
    const size_t hit = FindBytes(fData, text, static_cast<size_t>(fromOffset));
    return hit == std::string_view::npos ? -1 : static_cast<int32>(hit);
}

int32 BString::FindFirst(const BString& text, int32 fromOffset) const {
    if (fromOffset < 0)
        return -1;
    const size_t hit = FindBytes(fData, text.fData, static_cast<size_t>(fromOffset));
    return hit == std::string_view::npos ? -1 : static_cast<int32>(hit);
}

int32 BString::FindFirst(char c, int32 fromOffset) const {
    if (fromOffset < 0 || fromOffset >= Length())
        return -1;
    const size_t hit = fData.find(c, static_cast<size_t>(fromOffset));
    return hit == std::string::npos ? -1 : static_cast<int32>(hit);
}

int32 BString::IFindFirst(const char* text, int32 fromOffset) const {
    if (text == nullptr || fromOffset < 0)
        return -1;
    const size_t hit = FindBytesIgnoreCase(fData, text, static_cast<size_t>(fromOffset));
    return hit == std::string_view::npos ? -1 : static_cast<int32>(hit);
}

int32 BString::IFindFirst(const BString& text, int32 fromOffset) const {
    if (fromOffset < 0)
        return -1;
    const size_t hit = FindBytesIgnoreCase(fData, text.fData, static_cast<size_t>(fromOffset));
    return hit == std::string_view::npos ? -1 : static_cast<int32>(hit);
}

int32 BString::FindLast(const char* text) const {
    if (text == nullptr)
        return -1;
    const size_t hit = fData.rfind(text);
    return hit == std::string::npos ? -1 : static_cast<int32>(hit);
}

int32 BString::FindLast(char c) const {
    const size_t hit = fData.rfind(c);
    return hit == std::string::npos ? -1 : static_cast<int32>(hit);
}

BString& BString::DoReplace(std::string_view oldText, std::string_view newText, int32 maxCount,
                            int32 fromOffset, bool ignoreCase) {
    if (oldText.empty() || maxCount <= 0 || fromOffset < 0 || fromOffset >= Length())
        return *this;
    auto find = ignoreCase ? FindBytesIgnoreCase : FindBytes;
    size_t hit = find(fData, oldText, static_cast<size_t>(fromOffset));
    if (hit == std::string_view::npos)
        return *this;
    // The result is built in one pass, so that many replacements in a long text stay linear.
    // A replacement no longer than the text it replaces is written over the text itself: what
    // is written never passes what is still to be searched, and a text of megabytes (a large
    // definition losing its carriage returns) needs no second buffer.
    auto inside = [this](std::string_view text) {
        return std::less_equal<>()(fData.data(), text.data()) &&
               std::less<>()(text.data(), fData.data() + fData.size());
    };
    const bool inPlace = newText.size() <= oldText.size() && !inside(oldText) && !inside(newText);
    std::string result;
    if (!inPlace)
        result.reserve(fData.size());
    size_t written = 0;
    size_t copied = 0;
    int32 count = 0;
    auto put = [&](const char* bytes, size_t length) {
        if (length == 0)
            return;
        if (inPlace) {
            std::memmove(fData.data() + written, bytes, length);
            written += length;
        } else {
            result.append(bytes, length);
        }
    };
    while (hit != std::string_view::npos && count < maxCount) {
        put(fData.data() + copied, hit - copied);
        put(newText.data(), newText.size());
        copied = hit + oldText.size();
        ++count;
        hit = find(fData, oldText, copied);
    }
    put(fData.data() + copied, fData.size() - copied);
    if (inPlace)
        fData.resize(written);
    else
        fData.swap(result);
    return *this;
}

BString& BString::ReplaceFirst(const char* oldText, const char* newText) {
    return DoReplace(Text(oldText), Text(newText), 1, 0, false);
}

BString& BString::ReplaceAll(const char* oldText, const char* newText, int32 fromOffset) {
    return DoReplace(Text(oldText), Text(newText), INT32_MAX, fromOffset, false);
}

BString& BString::IReplaceAll(const char* oldText, const char* newText, int32 fromOffset) {
    return DoReplace(Text(oldText), Text(newText), INT32_MAX, fromOffset, true);
}

BString& BString::Replace(const char* oldText, const char* newText, int32 maxCount,
                          int32 fromOffset) {
    return DoReplace(Text(oldText), Text(newText), maxCount, fromOffset, false);
}

BString& BString::IReplace(const char* oldText, const char* newText, int32 maxCount,
                           int32 fromOffset) {
    return DoReplace(Text(oldText), Text(newText), maxCount, fromOffset, true);
}

BString& BString::ReplaceAll(char oldChar, char newChar, int32 fromOffset) {
    if (fromOffset < 0)
        return *this;
    for (size_t i = static_cast<size_t>(fromOffset); i < fData.size(); ++i) {
        if (fData[i] == oldChar)
            fData[i] = newChar;
    }
    return *this;
}

BString& BString::DoRemoveAll(std::string_view text, bool ignoreCase) {
    return DoReplace(text, std::string_view(), INT32_MAX, 0, ignoreCase);
}

BString& BString::RemoveAll(const char* text) {
    return DoRemoveAll(Text(text), false);
}

BString& BString::IRemoveAll(const char* text) {
    return DoRemoveAll(Text(text), true);
}

bool BString::operator==(const char* text) const {
    return fData == Text(text);
}

int BString::Compare(const char* text) const {
    const int result = fData.compare(Text(text));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int BString::ICompare(const char* text) const {
    const std::string_view other = Text(text);
    const size_t common = std::min(fData.size(), other.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char a = Fold(fData[i]);
        const unsigned char b = Fold(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (fData.size() == other.size())
        return 0;
    return fData.size() < other.size() ? -1 : 1;
}
