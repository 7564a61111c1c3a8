// Where updates come from and who must have signed them: both are fixed when the program is
// built (the VERBARIUM_UPDATE_HOST and VERBARIUM_UPDATE_PUBLIC_KEY build settings).
#pragma once

#include "String.h"

// The two kinds of update: the program itself and the source library.
enum class UpdateKind { kProgram, kLibrary };

// The kind's name in what an update's signature covers: "program" or "library".
const char* UpdateKindName(UpdateKind kind);

// The Ed25519 public key that signs updates, as 64 hex digits; empty when the build has none,
// and then no update verifies.
const char* UpdatePublicKey();

// The update information of the program and of the source library: "http://", the update
// host (a name, or a name and ":port") and the path.
BString ProgramUpdateUrl();
BString LibraryUpdateUrl();
