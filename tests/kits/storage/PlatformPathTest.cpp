/*
 * Checks how platform paths become paths of the host system. MapPlatformPath replaces the home and
 * settings prefixes, while ResolvePlatformPath also makes the path absolute and removes dots and
 * doubled slashes. Both tests walk a table whose expected paths are completed with the temporary
 * home.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "StorageDefs.h"
#include "TempHome.h"

namespace {

struct MappingCase {
    const char* platformPath;
    const char* configHome; // XDG_CONFIG_HOME, or null for unset
    const char* expected;   // "~" stands for the temporary HOME
};

// With a home of /h, "~/x" becomes "/h/x". Empty text is fine, since index 0 of an empty
// std::string reads as a NUL.
std::string Expand(const std::string& text, const std::string& home) {
    return text[0] == '~' ? home + text.substr(1) : text;
}

class PlatformPathTest : public TempHomeTest {};

TEST_F(PlatformPathTest, MapsPlatformDirectoriesByWholeComponents) {
    // The longer prefix wins: config/settings follows XDG_CONFIG_HOME, while config/other stays
    // under the home even when that is set.
    const MappingCase cases[] = {
        {"/boot/home/config/settings/Verbarium", nullptr, "~/.config/Verbarium"},
        {"/boot/home/config/settings", nullptr, "~/.config"},
        {"/boot/home/config/settings/a/b.xml", nullptr, "~/.config/a/b.xml"},
        {"/boot/home/config/settings/Verbarium", "/xdg/conf", "/xdg/conf/Verbarium"},
        {"/boot/home/config/settings/Verbarium", "/xdg/conf/", "/xdg/conf/Verbarium"},
        // A relative XDG_CONFIG_HOME is invalid and falls back to the default.
        {"/boot/home/config/settings/Verbarium", "conf", "~/.config/Verbarium"},
        {"/boot/home/config/settings/Verbarium", "", "~/.config/Verbarium"},
        {"/boot/home/config/other", "/xdg/conf", "~/config/other"},
        {"/boot/home", nullptr, "~"},
        {"/boot/home/Desktop/x", nullptr, "~/Desktop/x"},
        {"/boot/homework", nullptr, "/boot/homework"},
        {"/boot/home/config/settingsX/a", nullptr, "~/config/settingsX/a"},
        {"/tmp/upgradefile42", nullptr, "/tmp/upgradefile42"},
        {"relative/boot/home", nullptr, "relative/boot/home"},
        {"", nullptr, ""},
    };
    for (const MappingCase& test : cases) {
        // The environment belongs to the whole process, so a case without a value must clear what
        // the one before it set.
        if (test.configHome)
            setenv("XDG_CONFIG_HOME", test.configHome, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(BPrivate::MapPlatformPath(test.platformPath).String(),
                  Expand(test.expected, home))
            << test.platformPath << " with XDG_CONFIG_HOME "
            << (test.configHome ? test.configHome : "(unset)");
    }
}

TEST_F(PlatformPathTest, ResolvesToNormalisedAbsolutePaths) {
    // Relative paths are resolved from the current directory, which the table expects to be the
    // home.
    ASSERT_EQ(chdir(home.c_str()), 0);
    // Dots are resolved before the prefix is mapped: settings/../Verbarium becomes
    // config/Verbarium under the home. Mapping first would turn settings into .config and end at
    // ~/Verbarium.
    const std::pair<const char*, const char*> cases[] = {
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/../..", "/"},
        {"/", "/"},
        {"notes.txt", "~/notes.txt"},
        {"./sub/../x", "~/x"},
        {"/boot/home/config/settings/../Verbarium", "~/config/Verbarium"},
        {"/boot/home/./config//settings/Verbarium", "~/.config/Verbarium"},
    };
    for (const auto& [path, expected] : cases) {
        BString absolute;
        EXPECT_EQ(BPrivate::ResolvePlatformPath(path, &absolute), B_OK) << path;
        EXPECT_EQ(absolute.String(), Expand(expected, home)) << path;
    }
    BString absolute;
    EXPECT_EQ(BPrivate::ResolvePlatformPath("", &absolute), B_BAD_VALUE);
    EXPECT_EQ(BPrivate::ResolvePlatformPath(nullptr, &absolute), B_BAD_VALUE);
}

} // namespace
