/*
 * Replaces character references in one pass from left to right. Decode copies the text up to each
 * "&" and hands the rest to DecodeNumber or DecodeName, which append the character and return the
 * bytes consumed, or return 0 and leave the output untouched. Decoded text is not scanned again,
 * so "&amp;lt;" becomes "&lt;" and stays so.
 */
#include "lookup/HtmlEntities.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Offsets into kEntityNames and kEntityTexts, where each ends in a zero byte.
struct NamedEntity {
    // Sixteen bits limit the offsets into both tables to 65535.
    uint16_t name;
    uint16_t text;
};

#include "lookup/HtmlEntityTable.inc"

std::string_view NameOf(const NamedEntity& entity) {
    return kEntityNames + entity.name;
}

// The longest name in the table has 31 letters.
constexpr size_t kLongestName = 32;

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Expects a code already checked by DecodeNumber. For example, 0xE9 takes the two-byte branch and
// gives C3 A9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// "&#233;" or "&#xE9;" at the start of text: its length, with the character appended to out;
// 0 when it is not a valid reference.
size_t DecodeNumber(std::string_view text, std::string& out) {
    // The caller has already seen "&#", so reading starts behind it.
    size_t at = 2;
    const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
    if (hex)
        at++;
    const size_t digits = at;
    char32_t code = 0;
    for (; at < text.size(); at++) {
        const char c = text[at];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        code = code * (hex ? 16 : 10) + char32_t(digit);
        // Checking after each digit keeps code small enough that the next multiplication by 16
        // cannot wrap, however many digits follow.
        if (code > 0x10FFFF)
            return 0;
    }
    // No digits at all, as in "&#;" or "&#x;", is refused like a missing semicolon.
    if (at == digits || at >= text.size() || text[at] != ';')
        return 0;
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    AppendUtf8(out, code);
    return at + 1;
}

// "&name;" at the start of text, the same way.
size_t DecodeName(std::string_view text, std::string& out) {
    size_t at = 1;
    // The limit stops a long run of letters after a lone "&" from being read to its end.
    while (at < text.size() && at <= kLongestName && IsNameByte(text[at]))
        at++;
    if (at == 1 || at >= text.size() || text[at] != ';')
        return 0;
    // For "&lt;" at is 3, so the name is "lt" and the length returned is 4.
    const char* decoded = HtmlEntities::Lookup(text.substr(1, at - 1));
    if (decoded == nullptr)
        return 0;
    out += decoded;
    return at + 1;
}

} // namespace

const char* HtmlEntities::Lookup(std::string_view name) {
    // The binary search needs the table sorted by name in byte order. Names are case-sensitive.
    const auto found = std::lower_bound(
        std::begin(kNamedEntities), std::end(kNamedEntities), name,
        [](const NamedEntity& entity, std::string_view key) { return NameOf(entity) < key; });
    // lower_bound gives the first name not less than the key, which may be a different one.
    if (found == std::end(kNamedEntities) || NameOf(*found) != name)
        return nullptr;
    return kEntityTexts + found->text;
}

std::string HtmlEntities::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (;;) {
        const size_t amp = text.find('&', from);
        if (amp == std::string_view::npos)
            break;
        out.append(text, from, amp - from);
        const std::string_view rest = text.substr(amp);
        // The size check comes first because "&" may be the last byte.
        const size_t length =
            rest.size() > 1 && rest[1] == '#' ? DecodeNumber(rest, out) : DecodeName(rest, out);
        if (length == 0) {
            // Only the "&" is consumed, so a reference right behind it still decodes: "&&lt;"
            // gives "&<".
            out += '&';
            from = amp + 1;
        } else {
            from = amp + length;
        }
    }
    out.append(text, from, std::string_view::npos);
    return out;
}

void HtmlEntities::Decode(BString& text) {
    // The view reads text's own buffer, so the result must be complete before SetTo replaces it.
    const std::string out = Decode(text.View());
    text.SetTo(out.c_str(), int32(out.size()));
}
