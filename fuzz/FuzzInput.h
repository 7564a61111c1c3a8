// What the store fuzzers share: quiet standard output and a file that holds each input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// The stores print a line for every step; the fuzzer's own report should stay readable.
inline void SilenceStandardOutput() {
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
}

// A file of this process's own, holding data; its path.
inline const std::string& WriteFuzzInput(const uint8_t* data, size_t size, const char* leaf) {
    static const std::string path = [leaf] {
        std::string directory = "/tmp/verbarium-fuzz-XXXXXX";
        if (mkdtemp(directory.data()) == nullptr)
            abort();
        return directory + "/" + leaf;
    }();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    if (!file)
        abort();
    return path;
}
