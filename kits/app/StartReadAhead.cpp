#include "StartReadAhead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace BPrivate {

namespace {

// Where this system's fontconfig keeps its configuration and caches, as its pkg-config file
// gives them at build time.
constexpr const char* kSystemPaths[] = {FONTCONFIG_CONFDIR "/fonts.conf",
                                        FONTCONFIG_CONFDIR "/conf.d", FONTCONFIG_CACHEDIR};

std::string UserCacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != '\0')
        return std::string(cache) + "/fontconfig";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::string(home) + "/.cache/fontconfig";
    return {};
}

// The path itself, or for a folder each file in it (a link in conf.d leads to its file).
void AddFiles(const std::string& path, std::vector<std::string>& files) {
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        files.push_back(path);
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.')
            files.push_back(path + "/" + entry->d_name);
    }
    closedir(folder);
}

// Non-blocking, so that a FIFO put in one of these folders is not waited for.
void ReadAhead(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    close(fd);
}

// Each readable private mapping of a file: the program's and its libraries' segments.
void ReadAheadMappedFiles() {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        char access[5] = {};
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &start, &end, access) != 3)
            continue;
        if (access[0] == 'r' && access[3] == 'p' && std::strchr(line, '/') != nullptr)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_WILLNEED);
    }
    std::fclose(maps);
}

void ReadAheadAll(const std::vector<std::string>& roots) {
    std::vector<std::string> files;
    for (const std::string& root : roots)
        AddFiles(root, files);
    // The font configuration first: it is read first, and it is read in order.
    for (const std::string& file : files)
        ReadAhead(file);
    ReadAheadMappedFiles();
}

} // namespace

void StartReadAhead() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<std::string> roots(std::begin(kSystemPaths), std::end(kSystemPaths));
        if (std::string user = UserCacheFolder(); !user.empty())
            roots.push_back(std::move(user));
        // Detached: it touches only its own copies, and the process may end before it does.
        std::thread(ReadAheadAll, std::move(roots)).detach();
    });
}

} // namespace BPrivate
