/*
 * Picks a cache folder from the settings and the file system, creates it, and publishes it through
 * XCOMPOSECACHE only once it proves private to the effective user. An empty path means no offer,
 * and then the environment stays as it was.
 */
#include "ComposeCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace BPrivate {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

bool IsFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::string ComposeCacheFolder(const ComposeCacheSettings& settings) {
    // A variable that is set but empty also counts as the user's choice, hence the null test
    // instead of IsSet.
    if (settings.composeCache != nullptr || settings.user == 0 || !IsSet(settings.home) ||
        settings.home[0] != '/')
        return "";
    const std::string home = settings.home;
    if (!IsFolder(home) || IsFolder(home + "/.compose-cache"))
        return "";
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base-directory rules say.
    const std::string cacheHome = IsSet(settings.cacheHome) && settings.cacheHome[0] == '/'
                                      ? std::string(settings.cacheHome)
                                      : home + "/.cache";
    const std::string folder = cacheHome + "/verbarium/compose";
    // libX11 ignores a cache folder whose path is too long for it.
    return folder.size() < PATH_MAX ? folder : "";
}

bool MakePrivateFolder(const std::string& folder, uid_t user) {
    // The search starts at 1 to skip the root slash: /a/b/c makes /a, then /a/b. Failures, such as
    // a folder that exists, are ignored because the final check decides.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    struct stat status;
    // lstat does not follow a link, so a link fails S_ISDIR; an existing folder with mode 0755
    // fails the 077 mask.
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == user && (status.st_mode & 077) == 0;
}

void OfferComposeCache() {
    ComposeCacheSettings settings;
    settings.composeCache = getenv("XCOMPOSECACHE");
    settings.cacheHome = getenv("XDG_CACHE_HOME");
    settings.home = getenv("HOME");
    settings.user = geteuid();
    const std::string folder = ComposeCacheFolder(settings);
    if (!folder.empty() && MakePrivateFolder(folder, settings.user))
        setenv("XCOMPOSECACHE", folder.c_str(), 0);
}

} // namespace BPrivate
