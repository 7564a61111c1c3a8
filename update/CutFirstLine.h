// The line splitter of the download's reply header.
#pragma once

#include "String.h"

// The characters before the first "\n" of text; that line and its "\n" are removed from text.
// When text has no "\n" the result is empty and text is left as it is.
BString CutFirstLine(BString& text);
