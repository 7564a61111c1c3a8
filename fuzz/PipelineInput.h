// What the reply pipeline's fuzzers share: texts and source fields taken from the input.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "String.h"

// A text of at most maxLength bytes; like every text of the system it ends at a NUL byte.
inline BString TakeText(FuzzedDataProvider& input, size_t maxLength) {
    const std::string text = input.ConsumeRandomLengthString(maxLength);
    return BString(text.c_str());
}

// A source field: the library never hands out an empty one, it writes "NULL" instead.
inline BString TakeField(FuzzedDataProvider& input, size_t maxLength) {
    BString field = TakeText(input, maxLength);
    return field.IsEmpty() ? BString("NULL") : field;
}

inline BString TakeRest(FuzzedDataProvider& input) {
    return BString(input.ConsumeRemainingBytesAsString().c_str());
}
