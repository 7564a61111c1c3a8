// Installs the current build into a temporary prefix and checks what a user's system gets: the
// program and its launcher, the default files, the icons and the desktop entry. The launcher
// cases replace the installed program by a stub, so that they run without a display.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/kits/storage/TempHome.h"

namespace {

namespace fs = std::filesystem;

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command line; its exit status and everything it wrote.
CommandResult RunShell(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t length;
    while ((length = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, length);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Drops the file's pages from the page cache, as after a reboot; false when some stay.
bool EvictFromMemory(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    void* start = mmap(nullptr, 1, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (start == MAP_FAILED)
        return false;
    unsigned char resident = 1;
    const bool evicted = mincore(start, 1, &resident) == 0 && (resident & 1) == 0;
    munmap(start, 1);
    return evicted;
}

bool IsExecutable(const fs::path& path) {
    return fs::is_regular_file(path) && access(path.c_str(), X_OK) == 0;
}

// The width and height in a PNG's header; 0 by 0 when the file is no PNG.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string data = ReadFile(path);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto bigEndian = [&](size_t at) {
        int value = 0;
        for (size_t i = 0; i < 4; i++)
            value = (value << 8) | static_cast<unsigned char>(data[at + i]);
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

// The keys of a group of a desktop entry, by default its [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntry(const fs::path& path,
                                                const std::string& group = "Desktop Entry") {
    std::map<std::string, std::string> keys;
    std::ifstream file(path);
    std::string line;
    bool inGroup = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line[0] == '[')
            inGroup = line == "[" + group + "]";
        const size_t equals = line.find('=');
        if (inGroup && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

class InstallTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        prefix = fs::path(home) / "prefix";
        // An inherited DESTDIR would send the files elsewhere.
        unsetenv("DESTDIR");
        const CommandResult install =
            RunShell(Quoted(CMAKE_COMMAND_PATH) + " --install " + Quoted(VERBARIUM_BINARY_DIR) +
                     " --prefix " + Quoted(prefix.string()));
        ASSERT_EQ(install.status, 0) << install.output;
    }

    fs::path Installed(const std::string& relative) const { return prefix / relative; }

    // Stands in for the installed program: records that it ran, with its arguments.
    void StubProgram() {
        const fs::path program = Installed("libexec/verbarium/verbarium");
        fs::remove(program);
        WriteFile(program, "#!/bin/sh\necho \"started $*\" > \"$HOME/started\"\n");
        fs::permissions(program, fs::perms::owner_all);
    }

    // Runs the installed launcher from the temporary home, so that nothing can land elsewhere,
    // with the words of the shell command line after it.
    CommandResult Launch(const std::string& arguments = "") const {
        return RunShell("cd " + Quoted(home) + " && " +
                        Quoted(Installed("bin/verbarium").string()) + " " + arguments);
    }

    fs::path prefix;
};

const fs::path kData = fs::path(VERBARIUM_SOURCE_DIR) / "data";

TEST_F(InstallTest, InstallsProgramLauncherAndSigningTool) {
    EXPECT_TRUE(IsExecutable(Installed("bin/verbarium")));
    for (const char* name : {"verbarium", "verbarium-start"}) {
        const fs::path program = Installed(std::string("libexec/verbarium/") + name);
        EXPECT_TRUE(IsExecutable(program)) << name;
        EXPECT_EQ(ReadFile(program).substr(0, 4), "\177ELF") << name;
    }
    // verbarium-start is there to start before the program's libraries are read: it must not
    // load any of them itself (a sanitizer build adds the sanitizers' run-times).
    const CommandResult needed =
        RunShell("readelf -d " + Quoted(Installed("libexec/verbarium/verbarium-start").string()) +
                 " | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p' | grep -v '^lib[a-z]*san\\.so'");
    EXPECT_EQ(needed.output, "libc.so.6\n");
    EXPECT_EQ(IsExecutable(Installed("libexec/verbarium/update-sign")), INSTALLS_UPDATE_SIGN != 0);
}

TEST_F(InstallTest, InstallsTheDefaultFilesAsTheyStand) {
    for (const char* name : {"Verbarium", "Verbarium.xml"}) {
        const fs::path installed = Installed(std::string("share/verbarium/") + name);
        ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
        EXPECT_EQ(ReadFile(installed), ReadFile(kData / name)) << name;
    }
}

TEST_F(InstallTest, InstallsEachIconAtItsSize) {
    for (int size : {16, 32, 48}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon = Installed("share/icons/hicolor/" + folder + "/apps/verbarium.png");
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
    const std::string svg = ReadFile(Installed("share/icons/hicolor/scalable/apps/verbarium.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
}

// What a packager looks for beside the program: the manual page of the command line, the
// AppStream metadata, and the licence and changelog in the package's documentation folder.
TEST_F(InstallTest, InstallsTheManualPageMetadataLicenceAndChangelog) {
    const CommandResult manual =
        RunShell("zcat " + Quoted(Installed("share/man/man1/verbarium.1.gz").string()));
    ASSERT_EQ(manual.status, 0) << manual.output;
    for (const char* text : {".TH VERBARIUM 1", "\"Verbarium " VERBARIUM_VERSION "\"",
                             "\\-\\-selection", "\\-\\-help", "\\-\\-version", ".B 2\n"})
        EXPECT_NE(manual.output.find(text), std::string::npos) << text;

    const fs::path metainfo = Installed("share/metainfo/org.example.Verbarium.metainfo.xml");
    EXPECT_NE(ReadFile(metainfo).find("<release version=\"" VERBARIUM_VERSION "\""),
              std::string::npos);
    const CommandResult valid = RunShell("appstreamcli validate --no-net " + Quoted(metainfo));
    EXPECT_EQ(valid.status, 0) << "appstreamcli (Debian package appstream): " << valid.output;

    // The licence's permission text, word for word, in the machine-readable copyright file.
    const std::string licence = ReadFile(fs::path(VERBARIUM_SOURCE_DIR) / "LICENSE");
    const std::string copyright = ReadFile(Installed("share/doc/verbarium/copyright"));
    EXPECT_NE(copyright.find("License: Expat\n Permission is hereby granted"), std::string::npos);
    EXPECT_NE(licence.find("Permission is hereby granted"), std::string::npos);
    const CommandResult changelog =
        RunShell("zcat " + Quoted(Installed("share/doc/verbarium/changelog.gz").string()));
    EXPECT_EQ(changelog.output.rfind("verbarium (" VERBARIUM_VERSION ") ", 0), 0u)
        << changelog.output;
}

// The Debian package of the build, as cpack makes it, seen by Debian's package checker.
TEST_F(InstallTest, TheDebianPackageHasNoLintianErrorOrWarning) {
    const CommandResult lintianFound = RunShell("command -v lintian");
    ASSERT_EQ(lintianFound.status, 0) << "lintian is missing: install the Debian package lintian";
    const fs::path folder = fs::path(home) / "package";
    const CommandResult pack =
        RunShell(Quoted(CPACK_COMMAND_PATH) + " -G DEB --config " +
                 Quoted(VERBARIUM_BINARY_DIR "/CPackConfig.cmake") + " -B " + Quoted(folder));
    ASSERT_EQ(pack.status, 0) << pack.output;
    fs::path deb;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    }
    ASSERT_EQ(deb.filename().string().rfind("verbarium_" VERBARIUM_VERSION "_", 0), 0u)
        << pack.output;
    const CommandResult checked = RunShell("lintian --tag-display-limit 0 " + Quoted(deb));
    EXPECT_EQ(checked.output.find("E: "), std::string::npos) << checked.output;
    EXPECT_EQ(checked.output.find("W: "), std::string::npos) << checked.output;
}

TEST_F(InstallTest, DesktopEntryStartsTheLauncherWithTheInstalledIcon) {
    const auto entry = DesktopEntry(Installed("share/applications/verbarium.desktop"));
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.at("Type"), "Application");
    EXPECT_EQ(entry.at("Name"), "Verbarium");
    EXPECT_EQ(entry.at("Terminal"), "false");
    EXPECT_TRUE(IsExecutable(Installed("bin/" + entry.at("Exec"))));
    EXPECT_TRUE(fs::is_regular_file(
        Installed("share/icons/hicolor/32x32/apps/" + entry.at("Icon") + ".png")));
}

TEST_F(InstallTest, DesktopEntryOffersToLookUpTheSelection) {
    const fs::path path = Installed("share/applications/verbarium.desktop");
    EXPECT_EQ(DesktopEntry(path).at("Actions"), "lookup-selection;");
    const auto action = DesktopEntry(path, "Desktop Action lookup-selection");
    EXPECT_EQ(action.at("Name"), "Look up the selection");
    EXPECT_EQ(action.at("Exec"), "verbarium --selection");
}

// The diagnostic lines name every word looked up: the launcher keeps them out of the user's
// session journal unless asked for them. Errors, --help and --version still reach the user.
TEST_F(InstallTest, LauncherSendsTheDiagnosticLinesAwayUnlessAsked) {
    StubProgram();
    const fs::path program = Installed("libexec/verbarium/verbarium");
    WriteFile(program, "#!/bin/sh\necho \"diagnostic $*\"\necho \"error $*\" >&2\n");
    const struct {
        const char* arguments;
        const char* output;
    } cases[] = {
        {"house", "error house\n"},
        {"--selection", "error --selection\n"},
        {"--help", "diagnostic --help\nerror --help\n"},
        {"--version", "diagnostic --version\nerror --version\n"},
        {"-- --help", "error -- --help\n"},
    };
    for (const auto& test : cases) {
        const CommandResult launch = Launch(test.arguments);
        EXPECT_EQ(launch.status, 0) << test.arguments;
        EXPECT_EQ(launch.output, test.output) << test.arguments;
    }
    setenv("VERBARIUM_DIAGNOSTICS", "1", 1);
    const CommandResult asked = Launch("house");
    unsetenv("VERBARIUM_DIAGNOSTICS");
    EXPECT_EQ(asked.output, "diagnostic house\nerror house\n");
}

TEST_F(InstallTest, LauncherGivesANewUserTheDefaults) {
    StubProgram();
    const CommandResult launch = Launch();
    ASSERT_EQ(launch.status, 0) << launch.output;
    EXPECT_EQ(ReadFile(InHome("started")), "started \n");
    for (const char* name : {"Verbarium", "Verbarium.xml"})
        EXPECT_EQ(ReadFile(InHome(std::string(".config/") + name)), ReadFile(kData / name)) << name;
}

TEST_F(InstallTest, LauncherNeverReplacesTheUsersFiles) {
    StubProgram();
    WriteFile(InHome(".config/Verbarium"), "Database: 3\n");
    const CommandResult launch = Launch();
    ASSERT_EQ(launch.status, 0) << launch.output;
    EXPECT_EQ(ReadFile(InHome(".config/Verbarium")), "Database: 3\n");
    EXPECT_EQ(ReadFile(InHome(".config/Verbarium.xml")), ReadFile(kData / "Verbarium.xml"));
}

TEST_F(InstallTest, LauncherUsesAnAbsoluteXdgConfigHomeOnly) {
    StubProgram();
    setenv("XDG_CONFIG_HOME", InHome("elsewhere").c_str(), 1);
    ASSERT_EQ(Launch().status, 0);
    EXPECT_TRUE(fs::is_regular_file(InHome("elsewhere/Verbarium.xml")));

    // A relative value is not a settings directory, for the program nor for the launcher.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    ASSERT_EQ(Launch().status, 0);
    EXPECT_TRUE(fs::is_regular_file(InHome(".config/Verbarium.xml")));
}

// verbarium-start hands over to the program beside it, whether it reads the program ahead
// first (the program's file is not in memory) or not.
TEST_F(InstallTest, StartHelperStartsTheProgramBesideItWithTheArguments) {
    const fs::path program = Installed("libexec/verbarium/verbarium");
    fs::remove(program);
    WriteFile(program, "#!/bin/sh\necho \"$0 $*\"\nexit 3\n");
    fs::permissions(program, fs::perms::owner_all);
    const std::string start = Quoted(Installed("libexec/verbarium/verbarium-start").string());
    for (const bool evicted : {false, true}) {
        if (evicted) {
            ASSERT_TRUE(EvictFromMemory(program));
        }
        const CommandResult run = RunShell(start + " house 'two words' --");
        EXPECT_EQ(run.status, 3) << evicted;
        EXPECT_EQ(run.output, program.string() + " house two words --\n") << evicted;
    }
}

TEST_F(InstallTest, StartHelperNamesAProgramItCannotStart) {
    const fs::path program = Installed("libexec/verbarium/verbarium");
    fs::remove(program);
    const CommandResult run = RunShell(Quoted(Installed("libexec/verbarium/verbarium-start")));
    EXPECT_EQ(run.status, 127);
    EXPECT_EQ(run.output, "verbarium-start: cannot start " + program.string() +
                              ": No such file or directory\n");
}

TEST_F(InstallTest, LauncherStopsWhenADefaultFileIsMissing) {
    StubProgram();
    fs::remove(Installed("share/verbarium/Verbarium.xml"));
    const CommandResult launch = Launch();
    EXPECT_NE(launch.status, 0);
    EXPECT_NE(launch.output.find("Verbarium.xml is missing"), std::string::npos) << launch.output;
    EXPECT_FALSE(fs::exists(InHome("started")));
}

} // namespace
