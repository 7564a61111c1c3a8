// Any reply header, as the download receives it (CR LF already "\n"): the status line, the
// location of a redirect with the URL taken apart for the next request, and the body's framing
// must not crash and must keep their rules. No byte of a location's host or path may end the
// next request line or add a header to it; a chunked body has no length; the content type is
// one word (no blank) of at most 100 bytes.
#include <cstdlib>
#include <string_view>

#include "update/CutFirstLine.h"
#include "update/ReplyHeader.h"
#include "update/UrlParts.h"

namespace {

// Bytes that would end or extend the request line: blanks, control bytes, and bytes above
// 0x7e.
bool EndsTheRequestLine(std::string_view text) {
    for (unsigned char c : text) {
        if (c <= ' ' || c > 0x7e)
            return true;
    }
    return false;
}

void CheckLocation(const BString& location) {
    UrlParts parts;
    if (!SplitUrl(location.String(), &parts))
        return;
    if (EndsTheRequestLine(parts.host.View()) || EndsTheRequestLine(parts.path.View()))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BString header(reinterpret_cast<const char*>(data), int32(size));
    int32 status = 0;
    ReadStatus(CutFirstLine(header), &status);

    BString redirect = header;
    BString location;
    if (FindLocation(redirect, &location))
        CheckLocation(location);

    const BodyFraming framing = ReadHeaderLines(header);
    if (framing.chunked && framing.length != -1)
        abort();
    if (framing.contentType.Length() > 100 ||
        framing.contentType.View().find_first_of(" \t\n\v\f\r") != std::string_view::npos)
        abort();
    return 0;
}
