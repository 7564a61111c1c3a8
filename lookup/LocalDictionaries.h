// LocalDictionaries: the dictd databases opened so far, by location, shared by the lookup
// threads of their owner. A database is opened on its first lookup and kept; one that fails
// to open is tried again on the next lookup.
//
// A lookup runs with cancellation disabled: a thread killed meanwhile ends at its next
// cancellation point after the lookup. The lookup only reads local files, which a kill could
// not cut short anyway (it acts between system calls), and takes milliseconds; in exchange no
// lookup is ever unwound half way through the shared caches.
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
