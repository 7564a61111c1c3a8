// The mapping of the platform's directories onto the user's, and path normalisation.
#include "StorageDefs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char kSettingsDirectory[] = "/boot/home/config/settings";
const char kHomeDirectory[] = "/boot/home";

// The rest of path after prefix when prefix is a whole-component prefix of it, else null.
const char* StripDirectory(const char* path, const char* prefix) {
    size_t length = strlen(prefix);
    if (strncmp(path, prefix, length) != 0)
        return nullptr;
    if (path[length] != '\0' && path[length] != '/')
        return nullptr;
    return path + length;
}

std::string WithoutTrailingSlashes(std::string directory) {
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

std::string HomeDirectory() {
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return WithoutTrailingSlashes(home);
    // Without HOME, the account's home directory from the password database.
    passwd entry;
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        return WithoutTrailingSlashes(found->pw_dir);
    return "/";
}

std::string ConfigDirectory() {
    // Relative values are invalid for the base-directory variables and are ignored.
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return WithoutTrailingSlashes(config);
    return HomeDirectory() + "/.config";
}

std::string CurrentDirectory() {
    std::vector<char> buffer(B_PATH_NAME_LENGTH);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Joins the components of an absolute path, dropping ".", empty ones and each ".." with
// the component before it.
std::string Normalize(const std::string& path) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(std::move(component));
        }
        start = end + 1;
    }
    if (components.empty())
        return "/";
    std::string result;
    for (const std::string& component : components)
        result += "/" + component;
    return result;
}

} // namespace

namespace BPrivate {

BString MapPlatformPath(const char* path) {
    if (path == nullptr)
        return BString();
    if (const char* rest = StripDirectory(path, kSettingsDirectory))
        return BString((ConfigDirectory() + rest).c_str());
    if (const char* rest = StripDirectory(path, kHomeDirectory))
        return BString((HomeDirectory() + rest).c_str());
    return BString(path);
}

status_t ResolvePlatformPath(const char* path, BString* absolute) {
    if (path == nullptr || path[0] == '\0' || absolute == nullptr)
        return B_BAD_VALUE;
    std::string full = path[0] == '/' ? path : CurrentDirectory() + "/" + path;
    // Normalised before mapping, so that "." and ".." count in the platform's tree; and
    // after, since the user's directories may be written with them.
    std::string mapped = MapPlatformPath(Normalize(full).c_str()).String();
    absolute->SetTo(Normalize(mapped).c_str());
    return B_OK;
}

} // namespace BPrivate
