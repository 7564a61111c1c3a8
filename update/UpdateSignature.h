// Update signatures. Nothing an update brings runs, and nothing it says is shown as the
// publisher's, unless the publisher's Ed25519 key signed it. One signature covers every field
// the program acts on or shows, and where the offer was published, in one message that cannot
// be read two ways:
//
//   "Verbarium update signature 2\n"
//   then each field as an 8-byte length, most significant byte first, and its bytes:
//   the kind of update ("program" or "library"), the address of the update information it was
//   published at ("http://" host "/Verbarium/update"), [version], [message], [webpage], the
//   upgrade file's SHA-256 (32 bytes) and [execute] (empty when the file is the installer)
//
// So an offer cannot be served as the other kind, from another address, or with another
// text. The update information carries the digest in [sha256] and the signature in
// [signature], both in hex (blanks and line ends around and between the digits are ignored).
#pragma once

#include <string>
#include <string_view>

#include "String.h"
#include "SupportDefs.h"

inline constexpr size_t kUpdateDigestSize = 32;

// What the signature covers.
struct SignedFields {
    std::string_view kind;
    std::string_view address;
    std::string_view version;
    std::string_view message;
    std::string_view webpage;
    const uint8* digest = nullptr;
    std::string_view script;
};

// The bytes the signature covers.
std::string SignedUpdateMessage(const SignedFields& fields);

// The bytes the signature of the prepared update information info covers, offered as kind at
// address with an upgrade file of that digest.
std::string OfferMessage(const BString& info, const char* kind, const char* address,
                         const uint8* digest);

// True when the prepared update information info carries a [sha256] and a [signature] by
// publicKey (hex) over its fields, offered as kind at address.
bool VerifyOffer(const char* publicKey, const BString& info, const char* kind, const char* address);

// True when the file at filePath has the SHA-256 that info's [sha256] announces.
bool FileMatchesOffer(const BString& info, const char* filePath);

// The SHA-256 of the file at path; false when it cannot be read.
bool FileSha256(const char* path, uint8 digest[kUpdateDigestSize]);

// Binary from hex; false unless text holds exactly size bytes' worth of digits.
bool DecodeHex(const BString& text, uint8* bytes, size_t size);
