#include "lookup/DictIndex.h"

#include <algorithm>
#include <pthread.h>

#include "File.h"
#include "String.h"

namespace {

// Far beyond the largest dictionaries (a few MB), and within the 32-bit positions of Entry.
constexpr off_t kMaxIndexSize = 1 << 30;
// Ten digits hold 60 bits, so that an offset plus a length never overflows.
constexpr size_t kMaxDigits = 10;

int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// A number in dictd's base64 digits, most significant first.
bool DecodeNumber(std::string_view digits, uint64* value) {
    if (digits.empty() || digits.size() > kMaxDigits)
        return false;
    *value = 0;
    for (char c : digits) {
        int digit = DigitValue(c);
        if (digit < 0)
            return false;
        *value = *value * 64 + digit;
    }
    return true;
}

// Splits a line at its tabs into three or four fields; false for any other count.
bool SplitFields(std::string_view line, std::string_view fields[4], int* count) {
    size_t start = 0;
    for (int n = 0; n < 4;) {
        size_t tab = line.find('\t', start);
        fields[n++] = line.substr(start, tab - start);
        if (tab == std::string_view::npos) {
            *count = n;
            return n >= 3;
        }
        start = tab + 1;
    }
    return false;
}

} // namespace

status_t DictIndex::SetTo(const char* path) {
    BFile file(path, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return B_ENTRY_NOT_FOUND;
    off_t size = 0;
    if (file.GetSize(&size) != B_OK || size > kMaxIndexSize)
        return B_BAD_DATA;
    fText.resize(size);
    if (file.ReadAt(0, fText.data(), size) != size)
        return B_BAD_DATA;

    uint32 flags = 0;
    status_t status = ParseLines(&flags);
    if (status != B_OK)
        return status;
    fRules.SetFlags(flags);
    BuildKeys();
    return B_OK;
}

status_t DictIndex::ParseLines(uint32* flags) {
    std::string_view text = fText;
    fEntries.reserve(BPrivate::CountByte(text, '\n'));
    for (size_t start = 0; start < text.size();) {
        // A large index takes a while; a lookup thread being killed ends here.
        pthread_testcancel();
        size_t end = text.find('\n', start);
        // A last line without its line feed is what a cut-off file looks like.
        if (end == std::string_view::npos)
            return B_BAD_DATA;
        std::string_view line = text.substr(start, end - start);
        std::string_view fields[4];
        int count;
        Entry entry;
        if (!SplitFields(line, fields, &count) || !DecodeNumber(fields[1], &entry.offset) ||
            !DecodeNumber(fields[2], &entry.length))
            return B_BAD_DATA;
        std::string_view shown = fields[count == 4 ? 3 : 0];
        entry.key = start;
        entry.keyLength = fields[0].size();
        entry.headword = shown.data() - text.data();
        entry.headwordLength = shown.size();
        fEntries.push_back(entry);
        *flags |= DictMatchRules::FlagOf(fields[0]);
        fDataEnd = std::max(fDataEnd, entry.offset + entry.length);
        start = end + 1;
    }
    return fEntries.empty() ? B_BAD_DATA : B_OK;
}

// Replaces each entry's first column by its key, and puts the entries in key order when the
// file was sorted by other rules (another locale, or by hand).
void DictIndex::BuildKeys() {
    fKeys.reserve(fText.size());
    bool sorted = true;
    for (size_t i = 0; i < fEntries.size(); i++) {
        pthread_testcancel();
        Entry& entry = fEntries[i];
        size_t keyStart = fKeys.size();
        fRules.AppendKey(std::string_view(fText).substr(entry.key, entry.keyLength), &fKeys);
        entry.key = keyStart;
        entry.keyLength = fKeys.size() - keyStart;
        if (i > 0 && Key(i) < Key(i - 1))
            sorted = false;
    }
    if (!sorted) {
        std::stable_sort(fEntries.begin(), fEntries.end(),
                         [this](const Entry& a, const Entry& b) { return KeyOf(a) < KeyOf(b); });
    }
}

std::string_view DictIndex::KeyOf(const Entry& entry) const {
    return std::string_view(fKeys).substr(entry.key, entry.keyLength);
}

std::string_view DictIndex::Headword(size_t entry) const {
    return std::string_view(fText).substr(fEntries[entry].headword, fEntries[entry].headwordLength);
}

size_t DictIndex::LowerBound(std::string_view key) const {
    size_t low = 0;
    size_t high = fEntries.size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (Key(middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::pair<size_t, size_t> DictIndex::Find(std::string_view key) const {
    size_t first = LowerBound(key);
    size_t last = first;
    while (last < fEntries.size() && Key(last) == key)
        last++;
    return {first, last};
}
