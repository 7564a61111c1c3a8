// DictMatchRules: how a dictd database compares words. Headwords of the index named
// 00-database-allchars, -utf8 and -case-sensitive change the rules: by default letter case
// folds and only letters, digits and blanks count; "allchars" makes every character count,
// "utf8" folds and classifies Unicode characters instead of ASCII ones.
#pragma once

#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

#include "SupportDefs.h"

class DictMatchRules {
public:
    enum : uint32 {
        kAllChars = 1 << 0,
        kUtf8 = 1 << 1,
        kCaseSensitive = 1 << 2,
    };

    DictMatchRules() = default;
    ~DictMatchRules();
    DictMatchRules(const DictMatchRules&) = delete;
    DictMatchRules& operator=(const DictMatchRules&) = delete;

    // The flag that a headword of the index announces, 0 for an ordinary headword.
    static uint32 FlagOf(std::string_view headword);
    void SetFlags(uint32 flags);
    uint32 Flags() const { return fFlags; }

    // Appends the key of a word: two words match exactly when their keys are equal, and
    // the byte order of keys is the order of a sorted index.
    void AppendKey(std::string_view word, std::string* key) const;
    std::string Key(std::string_view word) const;
    // The characters of a key (UTF-8 sequences in a UTF-8 database, bytes otherwise).
    std::vector<std::string_view> Characters(std::string_view key) const;

private:
    void AppendUtf8Key(std::string_view word, std::string* key) const;

    uint32 fFlags = 0;
    locale_t fLocale = static_cast<locale_t>(0);
};
