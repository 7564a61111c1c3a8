/*
 * Takes an http address apart for a download and tests addresses meant for a web browser. One byte
 * test serves both: SplitUrl escapes the bytes it finds in the path but refuses them in the host,
 * while IsWebPageUrl refuses them anywhere.
 */
#include "update/UrlParts.h"

#include <strings.h>

#include <cstring>

namespace {

const char kScheme[] = "http://";
constexpr size_t kSchemeLength = sizeof(kScheme) - 1;

bool NeedsEncoding(unsigned char byte) {
    return byte <= ' ' || byte >= 0x7f;
}

BString EncodedPath(const char* path, int32 length) {
    static const char kHex[] = "0123456789ABCDEF";
    BString encoded;
    for (int32 i = 0; i < length; i++) {
        // Unsigned, because a negative value would index outside kHex below.
        const unsigned char byte = static_cast<unsigned char>(path[i]);
        if (NeedsEncoding(byte)) {
            // The high four bits choose the first digit and the low four the second: a blank,
            // 0x20, becomes "%20".
            const char escape[] = {'%', kHex[byte >> 4], kHex[byte & 0xf], '\0'};
            encoded << escape;
        } else {
            encoded << static_cast<char>(byte);
        }
    }
    return encoded;
}

// The digits at text, as many as there are, in the low 16 bits.
uint16 PortNumber(const char* text) {
    uint16 port = 0;
    // Cutting to 16 bits at each step gives the same result as cutting once at the end: "65616"
    // yields 80.
    for (; *text >= '0' && *text <= '9'; text++)
        port = static_cast<uint16>(port * 10 + (*text - '0'));
    return port;
}

} // namespace

bool SplitUrl(const char* url, UrlParts* parts) {
    if (strncasecmp(url, kScheme, kSchemeLength) == 0)
        url += kSchemeLength;
    const size_t length = strlen(url);
    if (length >= static_cast<size_t>(kUrlBufferSize))
        return false;

    // The slash is found before the colon, so a ":" in the path is not taken for a port.
    // "example:8080/a b" gives host "example", port 8080 and path "a%20b"; "example/a:b" keeps
    // port 80.
    const char* slash = strchr(url, '/');
    const size_t authorityLength = slash != nullptr ? static_cast<size_t>(slash - url) : length;
    const BString authority(url, static_cast<int32>(authorityLength));
    const int32 colon = authority.FindFirst(':');
    parts->port = colon >= 0 ? PortNumber(authority.String() + colon + 1) : 80;
    parts->host.SetTo(authority.String(), colon >= 0 ? colon : authority.Length());
    for (int32 i = 0; i < parts->host.Length(); i++) {
        if (NeedsEncoding(static_cast<unsigned char>(parts->host[i])))
            return false;
    }
    parts->path = slash != nullptr ? EncodedPath(slash + 1, static_cast<int32>(strlen(slash + 1)))
                                   : BString();
    return true;
}

bool IsWebPageUrl(const BString& text) {
    const char* url = text.String();
    size_t scheme = 0;
    if (strncasecmp(url, kScheme, kSchemeLength) == 0)
        scheme = kSchemeLength;
    else if (strncasecmp(url, "https://", 8) == 0)
        scheme = 8;
    // The scheme length is still 0 when neither prefix matched; a text as long as its scheme has
    // nothing after it.
    if (scheme == 0 || static_cast<size_t>(text.Length()) == scheme)
        return false;
    for (int32 i = 0; i < text.Length(); i++) {
        if (NeedsEncoding(static_cast<unsigned char>(url[i])))
            return false;
    }
    return true;
}
