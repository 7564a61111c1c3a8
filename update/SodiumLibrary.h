// libsodium, opened when an update offer is first checked rather than with the program: most
// starts never see an offer, and the library would be mapped in every idle window.
#pragma once

#include <sodium.h>

// The libsodium functions the update checks call.
struct SodiumFunctions {
    decltype(&sodium_init) init;
    decltype(&sodium_memcmp) memcmp;
    decltype(&sodium_hex2bin) hex2bin;
    decltype(&crypto_sign_verify_detached) sign_verify_detached;
    decltype(&crypto_hash_sha256_init) hash_sha256_init;
    decltype(&crypto_hash_sha256_update) hash_sha256_update;
    decltype(&crypto_hash_sha256_final) hash_sha256_final;
};

// The functions of the library, opened and initialised at the first call; nullptr when it
// cannot be opened or initialised, which fails every check that needs it.
const SodiumFunctions* Sodium();
