// HtmlStripper: turns a definition of an HTTP source from HTML into the plain text the result
// view shows. "<BR>" becomes a line break and "<LI>" a line break and two blanks; every other
// tag, from a "<" to the first ">" after it, goes; then fifteen entities are decoded, each
// over the text the previous one left. A "<" without a ">" after it ends the tag removal and
// stays with everything after it; a text without any "<" left loses everything up to its
// first ">" (the tail of a tag the definition began inside).
#pragma once

#include "String.h"
#include "SupportDefs.h"

class LookupHost;

class HtmlStripper {
public:
    static void Strip(BString& text);

    // Strips definition slot index, after running the host's link conversion on it once more.
    // An empty slot is left alone.
    static void StripDefinition(LookupHost& host, int32 index);

private:
    static void RemoveTags(BString& text);
    static void DecodeEntities(BString& text);
};
