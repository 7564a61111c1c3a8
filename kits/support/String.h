// BString: an 8-bit byte string. Positions and lengths are in bytes from 0; a failed search,
// and a search from a negative offset, give -1. The text is a C string: a NUL byte in the
// input of SetTo, Append or the constructors ends what is taken. String() is never null.
// Every operation is linear in the length of the strings involved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SupportDefs.h"

class BString {
public:
    BString() = default;
    BString(const char* text);
    BString(const char* text, int32 maxLength);
    // Takes the bytes over without copying them (up to a NUL byte, as everywhere).
    explicit BString(std::string&& text);
    // Gives the bytes up without copying them; the string is empty afterwards.
    std::string Release();
    BString(const BString& other) = default;
    BString(BString&& other) noexcept = default;
    ~BString() = default;

    BString& operator=(const BString& other) = default;
    BString& operator=(BString&& other) noexcept = default;
    BString& operator=(const char* text) { return SetTo(text); }
    BString& operator=(char c);

    BString& SetTo(const char* text);
    BString& SetTo(const char* text, int32 maxLength);
    BString& SetTo(const BString& other) { return *this = other; }
    BString& SetTo(char c, int32 count);

    const char* String() const { return fData.c_str(); }
    int32 Length() const { return static_cast<int32>(fData.size()); }
    bool IsEmpty() const { return fData.empty(); }
    // The byte at offset, 0 outside the string.
    char ByteAt(int32 offset) const;
    char operator[](int32 offset) const { return ByteAt(offset); }

    // Appending.
    BString& operator<<(const char* text);
    BString& operator<<(const BString& other);
    BString& operator<<(char c);
    BString& operator<<(int32 value);
    BString& operator<<(float value);
    BString& operator+=(const char* text) { return *this << text; }
    BString& operator+=(const BString& other) { return *this << other; }
    BString& operator+=(char c) { return *this << c; }
    BString& Append(const char* text);
    BString& Append(const BString& other);
    BString& Append(const char* text, int32 length);
    BString& Append(char c, int32 count);
    BString& Prepend(const char* text);
    BString& Prepend(const BString& other) { return Prepend(other.String()); }
    BString& Insert(const char* text, int32 position);
    BString& Insert(const char* text, int32 length, int32 position);
    BString& Insert(char c, int32 count, int32 position);

    // Cutting and copying. Both set `into` to the range; MoveInto also removes it from here.
    BString& MoveInto(BString& into, int32 from, int32 length);
    BString& CopyInto(BString& into, int32 from, int32 length) const;
    BString& Truncate(int32 newLength);
    BString& Remove(int32 from, int32 length);

    // Searching.
    int32 FindFirst(const char* text, int32 fromOffset = 0) const;
    int32 FindFirst(const BString& text, int32 fromOffset = 0) const;
    int32 FindFirst(char c, int32 fromOffset = 0) const;
    int32 IFindFirst(const char* text, int32 fromOffset = 0) const;
    int32 IFindFirst(const BString& text, int32 fromOffset = 0) const;
    int32 FindLast(const char* text) const;
    int32 FindLast(char c) const;

    // Replacing. Occurrences are those of the text as it was before the call, found left to
    // right without overlapping; a replacement is never scanned again.
    BString& ReplaceFirst(const char* oldText, const char* newText);
    BString& ReplaceAll(const char* oldText, const char* newText, int32 fromOffset = 0);
    BString& IReplaceAll(const char* oldText, const char* newText, int32 fromOffset = 0);
    BString& Replace(const char* oldText, const char* newText, int32 maxCount,
                     int32 fromOffset = 0);
    BString& IReplace(const char* oldText, const char* newText, int32 maxCount,
                      int32 fromOffset = 0);
    BString& ReplaceAll(char oldChar, char newChar, int32 fromOffset = 0);
    BString& RemoveAll(const char* text);
    BString& IRemoveAll(const char* text);

    // Comparing. ICompare ignores the case of ASCII letters; both give 0 when equal.
    bool operator==(const char* text) const;
    bool operator==(const BString& other) const { return fData == other.fData; }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const BString& other) const { return fData != other.fData; }
    bool operator<(const BString& other) const { return fData < other.fData; }
    int Compare(const char* text) const;
    int Compare(const BString& other) const { return Compare(other.String()); }
    int ICompare(const char* text) const;
    int ICompare(const BString& other) const { return ICompare(other.String()); }

    // The bytes as a view, for code that works on the whole text at once.
    std::string_view View() const { return fData; }

private:
    BString& DoReplace(std::string_view oldText, std::string_view newText, int32 maxCount,
                       int32 fromOffset, bool ignoreCase);
    BString& DoRemoveAll(std::string_view text, bool ignoreCase);

    std::string fData;
};

// Searching helpers shared with code that scans text views rather than strings.
namespace BPrivate {
// First occurrence of `needle` in `haystack` at or after `from`, or npos. Linear time.
size_t FindBytes(std::string_view haystack, std::string_view needle, size_t from);
size_t FindBytesIgnoreCase(std::string_view haystack, std::string_view needle, size_t from);
// Every hit of needle, ignoring case, left to right, each search going on after the last hit:
// the hits that searching again and again from there would find, without setting up each.
std::vector<size_t> FindEachIgnoreCase(std::string_view haystack, std::string_view needle);
// How many times byte occurs in text (the lines of a text of megabytes), sixteen bytes a step.
size_t CountByte(std::string_view text, char byte);
} // namespace BPrivate
