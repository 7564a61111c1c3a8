// Kit-private: the widths of measured text, shared by every thread that measures.
//
// Labels are measured again and again (a menu of every source as it opens, the pop-up with
// the same names, buttons and status lines as they lay out), and one pango measurement costs
// far more than a look-up. The cache holds the most recently used widths up to a bound that a
// large source library fits in, and forgets the least recently used one beyond it.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "SupportDefs.h"

namespace BPrivate {

// A font as a measurement depends on it.
struct FontKey {
    std::string_view family;
    uint16 face;
    float size;

    bool operator==(const FontKey& other) const = default;
};

class TextWidthCache {
public:
    explicit TextWidthCache(size_t capacity) : fCapacity(capacity) {}

    // The width of the text in the font, measured by measure(font, text) when not known.
    // measure runs without the cache's lock, so threads measure at the same time.
    template <typename Measure>
    float Width(const FontKey& font, std::string_view text, Measure measure) {
        float width;
        if (Find(font, text, &width))
            return width;
        width = measure();
        Add(font, text, width);
        return width;
    }

    size_t Count() const;

private:
    struct Key {
        FontKey font;
        std::string_view text;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    // The key's text lives in the entry, and the map's key views it.
    struct Entry {
        std::string family;
        std::string text;
        Key key;
        float width;
    };

    bool Find(const FontKey& font, std::string_view text, float* width);
    void Add(const FontKey& font, std::string_view text, float width);

    const size_t fCapacity;
    mutable std::mutex fLock;
    // Most recently used first.
    std::list<Entry> fEntries;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> fIndex;
};

} // namespace BPrivate
