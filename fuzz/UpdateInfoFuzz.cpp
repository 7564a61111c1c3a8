// Any update information: preparing it and reading its sections, the hex of its digest and
// signature, and comparing versions must not crash, and must keep their rules: a section is the
// text after its header up to the next section, hex decodes only from exactly the digits it
// needs, and a version is never newer than itself nor than one that is newer than it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "update/UpdateInfo.h"
#include "update/UpdateSignature.h"

namespace {

const char* const kSections[] = {"version", "message", "webpage",  "file",
                                 "execute", "sha256",  "signature"};

// The hex digits of text, in lower case, with blanks and line ends left out.
std::string Digits(const BString& text) {
    std::string digits;
    for (char c : text.View()) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            digits += char(tolower(static_cast<unsigned char>(c)));
    }
    return digits;
}

void CheckHex(const BString& text, size_t size) {
    uint8 bytes[64];
    if (!DecodeHex(text, bytes, size))
        return;
    static const char hex[] = "0123456789abcdef";
    std::string encoded;
    for (size_t i = 0; i < size; i++)
        encoded += std::string{hex[bytes[i] >> 4], hex[bytes[i] & 15]};
    if (encoded != Digits(text))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const BString current(input.ConsumeRandomLengthString(8).c_str());
    BString info(input.ConsumeRemainingBytesAsString().c_str());
    PrepareUpdateInfo(&info);
    for (const char* name : kSections) {
        const BString value = GetSection(info, name);
        if (value.FindFirst("\n\n[") >= 0 || (!value.IsEmpty() && info.FindFirst(value) < 0))
            abort();
        CheckHex(value, kUpdateDigestSize);
        CheckHex(value, 64);
    }
    const BString offered = GetSection(info, "version");
    if (IsNewerVersion(offered, offered.String()))
        abort();
    if (IsNewerVersion(offered, current.String()) && IsNewerVersion(current, offered.String()))
        abort();
    return 0;
}
