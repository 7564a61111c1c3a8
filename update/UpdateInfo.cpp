/*
 * Cuts named sections out of an update text and compares versions. PrepareUpdateInfo has to run
 * first, because GetSection finds headers and section ends by bare "\n" line ends.
 */
#include "update/UpdateInfo.h"

#include <string_view>

void PrepareUpdateInfo(BString* text) {
    text->ReplaceAll("\r\n", "\n");
    const int32 emptyLine = text->FindFirst("\n\n");
    if (emptyLine >= 0)
        text->Remove(0, emptyLine + 2);
}

BString GetSection(const BString& text, const char* name) {
    BString header("[");
    header << name << "]\n";
    BString value;
    const int32 found = text.FindFirst(header);
    if (found < 0)
        return value;
    const int32 start = found + header.Length();
    int32 end = text.FindFirst("\n\n[", start);
    // The last section runs to the end of the text, including a final line end if there is one.
    if (end < 0)
        end = text.Length();
    text.CopyInto(value, start, end - start);
    return value;
}

// Bytes are compared, not numbers, so "1.9" counts as newer than "1.10".
bool IsNewerVersion(const BString& offered, const char* current) {
    // char_traits<char> compares as unsigned char.
    return offered.View() > std::string_view(current);
}
