// LocalDictionary: a dictd database on disk (location.index with location.dict or
// location.dict.dz), answering a word with the reply that dictd sends for DEFINE and QUIT.
// Once opened it holds the index in memory; BuildDefineReply may run in several threads at
// once.
#pragma once

#include "String.h"
#include "SupportDefs.h"
#include "lookup/DictData.h"
#include "lookup/DictIndex.h"

class LocalDictionary {
public:
    // Failures set errorText to "Dictionary not found" or "Dictionary is damaged".
    status_t SetTo(const char* location, BString* errorText);

    // The reply for word, from the "150" line on: its definitions; when it has none, one
    // definition listing similar headwords as {links}, with message set to the status text
    // that says so; with no similar headword either, the "552" reply. Any other time message
    // is emptied. A text that cannot be read, or entries that would take the reply past the
    // reply limit (judged from their index lines, before their text is read), fail with
    // message "Dictionary is damaged".
    status_t BuildDefineReply(const char* word, BString* reply, BString* message);

    // The database's name (the location's last component) and its 00-database-short text.
    const BString& Name() const { return fName; }
    const BString& Description() const { return fDescription; }

private:
    status_t ReadDescription();
    status_t AppendDefinitions(size_t first, size_t last, BString* reply);
    void AppendSimilarWords(const BString& word, const std::vector<size_t>& entries,
                            BString* reply) const;

    BString fName;
    BString fDescription;
    DictIndex fIndex;
    DictData fData;
};
