/*
 * Feeds chunked bodies to the decoder in pieces of several sizes and checks the decoded bytes, the
 * end mark and the errors. Decode passes the pieces to one decoder in order, so a size line or
 * line end cut in two must be remembered between calls. It gathers the output until an error, then
 * asks whether the body ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "update/ChunkedDecoder.h"

namespace {

// A body cut short is neither done nor broken: its framing was right as far as it went.
struct Decoded {
    std::string body;
    bool done = false;
    bool broken = false;
};

// Feeds the framed text in pieces of pieceSize bytes.
Decoded Decode(const std::string& framed, size_t pieceSize) {
    ChunkedDecoder decoder;
    Decoded result;
    for (size_t at = 0; at < framed.size() && !result.broken; at += pieceSize) {
        // The decoder writes its output over its input, so it gets a copy of the piece; the
        // returned count says how many bytes of it are body, and below zero means an error.
        std::string piece = framed.substr(at, pieceSize);
        const int32 count = decoder.Decode(piece.data(), static_cast<int32>(piece.size()));
        if (count < 0)
            result.broken = true;
        else
            result.body.append(piece.data(), size_t(count));
    }
    result.done = decoder.Done();
    return result;
}

struct Case {
    const char* name;
    std::string framed;
    std::string body;
    // True only once the empty line after the last chunk has been read; "0\r\n" alone leaves it
    // false.
    bool done;
};

TEST(ChunkedDecoderTest, DecodesWhateverThePiecesAre) {
    const Case cases[] = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", true},
        {"hex sizes in both cases", "A\r\n0123456789\r\na\r\nabcdefghij\r\n0\r\n\r\n",
         "0123456789abcdefghij", true},
        {"extensions", "5;name=value\r\nhello\r\n0;last\r\n\r\n", "hello", true},
        {"lone line feeds", "5\nhello\n0\n\n", "hello", true},
        {"trailer lines", "3\r\nabc\r\n0\r\nExpires: never\r\nX: y\r\n\r\n", "abc", true},
        {"bytes after the end", "3\r\nabc\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n", "abc", true},
        {"cut short", "5\r\nhello\r\n3\r\nab", "helloab", false},
        {"last chunk without its empty line", "5\r\nhello\r\n0\r\n", "hello", false},
    };
    for (const Case& c : cases) {
        // One byte at a time parts each CR from its LF, three cut "5\r\nhello\r\n" into "5\r\n",
        // "hel", "lo\r" and "\n", and the full size needs a single call.
        for (size_t pieceSize : {size_t(1), size_t(3), c.framed.size()}) {
            const Decoded decoded = Decode(c.framed, pieceSize);
            EXPECT_FALSE(decoded.broken) << c.name << ", pieces of " << pieceSize;
            EXPECT_EQ(decoded.body, c.body) << c.name << ", pieces of " << pieceSize;
            EXPECT_EQ(decoded.done, c.done) << c.name << ", pieces of " << pieceSize;
        }
    }
}

TEST(ChunkedDecoderTest, BrokenFramingIsAnError) {
    const char* const cases[] = {
        "zz\r\nhello\r\n",            // no size
        ";x\r\n",                     // an extension without a size
        "5\r\nhelloX\r\n0\r\n\r\n",   // data longer than its size
        "FFFFFFFFFFFFFFFFF\r\nx\r\n", // a size no body has
    };
    for (const char* framed : cases) {
        EXPECT_TRUE(Decode(framed, 1).broken) << framed;
        // Each text is shorter than 100 bytes, so this is one call, where the error must show even
        // if good data came before it.
        EXPECT_TRUE(Decode(framed, 100).broken) << framed;
    }
}

} // namespace
