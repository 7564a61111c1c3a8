// Chunked reply bodies. Any bytes decode the same whether they arrive whole or cut into
// pieces anywhere (or break the framing either way); and any body framed as chunks (sizes in either
// letter case, extensions, lone LF line ends, trailer lines), cut into pieces anywhere, decodes
// back to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "update/ChunkedDecoder.h"

namespace {

struct Decoded {
    std::string body;
    bool broken = false;
    bool done = false;

    // A broken framing discards what the piece that broke it held, so only that is compared.
    bool operator==(const Decoded& other) const {
        return broken == other.broken && (broken || (body == other.body && done == other.done));
    }
};

// Feeds stream to a decoder in pieces whose lengths come from cuts, the rest in one piece.
Decoded DecodeInPieces(std::string stream, FuzzedDataProvider* cuts) {
    ChunkedDecoder decoder;
    Decoded decoded;
    for (size_t at = 0; at < stream.size() && !decoded.broken;) {
        size_t piece = stream.size() - at;
        if (cuts != nullptr && cuts->remaining_bytes() > 0)
            piece = cuts->ConsumeIntegralInRange<size_t>(1, piece);
        const int32 count = decoder.Decode(stream.data() + at, int32(piece));
        if (count < 0 || size_t(count) > piece)
            decoded.broken = true;
        else
            decoded.body.append(stream, at, size_t(count));
        at += piece;
    }
    decoded.done = decoder.Done();
    return decoded;
}

std::string LineEnd(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? "\r\n" : "\n";
}

// body framed as chunks of lengths taken from input.
std::string Frame(const std::string& body, FuzzedDataProvider& input) {
    std::string stream;
    for (size_t at = 0; at < body.size();) {
        const size_t length = input.ConsumeIntegralInRange<size_t>(1, body.size() - at);
        char size[32];
        snprintf(size, sizeof size, input.ConsumeBool() ? "%zx" : "%zX", length);
        stream += input.ConsumeBool() ? "0" : "";
        stream += size;
        if (input.ConsumeBool())
            stream += ";name=value";
        stream += LineEnd(input) + body.substr(at, length) + LineEnd(input);
        at += length;
    }
    stream += "0" + LineEnd(input);
    if (input.ConsumeBool())
        stream += "Trailer: x" + LineEnd(input);
    return stream + LineEnd(input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string stream = input.ConsumeRandomLengthString(2048);
    const std::string cutBytes = input.ConsumeRandomLengthString(64);
    FuzzedDataProvider cuts(reinterpret_cast<const uint8_t*>(cutBytes.data()), cutBytes.size());
    if (!(DecodeInPieces(stream, nullptr) == DecodeInPieces(stream, &cuts)))
        abort();

    const std::string body = input.ConsumeRandomLengthString(2048);
    const std::string framed = Frame(body, input);
    FuzzedDataProvider framedCuts(data, size);
    const Decoded decoded = DecodeInPieces(framed, &framedCuts);
    if (decoded.broken || !decoded.done || decoded.body != body)
        abort();
    return 0;
}
