/*
 * Answers a lookup by finding or opening the database at its location and passing the word to it.
 * fLock guards only the map, and the shared pointer keeps the database alive while it builds the
 * reply.
 */
#include "lookup/LocalDictionaries.h"

status_t LocalDictionaries::BuildDefineReply(const char* location, const char* word, BString* reply,
                                             BString* message) {
    reply->SetTo("");
    std::shared_ptr<LocalDictionary> dictionary = Open(location, message);
    if (dictionary == nullptr)
        return B_ERROR;
    return dictionary->BuildDefineReply(word, reply, message);
}

std::shared_ptr<LocalDictionary> LocalDictionaries::Open(const char* location, BString* message) {
    // A null location becomes the empty key, since std::string cannot be built from null.
    std::string key(location != nullptr ? location : "");
    {
        std::lock_guard<std::mutex> lock(fLock);
        auto opened = fOpened.find(key);
        if (opened != fOpened.end())
            return opened->second;
    }
    auto dictionary = std::make_shared<LocalDictionary>();
    if (dictionary->SetTo(key.c_str(), message) != B_OK)
        return nullptr;
    std::lock_guard<std::mutex> lock(fLock);
    // When two threads opened it at once, the first one's copy is kept.
    return fOpened.emplace(key, dictionary).first->second;
}
