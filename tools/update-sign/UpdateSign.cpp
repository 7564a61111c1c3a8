// update-sign: the publisher's side of update signatures.
//
//   update-sign keygen <secret-file> <public-file>
//       Makes an Ed25519 key pair. The secret key goes to secret-file (owner-only), the public
//       key to public-file and to standard output, in hex: the value for the build setting
//       VERBARIUM_UPDATE_PUBLIC_KEY. Existing files are never overwritten.
//
//   update-sign sign <secret-file> <version> <upgrade-file> <script-file-or-empty>
//       Prints the [sha256] and [signature] sections to add to the update information that
//       offers version with upgrade-file and the script (an empty argument: no script, the
//       file is the installer).
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "update/UpdateSignature.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: update-sign keygen <secret-file> <public-file>\n"
                    "       update-sign sign <secret-file> <version> <upgrade-file> "
                    "<script-file-or-empty>\n");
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

// The script as the program will see it in the update information: line ends as "\n".
bool ReadScript(const char* path, std::string* script) {
    if (path[0] == '\0') {
        script->clear();
        return true;
    }
    if (!ReadFile(path, script))
        return false;
    for (size_t at; (at = script->find("\r\n")) != std::string::npos;)
        script->erase(at, 1);
    return true;
}

int Sign(const char* secretPath, const char* version, const char* filePath,
         const char* scriptPath) {
    std::string secretHex;
    uint8 secretKey[crypto_sign_SECRETKEYBYTES];
    if (!ReadFile(secretPath, &secretHex) ||
        !DecodeHex(BString(secretHex.c_str()), secretKey, sizeof(secretKey)))
        return Fail(std::string(secretPath) + " holds no secret key");
    // The program reads each value up to an empty line followed by "[".
    if (strchr(version, '\n') != nullptr)
        return Fail("the version must be one line");
    std::string script;
    if (!ReadScript(scriptPath, &script))
        return Fail(std::string("cannot read ") + scriptPath);
    if (script.find("\n\n[") != std::string::npos || script.find('\0') != std::string::npos)
        return Fail("the script must not hold a NUL byte or a line starting with \"[\" after "
                    "an empty line");
    uint8 digest[kUpdateDigestSize];
    if (!FileSha256(filePath, digest))
        return Fail(std::string("cannot read ") + filePath);

    const std::string message = SignedUpdateMessage(version, digest, script);
    uint8 signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const uint8*>(message.data()),
                         message.size(), secretKey);
    sodium_memzero(secretKey, sizeof(secretKey));
    printf("[sha256]\n%s\n\n[signature]\n%s\n", Hex(digest, sizeof(digest)).c_str(),
           Hex(signature, sizeof(signature)).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0)
        return Fail("libsodium cannot start");
    if (argc == 4 && strcmp(argv[1], "keygen") == 0)
        return KeyGen(argv[2], argv[3]);
    if (argc == 6 && strcmp(argv[1], "sign") == 0)
        return Sign(argv[2], argv[3], argv[4], argv[5]);
    return Usage();
}
