// Update signatures. Nothing an update brings runs unless the publisher's Ed25519 key signed
// it: the signature covers the offered version, the SHA-256 of the upgrade file and the
// script text, in one message that cannot be read two ways:
//
//   "Verbarium update signature 1\n"
//   8-byte length, most significant byte first, then the version's bytes
//   8-byte length (32), then the upgrade file's SHA-256
//   8-byte length, then the script's bytes (length 0 when the file itself is the installer)
//
// The update information carries the digest in [sha256] and the signature in [signature],
// both in hex (blanks and line ends around and between the digits are ignored).
#pragma once

#include <string>
#include <string_view>

#include "String.h"
#include "SupportDefs.h"

inline constexpr size_t kUpdateDigestSize = 32;

// The bytes the signature covers.
std::string SignedUpdateMessage(std::string_view version, const uint8* digest,
                                std::string_view script);

// The SHA-256 of the file at path; false when it cannot be read.
bool FileSha256(const char* path, uint8 digest[kUpdateDigestSize]);

// Binary from hex; false unless text holds exactly size bytes' worth of digits.
bool DecodeHex(const BString& text, uint8* bytes, size_t size);

// True when the prepared update information info carries a [sha256] equal to the file's
// digest and a [signature] by publicKey (hex) over version, that digest and script.
bool VerifyUpdate(const char* publicKey, const BString& info, const BString& version,
                  const char* filePath, const BString& script);
