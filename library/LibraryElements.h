// LibraryElements: hands out the LIBRARY elements of a source library text one at a time,
// exactly as if each element were cut out of the text in turn and the next one searched
// from the start of what remains, but without moving the text for every cut.
#pragma once

#include <string>
#include <string_view>

#include "String.h"

class LibraryElements {
public:
    // The text must outlive this object.
    explicit LibraryElements(std::string_view text) : fText(text) {}

    // How many opening tags text holds, in any letter case.
    static int32 CountOpeningTags(std::string_view text);

    // Sets element to the next element, from its opening tag through its closing tag, and
    // returns true; returns false when no opening tag remains. An opening tag without a
    // closing tag after it gives the opening tag alone, and ends the elements.
    bool Next(BString& element);

private:
    bool NextAcrossJoin(BString& element);
    bool NextInRest(BString& element);

    std::string_view fText;
    // Everything from fRest on has not been touched by a cut.
    size_t fRest = 0;
    // What the cuts left in front of fRest: the text before each element that was cut.
    std::string fBefore;
    bool fEnded = false;
};
