/*
 * Loading runs entirely in the constructor: the file is read into libraryText, its opening tags
 * are counted, and the elements are then cut out one by one into records of sixteen fields. Each
 * step relies on the one before, since the count bounds the parse and the parse empties the text.
 * Afterwards the getters only read the records, going through one bounds check. A failed read
 * turns their answers into errors, while a failed parse keeps what was cut before it.
 */
#include "library/XMLPrefs.h"

#include <cstdio>
#include <cstring>

#include "File.h"
#include "library/LibraryElements.h"
#include "library/ReadWholeFile.h"

namespace {

// Tags that only group fields; they are deleted from an element, in this order.
const char* const kGroupingTags[] = {
    "<LIBRARY>", "</LIBRARY>", "<SOURCE>", "</SOURCE>", "<DATA>",
    "</DATA>",   "<LIST>",     "</LIST>",  "<ITEM>",    "</ITEM>",
};

// Stands in for an empty field; DefinitionSplitter compares the reference markers with this text
// to recognise a source without references.
const char kNullValue[] = "NULL";
const char kErrorValue[] = "Error";

// A value is written on one or several lines, with escapes for the line ends it holds.
void UnescapeValue(BString& value) {
    // Raw line feeds must go first: once the escapes are expanded, the line feeds they produce
    // could not be told from those that merely wrap the value.
    value.RemoveAll("\n");
    value.IReplaceAll("\\n", "\n");
    value.IReplaceAll("\\r", "\r");
}

} // namespace

// loadStatus records only the reading of the file, so a parse that stops early still leaves it 0.
XMLPrefs::XMLPrefs(const char* path) {
    loadStatus = LoadFile(path);
    if (loadStatus != 0)
        return;
    SetNumberOfSources();
    if (CreateSources() == -1)
        printf("XMLPrefs:\tError creating sources!\n");
}

XMLPrefs::~XMLPrefs() {
    printf("~XMLPrefs:\tEntered\n");
    if (sourceCount > 0) {
        sources.clear();
        printf("~XMLPrefs:\tDeleting array\n");
    }
    printf("~XMLPrefs:\tExited\n");
}

int32 XMLPrefs::LoadFile(const char* path) {
    BFile file;
    if (file.SetTo(path, B_READ_ONLY) != B_OK) {
        printf("XMLPrefs:\tError opening File!!\n");
        return -1;
    }
    off_t size = 0;
    if (file.GetSize(&size) != B_OK) {
        file.Unset();
        printf("XMLPrefs:\tError getting File Size!\n");
        return -1;
    }
    printf("XMLPrefs:\tFile is %i bytes.\n", static_cast<int>(size));
    // A negative error also compares below size, so this catches it along with a short read. An
    // empty file passes, as 0 is not below 0.
    if (ReadWholeFile(file, size, &libraryText) < size) {
        printf("XMLPrefs:\tRead less bytes then expected!\n");
        return -1;
    }
    return 0;
}

void XMLPrefs::SetNumberOfSources() {
    sourceCount = LibraryElements::CountOpeningTags(libraryText.View());
}

int32 XMLPrefs::CreateSources() {
    printf("CreateSources:\tEntered\n");
    printf("CreateSources:\tThere are ~%i sources\n", static_cast<int>(sourceCount));
    int32 result = 0;
    LibraryElements elements(libraryText.View());
    BString element;
    for (int32 i = 0; i < sourceCount && result == 0; ++i) {
        if (!elements.Next(element)) {
            result = -1;
            break;
        }
        if (static_cast<size_t>(i) >= sources.size())
            sources.emplace_back();
        result = ParseElement(element, sources[i]);
    }
    // The parse consumes the text.
    libraryText.SetTo("");
    if (result == 0)
        printf("CreateSources:\tExiting\n");
    return result;
}

// Cuts the sixteen fields out of one element into record. Positions printed are those in
// the element as it stands when each field is cut, since every cut shortens it.
int32 XMLPrefs::ParseElement(BString& element, SourceRecord& record) {
    for (const char* tag : kGroupingTags)
        element.IRemoveAll(tag);
    for (int32 field = 0; field < SourceField::COUNT; ++field) {
        const SourceTag& tag = kSourceTags[field];
        const int32 start = element.IFindFirst(tag.start);
        if (start < 0) {
            printf("CreateSources:\tCouldn't find %s\n", tag.start);
            return -1;
        }
        // Searching from the opening tag skips a stray closing tag in front of it.
        const int32 endTag = element.IFindFirst(tag.end, start);
        if (endTag < 0) {
            printf("CreateSources:\tCouldn't find %s \n", tag.end);
            return -1;
        }
        // Just past the closing tag: for <PORT>80</PORT> at 0, endTag is 8 and end is 15, so all
        // 15 characters leave the element and removing the tags leaves 80.
        const int32 end = endTag + static_cast<int32>(strlen(tag.end));
        BString& value = record[field];
        element.MoveInto(value, start, end - start);
        value.IRemoveAll(tag.start);
        value.IRemoveAll(tag.end);
        if (value.IsEmpty())
            value.SetTo(kNullValue);
        UnescapeValue(value);
        printf("CreateSources:\t%s is \"%s\" (%i to %i)\n", tag.start, value.String(),
               static_cast<int>(start), static_cast<int>(end));
    }
    return 0;
}

int32 XMLPrefs::GetNumberOfSources() const {
    return loadStatus != 0 ? -1 : sourceCount;
}

const BString* XMLPrefs::FieldAt(int32 index, int32 field) const {
    // Checked against the records, not sourceCount, because a parse that stopped early leaves
    // fewer records than were counted.
    if (index < 0 || static_cast<size_t>(index) >= sources.size() || field < 0 ||
        field >= SourceField::COUNT)
        return nullptr;
    return &sources[index][field];
}

int32 XMLPrefs::GetSource(int32 index, BString fields[SourceField::COUNT]) const {
    if (loadStatus != 0) {
        for (int32 field = 0; field < SourceField::COUNT; ++field)
            fields[field] << kErrorValue;
        return -1;
    }
    // A counted source without a record passes: with 5 counted and the parse stopped in the third,
    // index 4 returns 0 and appends nothing.
    if (index < 0 || index >= sourceCount)
        return -1;
    for (int32 field = 0; field < SourceField::COUNT; ++field) {
        if (const BString* value = FieldAt(index, field))
            fields[field] << *value;
    }
    return 0;
}

BString XMLPrefs::GetField(int32 index, int32 field) const {
    if (loadStatus != 0)
        return BString(kErrorValue);
    const BString* value = FieldAt(index, field);
    return value != nullptr ? *value : BString();
}
