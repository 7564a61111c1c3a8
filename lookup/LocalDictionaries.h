// LocalDictionaries: the dictd databases opened so far, by location, shared by the lookup
// threads of their owner. A database is opened on its first lookup and kept; one that fails
// to open is tried again on the next lookup.
//
// A lookup thread killed meanwhile ends inside the lookup, at its next read of a file or
// between two chunks of text (Stop must not wait for a large entry or index). No lock is held
// across those points, and what a killed lookup leaves half built is its own: the shared
// caches only ever receive whole databases and whole chunks.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "String.h"
#include "SupportDefs.h"
#include "lookup/LocalDictionary.h"

class LocalDictionaries {
public:
    // The reply of the database at location for word (LocalDictionary::BuildDefineReply);
    // when the database cannot be opened, message names the failure.
    status_t BuildDefineReply(const char* location, const char* word, BString* reply,
                              BString* message);

private:
    std::shared_ptr<LocalDictionary> Open(const char* location, BString* message);

    std::mutex fLock;
    std::map<std::string, std::shared_ptr<LocalDictionary>> fOpened;
};
