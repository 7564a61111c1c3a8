/*
 * Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, and restores both before deleting
 * it.
 */
#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// A variable that was unset is removed again, since programs can tell unset from empty.
void Restore(const char* name, bool had, const std::string& value) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

TestHome::TestHome() {
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    fHadHome = home != nullptr;
    fHadConfigHome = configHome != nullptr;
    // Copied now, because the setenv calls below may invalidate the pointers getenv returned.
    fOldHome = home != nullptr ? home : "";
    fOldConfigHome = configHome != nullptr ? configHome : "";

    char pattern[] = "/tmp/verbarium-test-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
        fPath = pattern;
        // mkdtemp creates the folder for its owner alone (0700).
        chmod(fPath.c_str(), 0755);
    }
    setenv("HOME", fPath.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fPath + "/.config").c_str(), 1);
}

TestHome::~TestHome() {
    Restore("HOME", fHadHome, fOldHome);
    Restore("XDG_CONFIG_HOME", fHadConfigHome, fOldConfigHome);
    if (!fPath.empty()) {
        std::error_code ignored;
        // The overload with an error code reports failures there instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(fPath, ignored);
    }
}

std::string TestHome::MakeFolder(const std::string& name) const {
    const std::string path = fPath + "/" + name;
    mkdir(path.c_str(), 0755);
    // The umask can take bits from mkdir's mode, but not from chmod's.
    chmod(path.c_str(), 0755);
    return path;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}
