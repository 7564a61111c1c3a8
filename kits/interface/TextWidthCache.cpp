/*
 * Keeps measured text widths in a list ordered by use, with a hash index into it, both under one
 * lock: a look-up moves its entry to the front, and an insertion at capacity drops the entry at
 * the back.
 */
#include "TextWidthCache.h"

#include <functional>

namespace BPrivate {

size_t TextWidthCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<std::string_view>()(key.text);
    for (size_t part : {std::hash<std::string_view>()(key.font.family),
                        std::hash<uint16>()(key.font.face), std::hash<float>()(key.font.size)})
        hash ^= part + 0x9e3779b97f4a7c15 + (hash << 6) + (hash >> 2);
    return hash;
}

bool TextWidthCache::Find(const FontKey& font, std::string_view text, float* width) {
    std::lock_guard<std::mutex> hold(fLock);
    auto found = fIndex.find(Key{font, text});
    if (found == fIndex.end())
        return false;
    fEntries.splice(fEntries.begin(), fEntries, found->second);
    *width = found->second->width;
    return true;
}

void TextWidthCache::Add(const FontKey& font, std::string_view text, float width) {
    std::lock_guard<std::mutex> hold(fLock);
    // Another thread may have measured the same text meanwhile.
    if (fIndex.contains(Key{font, text}))
        return;
    if (fIndex.size() >= fCapacity) {
        // The index entry goes first: its key views strings that the list entry owns and pop_back
        // destroys.
        fIndex.erase(fEntries.back().key);
        fEntries.pop_back();
    }
    Entry& entry =
        fEntries.emplace_front(Entry{std::string(font.family), std::string(text), Key{}, width});
    // The key must view the entry's own strings, because the caller's may be gone later. List
    // nodes do not move, so these views and the stored iterator stay valid.
    entry.key = Key{FontKey{entry.family, font.face, font.size}, entry.text};
    fIndex.emplace(entry.key, fEntries.begin());
}

size_t TextWidthCache::Count() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fIndex.size();
}

} // namespace BPrivate
