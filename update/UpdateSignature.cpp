/*
 * Checks an offer in two stages. VerifyOffer rebuilds the signed message from the offer's sections
 * and tests the signature over it; FileMatchesOffer hashes a file and compares the result with the
 * digest in the offer. The digest ties the file to the signature, so a matching file proves
 * something only if VerifyOffer has accepted the same info. Both stages fail when Sodium() returns
 * null.
 */
#include "update/UpdateSignature.h"

#include <cstring>

#include "File.h"
#include "update/SodiumLibrary.h"
#include "update/UpdateInfo.h"

namespace {

const char kMessagePrefix[] = "Verbarium update signature 2\n";
const char kHexSeparators[] = " \t\r\n";

// The length in front keeps field boundaries fixed: without it "ab" then "c" would give the same
// bytes as "a" then "bc". A 3-byte field is preceded by seven zero bytes and 0x03.
void AppendField(std::string& message, std::string_view field) {
    uint64 length = field.size();
    for (int shift = 56; shift >= 0; shift -= 8)
        message.push_back(static_cast<char>((length >> shift) & 0xff));
    message.append(field);
}

bool AnnouncedDigest(const BString& info, uint8 digest[kUpdateDigestSize]) {
    return DecodeHex(GetSection(info, "sha256"), digest, kUpdateDigestSize);
}

} // namespace

std::string SignedUpdateMessage(const SignedFields& fields) {
    // The order of the fields is part of the format: a signer that writes them in another order
    // signs other bytes, and verification fails.
    std::string message(kMessagePrefix);
    AppendField(message, fields.kind);
    AppendField(message, fields.address);
    AppendField(message, fields.version);
    AppendField(message, fields.message);
    AppendField(message, fields.webpage);
    // The digest enters as raw bytes, so the letter case and spacing of the hex in [sha256] do not
    // change the message.
    AppendField(message,
                std::string_view(reinterpret_cast<const char*>(fields.digest), kUpdateDigestSize));
    AppendField(message, fields.script);
    return message;
}

std::string OfferMessage(const BString& info, const char* kind, const char* address,
                         const uint8* digest) {
    // These strings are kept in locals because SignedFields holds only views, which must stay
    // valid until the message is built.
    const BString version = GetSection(info, "version");
    const BString message = GetSection(info, "message");
    const BString webpage = GetSection(info, "webpage");
    const BString script = GetSection(info, "execute");
    return SignedUpdateMessage(
        {kind, address, version.View(), message.View(), webpage.View(), digest, script.View()});
}

bool VerifyOffer(const char* publicKey, const BString& info, const char* kind,
                 const char* address) {
    const SodiumFunctions* sodium = Sodium();
    if (sodium == nullptr)
        return false;
    uint8 key[crypto_sign_PUBLICKEYBYTES];
    uint8 signature[crypto_sign_BYTES];
    uint8 digest[kUpdateDigestSize];
    // DecodeHex insists on the exact size, so a key of other than 64 digits is refused before any
    // verification.
    if (!DecodeHex(BString(publicKey), key, sizeof(key)) ||
        !DecodeHex(GetSection(info, "signature"), signature, sizeof(signature)) ||
        !AnnouncedDigest(info, digest))
        return false;
    const std::string message = OfferMessage(info, kind, address, digest);
    return sodium->sign_verify_detached(signature, reinterpret_cast<const uint8*>(message.data()),
                                        message.size(), key) == 0;
}

bool FileMatchesOffer(const BString& info, const char* filePath) {
    uint8 announced[kUpdateDigestSize];
    uint8 digest[kUpdateDigestSize];
    const SodiumFunctions* sodium = Sodium();
    // The order matters: both arrays are filled before they are compared, and a failure in either
    // stops the chain.
    return sodium != nullptr && AnnouncedDigest(info, announced) && FileSha256(filePath, digest) &&
           sodium->memcmp(announced, digest, sizeof(digest)) == 0;
}

bool FileSha256(const char* path, uint8 digest[kUpdateDigestSize]) {
    const SodiumFunctions* sodium = Sodium();
    BFile file(path, B_READ_ONLY);
    if (sodium == nullptr || file.InitCheck() != B_OK)
        return false;
    crypto_hash_sha256_state state;
    sodium->hash_sha256_init(&state);
    uint8 buffer[64 * 1024];
    ssize_t count;
    while ((count = file.Read(buffer, sizeof(buffer))) > 0)
        sodium->hash_sha256_update(&state, buffer, static_cast<unsigned long long>(count));
    sodium->hash_sha256_final(&state, digest);
    // The loop ends with 0 at the end of the file and a negative count on a read error, so the
    // digest of a partly read file is not reported as valid.
    return count == 0;
}

bool DecodeHex(const BString& text, uint8* bytes, size_t size) {
    const SodiumFunctions* sodium = Sodium();
    size_t decoded = 0;
    // Given an end pointer, hex2bin stops at the first byte that is neither digit nor separator
    // and still reports success, so the rest of the text is checked below.
    const char* end = nullptr;
    if (sodium == nullptr ||
        sodium->hex2bin(bytes, size, text.String(), static_cast<size_t>(text.Length()),
                        kHexSeparators, &decoded, &end) != 0)
        return false;
    // Only separators may follow the digits.
    return decoded == size && strspn(end, kHexSeparators) == strlen(end);
}
