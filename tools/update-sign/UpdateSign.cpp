// update-sign: the publisher's side of update signatures.
//
//   update-sign keygen <secret-file> <public-file>
//       Makes an Ed25519 key pair. The secret key goes to secret-file (owner-only), the public
//       key to public-file and to standard output, in hex: the value for the build setting
//       VERBARIUM_UPDATE_PUBLIC_KEY. Existing files are never overwritten.
//
//   update-sign sign <secret-file> <program|library> <address> <information-file> <upgrade-file>
//       Prints the update information of information-file signed for the kind of update, the
//       address it is published at ("http://" host "/Verbarium/update" or ".../update.xml")
//       and upgrade-file: the text with its line ends as "\n" and the [sha256] and [signature]
//       sections put before [execute] (or at the end). It signs exactly what the program will
//       read from it, and checks that the result verifies.
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "update/UpdateInfo.h"
#include "update/UpdateSignature.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: update-sign keygen <secret-file> <public-file>\n"
                    "       update-sign sign <secret-file> <program|library> <address> "
                    "<information-file> <upgrade-file>\n");
    return 2;
}

int Fail(const std::string& text) {
    fprintf(stderr, "update-sign: %s\n", text.c_str());
    return 1;
}

std::string Hex(const uint8* bytes, size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Writes text to a new file; an existing one (or a link) is left alone and fails.
bool WriteNewFile(const char* path, const std::string& text, mode_t mode) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    return close(fd) == 0 && written;
}

bool ReadFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = bytes.str();
    return !in.bad() && in.is_open();
}

int KeyGen(const char* secretPath, const char* publicPath) {
    uint8 publicKey[crypto_sign_PUBLICKEYBYTES];
    uint8 secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    const std::string secretHex = Hex(secretKey, sizeof(secretKey)) + "\n";
    sodium_memzero(secretKey, sizeof(secretKey));
    if (!WriteNewFile(secretPath, secretHex, 0600))
        return Fail(std::string("cannot create ") + secretPath + " (it must not exist yet)");
    const std::string publicHex = Hex(publicKey, sizeof(publicKey));
    if (!WriteNewFile(publicPath, publicHex + "\n", 0644))
        return Fail(std::string("cannot create ") + publicPath + " (it must not exist yet)");
    printf("%s\n", publicHex.c_str());
    return 0;
}

BString Prepared(const std::string& text) {
    BString prepared(text.c_str());
    PrepareUpdateInfo(&prepared);
    return prepared;
}

// Where the signing sections go in text (line ends as "\n"): before the [execute] that the
// program finds, when an empty line precedes it; else at the end (npos).
size_t SectionsPosition(const std::string& text) {
    const BString body = Prepared(text);
    const int32 execute = body.FindFirst("[execute]\n");
    if (execute < 2 || body.FindFirst("\n\n", execute - 2) != execute - 2)
        return std::string::npos;
    return text.size() - static_cast<size_t>(body.Length()) + static_cast<size_t>(execute);
}

std::string WithSections(std::string text, size_t at, const std::string& digestHex,
                         const std::string& signatureHex) {
    const std::string sections =
        "[sha256]\n" + digestHex + "\n\n[signature]\n" + signatureHex + "\n";
    if (at != std::string::npos)
        return text.insert(at, sections + "\n");
    // The last section's value ends where it did, at the empty line put before the sections.
    return text + "\n\n" + sections;
}

// True when both texts give every section the program reads the same value.
bool SameSections(const BString& one, const BString& other) {
    for (const char* name : {"version", "message", "webpage", "file", "execute"}) {
        if (GetSection(one, name) != GetSection(other, name))
            return false;
    }
    return true;
}

int Sign(const char* secretPath, const char* kind, const char* address, const char* infoPath,
         const char* filePath) {
    std::string secretHex;
    uint8 secretKey[crypto_sign_SECRETKEYBYTES];
    if (!ReadFile(secretPath, &secretHex) ||
        !DecodeHex(BString(secretHex.c_str()), secretKey, sizeof(secretKey)))
        return Fail(std::string(secretPath) + " holds no secret key");
    if (strcmp(kind, "program") != 0 && strcmp(kind, "library") != 0)
        return Fail("the kind of update is \"program\" or \"library\"");
    std::string info;
    if (!ReadFile(infoPath, &info) || info.find('\0') != std::string::npos)
        return Fail(std::string("cannot read ") + infoPath + " as text");
    for (size_t at; (at = info.find("\r\n")) != std::string::npos;)
        info.erase(at, 1);
    const BString unsignedInfo = Prepared(info);
    if (info.find("\n\n") == std::string::npos || unsignedInfo.IsEmpty())
        return Fail(std::string(infoPath) +
                    " needs a first paragraph, an empty line, then the sections");
    if (!GetSection(unsignedInfo, "sha256").IsEmpty() ||
        !GetSection(unsignedInfo, "signature").IsEmpty())
        return Fail(std::string(infoPath) + " is signed already");
    uint8 digest[kUpdateDigestSize];
    if (!FileSha256(filePath, digest))
        return Fail(std::string("cannot read ") + filePath);

    // The sections are read the same with a placeholder of the signature's length in place
    // of the signature, so the placeholder text gives what is signed.
    const size_t at = SectionsPosition(info);
    const std::string digestHex = Hex(digest, sizeof(digest));
    const BString placed =
        Prepared(WithSections(info, at, digestHex, std::string(crypto_sign_BYTES * 2, '0')));
    const std::string message = OfferMessage(placed, kind, address, digest);
    uint8 signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const uint8*>(message.data()),
                         message.size(), secretKey);
    uint8 publicKey[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(publicKey, secretKey);
    sodium_memzero(secretKey, sizeof(secretKey));
    const std::string text = WithSections(info, at, digestHex, Hex(signature, sizeof(signature)));

    // What the program will do with it.
    const BString signedInfo = Prepared(text);
    if (!SameSections(signedInfo, unsignedInfo) ||
        !VerifyOffer(Hex(publicKey, sizeof(publicKey)).c_str(), signedInfo, kind, address) ||
        !FileMatchesOffer(signedInfo, filePath))
        return Fail("the signing sections would change what the program reads: put [execute] "
                    "last, after an empty line");
    fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0)
        return Fail("libsodium cannot start");
    if (argc == 4 && strcmp(argv[1], "keygen") == 0)
        return KeyGen(argv[2], argv[3]);
    if (argc == 7 && strcmp(argv[1], "sign") == 0)
        return Sign(argv[2], argv[3], argv[4], argv[5], argv[6]);
    return Usage();
}
