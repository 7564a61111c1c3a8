// XMLPrefs: the source library, read once from its file and read-only afterwards, so that
// every thread may ask it without a lock.
#pragma once

#include <array>
#include <vector>

#include "String.h"
#include "SupportDefs.h"
#include "library/SourceFields.h"

class XMLPrefs {
public:
    // Loads and parses the library at path (a platform path). GetOkay tells how it went.
    explicit XMLPrefs(const char* path);
    ~XMLPrefs();
    XMLPrefs(const XMLPrefs&) = delete;
    XMLPrefs& operator=(const XMLPrefs&) = delete;

    // 0 when the file was read, -1 when it could not be opened, sized or read.
    int32 GetOkay() const { return loadStatus; }
    // -1 when the load failed.
    int32 GetNumberOfSources() const;
    // Appends field k of the source to fields[k] for every field and returns 0; appends
    // "Error" to each and returns -1 when the load failed. An index that names no source
    // appends nothing and returns -1.
    int32 GetSource(int32 index, BString fields[SourceField::COUNT]) const;
    // "Error" when the load failed; empty for indices that name no field.
    BString GetField(int32 index, int32 field) const;
    BString GetSourceName(int32 index) const { return GetField(index, SourceField::NAME); }

    // The two steps of loading: counting the opening tags, then cutting the sources out.
    void SetNumberOfSources();
    // 0 on success, -1 at the first element or field that is missing.
    int32 CreateSources();

private:
    typedef std::array<BString, SourceField::COUNT> SourceRecord;

    int32 LoadFile(const char* path);
    int32 ParseElement(BString& element, SourceRecord& record);
    const BString* FieldAt(int32 index, int32 field) const;

    int32 sourceCount = -1;
    // Records are added as the parse reaches them: a source the parse never reached has
    // only empty fields, which a missing record stands for, so that a file full of opening
    // tags costs no memory for them.
    std::vector<SourceRecord> sources;
    BString libraryText;
    int32 loadStatus = 0;
};
