/*
 * Reduces words to keys that can be compared byte by byte, under rules the database itself
 * announces. An index first collects the flags of its headwords with FlagOf, hands them to
 * SetFlags, and only then builds keys with AppendKey, since keys made under different flags are
 * not comparable. AppendKey works on bytes, or passes the word to AppendUtf8Key when the UTF-8
 * flag is set and a locale could be made. Characters cuts a finished key into the units that edits
 * work on.
 */
#include "lookup/DictMatchRules.h"

#include <wctype.h>

namespace {

struct FlagName {
    const char* name;
    uint32 flag;
};

// dictfmt keeps the hyphens of these headwords only in an "allchars" index.
const FlagName kFlagNames[] = {
    {"00-database-allchars", DictMatchRules::kAllChars},
    {"00databaseallchars", DictMatchRules::kAllChars},
    {"00-database-utf8", DictMatchRules::kUtf8},
    {"00databaseutf8", DictMatchRules::kUtf8},
    {"00-database-case-sensitive", DictMatchRules::kCaseSensitive},
    {"00databasecasesensitive", DictMatchRules::kCaseSensitive},
};

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Decodes one UTF-8 sequence at text[i]; gives its length, or 0 when it is not valid.
size_t DecodeUtf8(std::string_view text, size_t i, wchar_t* codePoint) {
    unsigned char lead = text[i];
    size_t length = lead < 0x80   ? 1
                    : lead < 0xC2 ? 0
                    : lead < 0xE0 ? 2
                    : lead < 0xF0 ? 3
                    : lead < 0xF5 ? 4
                                  : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x1F, leaving 3, and the loop then
    // gives 3 * 64 + 0x29 = 0xE9.
    uint32 value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; k++) {
        unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses a value that a shorter sequence could hold, such as E0 80 80 for 0, so that one
    // character has one encoding; surrogates are no characters either.
    static const uint32 kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = static_cast<wchar_t>(value);
    return length;
}

void AppendUtf8(uint32 value, std::string* text) {
    if (value < 0x80) {
        *text += static_cast<char>(value);
    } else if (value < 0x800) {
        *text += static_cast<char>(0xC0 | (value >> 6));
        *text += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        *text += static_cast<char>(0xE0 | (value >> 12));
        *text += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        *text += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        *text += static_cast<char>(0xF0 | (value >> 18));
        *text += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        *text += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        *text += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace

// Copying is deleted in the class, so the locale has one owner and is freed once.
DictMatchRules::~DictMatchRules() {
    if (fLocale != static_cast<locale_t>(0))
        freelocale(fLocale);
}

uint32 DictMatchRules::FlagOf(std::string_view headword) {
    for (const FlagName& entry : kFlagNames) {
        if (headword == entry.name)
            return entry.flag;
    }
    return 0;
}

void DictMatchRules::SetFlags(uint32 flags) {
    fFlags = flags;
    // Unicode case and classes come from a locale object of our own, so that nothing
    // depends on the process locale. Without it, only ASCII letters fold.
    if ((flags & kUtf8) && fLocale == static_cast<locale_t>(0))
        fLocale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
}

void DictMatchRules::AppendKey(std::string_view word, std::string* key) const {
    if ((fFlags & kUtf8) && fLocale != static_cast<locale_t>(0)) {
        AppendUtf8Key(word, key);
        return;
    }
    // Bytes above ASCII count and compare exactly.
    for (unsigned char c : word) {
        // Comes before the filter, which would drop a tab and join two words: "X-Ray\t2" becomes
        // "xray 2" by default.
        if (c == '\t')
            c = ' ';
        if (!(fFlags & kAllChars) && c < 0x80 && c != ' ' && !IsAsciiAlnum(c))
            continue;
        if (!(fFlags & kCaseSensitive) && c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        *key += static_cast<char>(c);
    }
}

void DictMatchRules::AppendUtf8Key(std::string_view word, std::string* key) const {
    for (size_t i = 0; i < word.size();) {
        wchar_t c;
        size_t length = DecodeUtf8(word, i, &c);
        // Moving on by one byte lets decoding pick up again at the next valid sequence.
        if (length == 0) {
            // A byte that is no UTF-8 counts as itself.
            *key += word[i++];
            continue;
        }
        i += length;
        if (c == L'\t')
            c = L' ';
        if (!(fFlags & kAllChars) && c != L' ' && !iswalnum_l(c, fLocale))
            continue;
        // Folding can change the number of bytes, so the character is encoded anew rather than
        // copied from word.
        if (!(fFlags & kCaseSensitive))
            c = towlower_l(c, fLocale);
        AppendUtf8(static_cast<uint32>(c), key);
    }
}

std::string DictMatchRules::Key(std::string_view word) const {
    std::string key;
    AppendKey(word, &key);
    return key;
}

// The views point into key, so its storage must outlive them. In a UTF-8 database "né" gives two
// views over three bytes; without the flag it gives three.
std::vector<std::string_view> DictMatchRules::Characters(std::string_view key) const {
    std::vector<std::string_view> characters;
    for (size_t i = 0; i < key.size();) {
        size_t length = 1;
        if (fFlags & kUtf8) {
            while (i + length < key.size() && (key[i + length] & 0xC0) == 0x80)
                length++;
        }
        characters.push_back(key.substr(i, length));
        i += length;
    }
    return characters;
}
