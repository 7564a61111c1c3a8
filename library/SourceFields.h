// The sixteen fields of a lookup source and the tags that delimit them in the source library.
// A field's index is its identity everywhere: the library stores a source's fields in this
// order and hands them out by these indices.
#pragma once

#include "SupportDefs.h"

namespace SourceField {
enum : int32 {
    NAME = 0,
    TYPE,
    LOCATION,
    PORT,
    HTTP,
    OPEN,
    CLOSE,
    LIST_START,
    LIST_END,
    ITEM_START,
    ITEM_END,
    REFERENCE_START,
    REFERENCE_END,
    LINK_START,
    LINK_END,
    NO_RESULTS,
    COUNT
};
} // namespace SourceField

struct SourceTag {
    const char* start;
    const char* end;
};

// Indexed by SourceField.
inline constexpr SourceTag kSourceTags[SourceField::COUNT] = {
    {"<NAME>", "</NAME>"},
    {"<TYPE>", "</TYPE>"},
    {"<LOCATION>", "</LOCATION>"},
    {"<PORT>", "</PORT>"},
    {"<HTTP>", "</HTTP>"},
    {"<OPEN>", "</OPEN>"},
    {"<CLOSE>", "</CLOSE>"},
    {"<LIST START>", "</LIST START>"},
    {"<LIST END>", "</LIST END>"},
    {"<ITEM START>", "</ITEM START>"},
    {"<ITEM END>", "</ITEM END>"},
    {"<REFERENCE START>", "</REFERENCE START>"},
    {"<REFERENCE END>", "</REFERENCE END>"},
    {"<LINK START>", "</LINK START>"},
    {"<LINK END>", "</LINK END>"},
    {"<NO RESULTS>", "</NO RESULTS>"},
};
