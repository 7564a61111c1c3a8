// What the file fuzzers share: quiet standard output and a file that holds each input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The stores print a line for every step; the fuzzer's own report should stay readable.
inline void SilenceStandardOutput() {
    if (freopen("/dev/null", "w", stdout) == nullptr)
        abort();
}

// A folder of this process's own, removed when the fuzzer ends. It lives in memory (/dev/shm)
// where there is such a folder: an input is written to it for every run.
inline const std::string& FuzzFolder() {
    static const std::string folder = [] {
        std::string directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm/verbarium-fuzz-XXXXXX"
                                                              : "/tmp/verbarium-fuzz-XXXXXX";
        if (mkdtemp(directory.data()) == nullptr)
            abort();
        return directory;
    }();
    static const bool removedAtExit = atexit([] { std::filesystem::remove_all(FuzzFolder()); });
    (void)removedAtExit;
    return folder;
}

// The file leaf of FuzzFolder, holding data; its path.
inline std::string WriteFuzzInput(const uint8_t* data, size_t size, const char* leaf) {
    const std::string path = FuzzFolder() + "/" + leaf;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    file.close();
    if (!file)
        abort();
    return path;
}
