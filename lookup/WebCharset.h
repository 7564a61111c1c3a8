// WebCharset: a web page's body converted to UTF-8. The charset is the one of the
// Content-Type header, else of a meta tag in the page's first 4 KB, else UTF-8 when the body
// is valid UTF-8, else windows-1252, what pages without a declaration were mostly written in.
// As in browsers, the labels ISO-8859-1 and US-ASCII are read as windows-1252, which they
// nearly always are. A byte that cannot be converted becomes U+FFFD; a charset that iconv does
// not know counts as no declaration.
#pragma once

#include <string>
#include <string_view>

namespace WebCharset {

// The declared charset, lowercase, or an empty text.
std::string Declared(std::string_view contentType, std::string_view body);
bool IsValidUtf8(std::string_view text);
std::string ToUtf8(std::string_view body, std::string_view contentType);

} // namespace WebCharset
