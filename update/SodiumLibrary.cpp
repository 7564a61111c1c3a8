#include "update/SodiumLibrary.h"

#include <dlfcn.h>

#include "LibrarySymbols.h"
#include "NoCancel.h"

namespace {

using BPrivate::Resolve;

const SodiumFunctions* Open() {
    void* library = dlopen("libsodium.so.23", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    static SodiumFunctions sodium;
    const bool complete =
        Resolve(library, "sodium_init", &sodium.init) &&
        Resolve(library, "sodium_memcmp", &sodium.memcmp) &&
        Resolve(library, "sodium_hex2bin", &sodium.hex2bin) &&
        Resolve(library, "crypto_sign_verify_detached", &sodium.sign_verify_detached) &&
        Resolve(library, "crypto_hash_sha256_init", &sodium.hash_sha256_init) &&
        Resolve(library, "crypto_hash_sha256_update", &sodium.hash_sha256_update) &&
        Resolve(library, "crypto_hash_sha256_final", &sodium.hash_sha256_final);
    if (!complete || sodium.init() < 0) {
        dlclose(library);
        return nullptr;
    }
    return &sodium;
}

// A thread killed inside dlopen or sodium_init would leave the loader's or libsodium's lock
// taken, so the update thread is not cancelled here.
const SodiumFunctions* Load() {
    const BPrivate::NoCancel off;
    return Open();
}

} // namespace

const SodiumFunctions* Sodium() {
    static const SodiumFunctions* sodium = Load();
    return sodium;
}
