// Helpers of the offline dictionary tests and benchmark: finding the Debian tools they run,
// and building the sample database with dictfmt and dictzip.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "TestHome.h"

namespace localdict_test {

// The program's path, searched on PATH and in the system folders; "" when not installed.
inline std::string FindProgram(const std::string& name) {
    const char* path = getenv("PATH");
    std::stringstream folders(std::string(path != nullptr ? path : "") + ":/usr/sbin:/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/" + name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

inline std::string MissingProgram(const std::string& name, const std::string& package) {
    return name + " is not installed: install the Debian package " + package;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs a shell command line; true when it exits with 0.
inline bool RunCommand(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// Text for test names: bytes other than printable ASCII as \xNN.
inline std::string Escaped(std::string_view text) {
    std::string escaped;
    for (unsigned char c : text) {
        char hex[5];
        snprintf(hex, sizeof hex, "\\x%02X", c);
        escaped += c >= 0x20 && c < 0x7F ? std::string(1, char(c)) : std::string(hex);
    }
    return escaped;
}

// A reply without dictd's banner line and with the counts and times that vary between
// servers and runs masked: "[d/m/c = 1/0/15; 0.000r 0.000u 0.000s]" becomes "[d/m/c = 1/0/*]".
inline std::string Comparable(const std::string& reply) {
    std::string text = reply.starts_with("220 ") ? reply.substr(reply.find('\n') + 1) : reply;
    const std::string open = "[d/m/c = ";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t counts = text.find('/', text.find('/', at + open.size()) + 1);
        size_t close = text.find(']', counts);
        if (counts == std::string::npos || close == std::string::npos)
            break;
        text.replace(counts + 1, close - counts - 1, "*");
    }
    return text;
}

// Builds a database at path (path.index, path.dict) from a source text in dictfmt's -c5
// form, with dictfmt's further options; with zipped, dictzip then replaces path.dict by
// path.dict.dz. Gives "" on success, else what failed.
inline std::string BuildDatabase(const std::string& source, const std::string& path,
                                 const std::string& options, bool zipped) {
    std::string dictfmt = FindProgram("dictfmt");
    if (dictfmt.empty())
        return MissingProgram("dictfmt", "dictfmt");
    std::string dictzip = FindProgram("dictzip");
    if (zipped && dictzip.empty())
        return MissingProgram("dictzip", "dictzip");
    if (!RunCommand(dictfmt + " -c5 --without-time -s 'Sample Dictionary' -u http://example.org/ " +
                    options + " " + path + " < " + source + " > /dev/null 2>&1"))
        return "dictfmt failed";
    if (zipped && !RunCommand(dictzip + " " + path + ".dict"))
        return "dictzip failed";
    return "";
}

} // namespace localdict_test
