// GapText: a text from which ranges are cut, cheaply when each cut lies at or after the one
// before. The text before the last cut and the text after it are kept apart (a gap buffer
// whose gap only moves forward), so a cut costs the distance from the previous cut rather than
// the length of the text after it. Searches and copies see the joined text, matches across the
// join included. Positions, lengths and results follow BString's rules.
#pragma once

#include <string>
#include <string_view>

#include "String.h"
#include "SupportDefs.h"

class GapText {
public:
    // Takes the text over: the reply it is made from may be megabytes.
    explicit GapText(BString text);

    int32 Length() const;
    // The first occurrence of needle at or after from, ignoring case; -1 when there is none or
    // from is negative.
    int32 IFindFirst(std::string_view needle, int32 from) const;
    // The bytes from `from` on, at most length of them; empty when the range is.
    BString Copy(int32 from, int32 length) const;
    // The same bytes for a caller that needs nothing more of the text, which is left empty:
    // the text's own buffer when nothing was cut from it yet, so megabytes are not copied.
    BString Take(int32 from, int32 length);
    void Remove(int32 from, int32 length);

private:
    std::string_view After() const;

    std::string fBefore;
    BString fAfter;
    size_t fAfterStart;
};
