// libX11's input method reads the locale's Compose table at every start, which takes about
// 12 ms for a UTF-8 locale, unless it may keep the parsed table in a cache folder: the one
// XCOMPOSECACHE names, else ~/.compose-cache when that exists. Neither is there by default, so
// the program offers a private folder of its own, leaving alone what the user chose.
#pragma once

#include <sys/types.h>

#include <string>

namespace BPrivate {

// What the choice of the folder depends on: the variables (null when unset) and the user.
struct ComposeCacheSettings {
    const char* composeCache = nullptr; // XCOMPOSECACHE
    const char* cacheHome = nullptr;    // XDG_CACHE_HOME
    const char* home = nullptr;         // HOME
    uid_t user = 0;                     // the effective user
};

// The folder to offer ($XDG_CACHE_HOME/verbarium/compose, else ~/.cache/verbarium/compose),
// or empty when none should be: the user has set XCOMPOSECACHE or has a ~/.compose-cache, the
// user is root (for whom libX11 keeps no cache), or the home is not a folder.
std::string ComposeCacheFolder(const ComposeCacheSettings& settings);

// Makes folder and the folders above it that are missing, each for the user alone; true when
// folder is then a folder (not a link) that user owns and nobody else may enter.
bool MakePrivateFolder(const std::string& folder, uid_t user);

// Points XCOMPOSECACHE at the offered folder. Before the display opens and before other
// threads read the environment.
void OfferComposeCache();

} // namespace BPrivate
