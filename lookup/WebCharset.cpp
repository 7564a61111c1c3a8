/*
 * Chooses a charset label for a page and re-encodes the body through iconv when the label is not
 * UTF-8. ToUtf8 drives it: Declared looks at the header and then the meta tags, and the body's own
 * bytes decide only when neither gives a usable label. Labels are compared in lowercase and keep
 * their declared spelling; IconvName translates them at both iconv_open calls, so the check in
 * Known and the conversion in Convert use the same name.
 */
#include "lookup/WebCharset.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr size_t kMetaWindow = 4096;
const char kReplacement[] = "\xEF\xBF\xBD";

// Changes only ASCII letters, whatever the locale, and leaves bytes from 0x80 up as they are.
std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

// Uppercase is missing because callers pass lowercase text. A slash ends the label, so no "//"
// suffix reaches iconv_open.
bool IsLabelByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' ||
           c == '.';
}

// The value after "charset" and "=" in text (lowercase), quotes and blanks around it skipped.
std::string CharsetParameter(const std::string& text) {
    for (size_t at = text.find("charset"); at != std::string::npos;
         at = text.find("charset", at + 1)) {
        // Skips the 7 letters of "charset". From charset="utf-8" the quote is skipped too and
        // utf-8 returned; a mention without "=" or with an empty value moves the search to the
        // next one.
        size_t value = at + 7;
        while (value < text.size() && text[value] == ' ')
            value++;
        if (value >= text.size() || text[value] != '=')
            continue;
        value++;
        while (value < text.size() &&
               (text[value] == ' ' || text[value] == '"' || text[value] == '\''))
            value++;
        size_t end = value;
        while (end < text.size() && IsLabelByte(text[end]))
            end++;
        if (end > value)
            return text.substr(value, end - value);
    }
    return "";
}

// The charset of the first meta tag that names one, in the first 4 KB of the page.
std::string MetaCharset(std::string_view body) {
    const std::string head = Lowercase(body.substr(0, std::min(body.size(), kMetaWindow)));
    for (size_t at = head.find("<meta"); at != std::string::npos; at = head.find("<meta", at + 1)) {
        // For a tag cut off by the window, end is npos; substr clamps the huge count, so the rest
        // of the window is searched.
        const size_t end = head.find('>', at);
        const std::string charset = CharsetParameter(head.substr(at, end - at));
        if (!charset.empty())
            return charset;
    }
    return "";
}

// The name iconv knows a label by.
std::string IconvName(const std::string& label) {
    // The two differ in 0x80 to 0x9F: byte 0x93 is a control code in ISO-8859-1 but an opening
    // curly quote in windows-1252.
    if (label == "iso-8859-1" || label == "iso8859-1" || label == "latin1" || label == "l1" ||
        label == "us-ascii" || label == "ascii")
        return "WINDOWS-1252";
    return label;
}

bool IsUtf8Label(const std::string& label) {
    return label == "utf-8" || label == "utf8";
}

bool Known(const std::string& label) {
    if (IsUtf8Label(label))
        return true;
    const iconv_t converter = iconv_open("UTF-8", IconvName(label).c_str());
    if (converter == iconv_t(-1))
        return false;
    iconv_close(converter);
    return true;
}

std::string Convert(std::string_view body, const std::string& label) {
    const iconv_t converter = iconv_open("UTF-8", IconvName(label).c_str());
    if (converter == iconv_t(-1))
        return std::string(body);
    std::string out;
    // A quarter more is only a first guess at the growth; out still grows beyond it when needed.
    out.reserve(body.size() + body.size() / 4);
    char* in = const_cast<char*>(body.data());
    size_t inLeft = body.size();
    char buffer[16384];
    while (inLeft > 0) {
        char* to = buffer;
        size_t toLeft = sizeof(buffer);
        const size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer, size_t(to - buffer));
        // E2BIG only means that the 16 KB buffer is full: its content is already appended, and the
        // next round continues from where iconv left in and inLeft.
        if (result == size_t(-1) && errno != E2BIG) {
            // An invalid or incomplete sequence: one byte of it is replaced.
            out += kReplacement;
            // Stepping over one byte lets conversion resume at the next and guarantees that the
            // loop ends, even on a sequence cut off at the end of the body.
            in++;
            inLeft--;
        }
    }
    iconv_close(converter);
    return out;
}

} // namespace

std::string WebCharset::Declared(std::string_view contentType, std::string_view body) {
    const std::string header = CharsetParameter(Lowercase(contentType));
    // A header label that iconv cannot open does not end the search; the meta tag still gets its
    // turn.
    if (!header.empty() && Known(header))
        return header;
    const std::string meta = MetaCharset(body);
    if (!meta.empty() && Known(meta))
        return meta;
    return "";
}

bool WebCharset::IsValidUtf8(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        size_t length;
        char32_t code;
        if (lead < 0x80) {
            at++;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - at < length)
            return false;
        for (size_t i = 1; i < length; i++) {
            const unsigned char next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        at += length;
    }
    return true;
}

std::string WebCharset::ToUtf8(std::string_view body, std::string_view contentType) {
    std::string label = Declared(contentType, body);
    // A body of plain ASCII, or an empty one, passes as UTF-8 and is returned unchanged.
    if (label.empty())
        label = IsValidUtf8(body) ? "utf-8" : "windows-1252";
    if (IsUtf8Label(label))
        return std::string(body);
    return Convert(body, label);
}
