// DictZip: random access to a dictzip file (.dict.dz). The file is one gzip member whose
// deflate stream was flushed every CHLEN bytes of text; the gzip header's extra field "RA"
// gives CHLEN and the compressed size of every chunk, so a range of the text costs reading
// and inflating only the chunks that cover it. The last few chunks are kept.
//
// Read may run in several threads at once; the cache lock is never held while a chunk is read
// and inflated, so that they do not wait for each other.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "File.h"
#include "SupportDefs.h"

class DictZip {
public:
    // B_ENTRY_NOT_FOUND when the file cannot be opened; B_BAD_DATA when it is not a
    // dictzip file or its chunk table does not fit the file.
    status_t SetTo(const char* path);

    // The length of the uncompressed text.
    uint64 Size() const { return fSize; }
    // Sets text to the range; B_BAD_VALUE when it lies outside the text, B_BAD_DATA when a
    // chunk cannot be read or inflated.
    status_t Read(uint64 offset, uint64 length, std::string* text);

private:
    typedef std::shared_ptr<const std::string> Chunk;
    struct CachedChunk {
        uint32 index;
        Chunk text;
    };

    status_t ParseHeader(std::string_view header, uint64 fileSize);
    status_t ParseChunkTable(std::string_view field, uint64 dataStart, uint64 fileSize);
    status_t GetChunk(uint32 index, Chunk* chunk);
    status_t InflateChunk(uint32 index, std::string* text);

    BFile fFile;
    uint32 fChunkLength = 0;
    // Where each chunk starts in the file, and after them where the last one ends.
    std::vector<uint64> fChunkStarts;
    uint64 fSize = 0;

    std::mutex fCacheLock;
    // Most recently used first.
    std::vector<CachedChunk> fCache;
};
