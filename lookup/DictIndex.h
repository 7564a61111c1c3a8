// DictIndex: the .index file of a dictd database, loaded once and kept in memory. Each line
// is a headword, the offset and the length of its text in the data file (both in dictd's
// base64 digits), and optionally the headword as it is shown, separated by tabs. The
// entries are kept in the order of their keys (DictMatchRules), so that all entries of a
// word lie side by side and a binary search finds them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SupportDefs.h"
#include "lookup/DictMatchRules.h"

class DictIndex {
public:
    // B_ENTRY_NOT_FOUND when the file cannot be opened; B_BAD_DATA when it is not a
    // complete index (a malformed or cut-off line, or no entries at all).
    status_t SetTo(const char* path);

    const DictMatchRules& Rules() const { return fRules; }
    size_t CountEntries() const { return fEntries.size(); }
    std::string_view Key(size_t entry) const { return KeyOf(fEntries[entry]); }
    // The headword as shown: the fourth column when the line has one, else the first.
    std::string_view Headword(size_t entry) const;
    uint64 Offset(size_t entry) const { return fEntries[entry].offset; }
    uint64 Length(size_t entry) const { return fEntries[entry].length; }
    // The end of the furthest text that an entry refers to.
    uint64 DataEnd() const { return fDataEnd; }

    // The first entry whose key is not below key.
    size_t LowerBound(std::string_view key) const;
    // The range [first, last) of the entries whose key equals key.
    std::pair<size_t, size_t> Find(std::string_view key) const;

private:
    struct Entry {
        uint32 key;
        uint32 keyLength;
        uint32 headword;
        uint32 headwordLength;
        uint64 offset;
        uint64 length;
    };

    std::string_view KeyOf(const Entry& entry) const;
    status_t ParseLines(uint32* flags);
    void BuildKeys();

    std::string fText;
    std::string fKeys;
    std::vector<Entry> fEntries;
    DictMatchRules fRules;
    uint64 fDataEnd = 0;
};
