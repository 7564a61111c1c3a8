// The update information: a text of named sections ([version], [message], [webpage], [file],
// [execute], and the signature's [sha256] and [signature]) after a first paragraph that is
// not read.
#pragma once

#include "String.h"

// Turns every CR LF into "\n" and drops everything up to and including the first empty line,
// when there is one.
void PrepareUpdateInfo(BString* text);

// The value of the section name: the text after the line "[name]" (its first occurrence,
// with letter case, wherever it stands) up to the next "\n\n[" or the end of the text. Empty
// when the section is missing.
BString GetSection(const BString& text, const char* name);

// True when offered is greater than current in a byte-wise comparison: bytes compared as
// unsigned values, the first difference deciding, a text that starts a longer one being the
// smaller.
bool IsNewerVersion(const BString& offered, const char* current);
