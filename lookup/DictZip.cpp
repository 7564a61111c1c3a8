/*
 * Turns a range of the text into the compressed chunks that cover it. SetTo checks the gzip
 * header, takes the chunk table from its extra field and the text size from the trailer; it must
 * succeed before Read can return text. Read then walks the range chunk by chunk through GetChunk,
 * which answers from the cache or calls InflateChunk. Of the members holding the table and the
 * text, Read changes only the cache, which fCacheLock guards.
 */
#include "lookup/DictZip.h"

#include <algorithm>
#include <pthread.h>
#include <zlib.h>

namespace {

// The header fields that may follow the fixed part (RFC 1952).
enum : uint8 {
    kHeaderCrc = 0x02,
    kExtraField = 0x04,
    kFileName = 0x08,
    kComment = 0x10,
    kReservedFlags = 0xE0,
};

constexpr size_t kFixedHeader = 10;
constexpr size_t kTrailer = 8;
// The extra field is at most 64 KB; names and comments of real files are short.
constexpr size_t kHeaderReadLimit = 256 * 1024;
constexpr size_t kCachedChunks = 4;

// The casts matter where char is signed: a byte above 0x7F would otherwise spread its sign over
// the higher bits.
uint32 Little16(std::string_view bytes, size_t at) {
    return uint8(bytes[at]) | uint8(bytes[at + 1]) << 8;
}

uint32 Little32(std::string_view bytes, size_t at) {
    return Little16(bytes, at) | Little16(bytes, at + 2) << 16;
}

// Moves past a zero-terminated header string; false when it does not end in the buffer.
bool SkipString(std::string_view header, size_t* at) {
    size_t end = header.find('\0', *at);
    if (end == std::string_view::npos)
        return false;
    *at = end + 1;
    return true;
}

// Wraps one zlib stream for one chunk. The negative window size asks for raw deflate data, since a
// chunk starts inside the gzip member and has no header of its own.
class Inflater {
public:
    Inflater() { fOkay = inflateInit2(&fStream, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (fOkay)
            inflateEnd(&fStream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Inflates all of input into exactly output's length; a chunk ends at a flush point,
    // not at the end of the stream, except for the last one.
    bool Inflate(const std::string& input, std::string* output) {
        if (!fOkay)
            return false;
        fStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        fStream.avail_in = input.size();
        fStream.next_out = reinterpret_cast<Bytef*>(output->data());
        fStream.avail_out = output->size();
        int result;
        do {
            result = inflate(&fStream, Z_SYNC_FLUSH);
        } while (result == Z_OK && fStream.avail_in > 0 && fStream.avail_out > 0);
        // Z_BUF_ERROR only says that no more progress was possible; whether the chunk is complete
        // is decided by the output being full.
        bool ended = result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR;
        return ended && fStream.avail_out == 0;
    }

private:
    z_stream fStream = {};
    bool fOkay;
};

} // namespace

status_t DictZip::SetTo(const char* path) {
    if (fFile.SetTo(path, B_READ_ONLY) != B_OK)
        return B_ENTRY_NOT_FOUND;
    off_t fileSize = 0;
    if (fFile.GetSize(&fileSize) != B_OK)
        return B_BAD_DATA;
    std::string header(std::min<uint64>(fileSize, kHeaderReadLimit), '\0');
    if (fFile.ReadAt(0, header.data(), header.size()) != static_cast<ssize_t>(header.size()))
        return B_BAD_DATA;
    return ParseHeader(header, fileSize);
}

status_t DictZip::ParseHeader(std::string_view header, uint64 fileSize) {
    // The two bytes beyond the fixed part hold the extra field's length, which is read below.
    if (header.size() < kFixedHeader + 2 || uint8(header[0]) != 0x1F || uint8(header[1]) != 0x8B ||
        header[2] != Z_DEFLATED)
        return B_BAD_DATA;
    uint8 flags = header[3];
    if ((flags & kReservedFlags) || !(flags & kExtraField))
        return B_BAD_DATA;
    size_t extraLength = Little16(header, kFixedHeader);
    size_t at = kFixedHeader + 2;
    if (at + extraLength > header.size())
        return B_BAD_DATA;
    std::string_view extra = header.substr(at, extraLength);
    at += extraLength;
    if ((flags & kFileName) && !SkipString(header, &at))
        return B_BAD_DATA;
    if ((flags & kComment) && !SkipString(header, &at))
        return B_BAD_DATA;
    // The checksum is skipped, not compared. This may move past the buffer, but ParseChunkTable
    // measures the result against the file size.
    if (flags & kHeaderCrc)
        at += 2;

    // The extra field is a list of subfields: two ID bytes, a length, the data.
    for (size_t field = 0; field + 4 <= extra.size();) {
        size_t length = Little16(extra, field + 2);
        if (field + 4 + length > extra.size())
            return B_BAD_DATA;
        if (extra[field] == 'R' && extra[field + 1] == 'A')
            return ParseChunkTable(extra.substr(field + 4, length), at, fileSize);
        field += 4 + length;
    }
    return B_BAD_DATA;
}

status_t DictZip::ParseChunkTable(std::string_view field, uint64 dataStart, uint64 fileSize) {
    // The last test also keeps fileSize - kTrailer below from wrapping around.
    if (field.size() < 6 || Little16(field, 0) != 1 || fileSize < dataStart + kTrailer)
        return B_BAD_DATA;
    fChunkLength = Little16(field, 2);
    uint32 count = Little16(field, 4);
    if (fChunkLength == 0 || field.size() < 6 + 2 * size_t(count))
        return B_BAD_DATA;
    // Sums the sizes into positions, one more than there are chunks: data at 100 with sizes 40 and
    // 30 gives 100, 140, 170, so chunk 1 lies from 140 to 170.
    fChunkStarts.assign(1, dataStart);
    for (uint32 i = 0; i < count; i++)
        fChunkStarts.push_back(fChunkStarts.back() + Little16(field, 6 + 2 * i));
    if (fChunkStarts.back() > fileSize - kTrailer)
        return B_BAD_DATA;

    // The trailer's size of the whole text fixes the length of the last chunk.
    std::string trailer(kTrailer, '\0');
    if (fFile.ReadAt(fileSize - kTrailer, trailer.data(), kTrailer) != ssize_t(kTrailer))
        return B_BAD_DATA;
    fSize = Little32(trailer, 4);
    uint64 capacity = uint64(count) * fChunkLength;
    // All chunks but the last must be full and the last not empty: three chunks of 1000 allow
    // sizes 2001 to 3000.
    if (fSize > capacity || (count > 0 && fSize <= capacity - fChunkLength))
        return B_BAD_DATA;
    return B_OK;
}

status_t DictZip::Read(uint64 offset, uint64 length, std::string* text) {
    text->clear();
    if (offset > fSize || length > fSize - offset)
        return B_BAD_VALUE;
    text->reserve(length);
    while (length > 0) {
        // Cached chunks involve no system call; a lookup thread being killed ends here.
        pthread_testcancel();
        Chunk chunk;
        status_t status = GetChunk(offset / fChunkLength, &chunk);
        if (status != B_OK)
            return status;
        // With chunks of 1000, offset 950 and length 100 take 50 bytes from chunk 0, then 50 from
        // the start of chunk 1.
        size_t inChunk = offset % fChunkLength;
        size_t piece = std::min<uint64>(length, chunk->size() - inChunk);
        text->append(*chunk, inChunk, piece);
        offset += piece;
        length -= piece;
    }
    return B_OK;
}

status_t DictZip::GetChunk(uint32 index, Chunk* chunk) {
    {
        std::lock_guard<std::mutex> lock(fCacheLock);
        auto cached = std::find_if(fCache.begin(), fCache.end(),
                                   [index](const CachedChunk& c) { return c.index == index; });
        if (cached != fCache.end()) {
            *chunk = cached->text;
            // Moves the hit to the front: A B C becomes C A B. The text is taken first, because
            // afterwards cached may point at another entry.
            std::rotate(fCache.begin(), cached, cached + 1);
            return B_OK;
        }
    }
    // The lock is released by now, so two threads may inflate the same chunk side by side.
    auto text = std::make_shared<std::string>();
    status_t status = InflateChunk(index, text.get());
    if (status != B_OK)
        return status;
    *chunk = text;
    std::lock_guard<std::mutex> lock(fCacheLock);
    // Another thread may have inflated the same chunk meanwhile; one copy is enough.
    bool known = std::any_of(fCache.begin(), fCache.end(),
                             [index](const CachedChunk& c) { return c.index == index; });
    if (!known) {
        // Dropping the last entry gives up only the cache's share; a Read still copying from that
        // chunk keeps it alive.
        fCache.insert(fCache.begin(), CachedChunk{index, *chunk});
        if (fCache.size() > kCachedChunks)
            fCache.pop_back();
    }
    return B_OK;
}

status_t DictZip::InflateChunk(uint32 index, std::string* text) {
    uint64 start = fChunkStarts[index];
    std::string compressed(fChunkStarts[index + 1] - start, '\0');
    ssize_t count = fFile.ReadAt(start, compressed.data(), compressed.size());
    if (count != static_cast<ssize_t>(compressed.size()))
        return B_BAD_DATA;
    uint64 chunkStart = uint64(index) * fChunkLength;
    // Sets the length that Inflate has to fill. Of a text of 2500 in chunks of 1000, chunk 2 holds
    // only 500.
    text->resize(std::min<uint64>(fChunkLength, fSize - chunkStart));
    Inflater inflater;
    return inflater.Inflate(compressed, text) ? B_OK : B_BAD_DATA;
}
