// HtmlEntities: the decoding of every HTML character reference that web pages use, for the
// definitions of web sources: the named references of HTML ("&eacute;", "&mdash;", from a
// table generated from the WHATWG's list) and the decimal and hexadecimal ones ("&#233;",
// "&#xE9;"), each written with its semicolon. An unknown name or a number that is no
// character (zero, a surrogate, beyond U+10FFFF) stays as written.
#pragma once

#include <string>
#include <string_view>

#include "String.h"

namespace HtmlEntities {

// The UTF-8 text of the named reference name (without "&" and ";"), or null.
const char* Lookup(std::string_view name);
std::string Decode(std::string_view text);
void Decode(BString& text);

} // namespace HtmlEntities
