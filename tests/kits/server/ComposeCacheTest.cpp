// The folder offered to libX11 for its parsed Compose tables: which one, when none, and that
// it is the user's alone.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ComposeCache.h"
#include "TestHome.h"

using BPrivate::ComposeCacheFolder;
using BPrivate::ComposeCacheSettings;
using BPrivate::MakePrivateFolder;

namespace {

// Neither id has to exist on the machine: the first is only passed in as a setting, the second
// only becomes a folder's owner.
constexpr uid_t kUser = 1000;
constexpr uid_t kSomeoneElse = 4242;

// Keeps the permission, set-id and sticky bits and drops the file type. A path that cannot be read
// gives 0, which differs from the modes expected below, so a missing folder fails the comparison
// too.
mode_t Permissions(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class ComposeCache : public testing::Test {
protected:
    // The choice for the test's home, with the other settings given.
    std::string Chosen(const char* composeCache, const char* cacheHome, uid_t user = kUser) {
        ComposeCacheSettings settings;
        settings.composeCache = composeCache;
        settings.cacheHome = cacheHome;
        settings.home = home.Path().c_str();
        settings.user = user;
        return ComposeCacheFolder(settings);
    }

    TestHome home;
};

TEST_F(ComposeCache, TheFolderIsInTheUsersCache) {
    EXPECT_EQ(Chosen(nullptr, nullptr), home.Path() + "/.cache/verbarium/compose");
    EXPECT_EQ(Chosen(nullptr, "/var/cache/someone"), "/var/cache/someone/verbarium/compose");
    EXPECT_EQ(Chosen(nullptr, "relative/cache"), home.Path() + "/.cache/verbarium/compose")
        << "a relative XDG_CACHE_HOME is invalid";
    // An empty XDG_CACHE_HOME counts as unset, unlike an empty XCOMPOSECACHE, which counts as a
    // choice.
    EXPECT_EQ(Chosen(nullptr, ""), home.Path() + "/.cache/verbarium/compose");
}

TEST_F(ComposeCache, WhatTheUserChoseIsLeftAlone) {
    EXPECT_EQ(Chosen("/somewhere/else", nullptr), "");
    EXPECT_EQ(Chosen("", nullptr), "") << "an empty XCOMPOSECACHE is the user's choice too";
    // The same call with no settings gives a folder in the test above; here only the presence of
    // this folder turns the answer into none.
    home.MakeFolder(".compose-cache");
    EXPECT_EQ(Chosen(nullptr, nullptr), "") << "libX11 uses ~/.compose-cache by itself";
}

TEST_F(ComposeCache, NoneForRootOrWithoutAHome) {
    // The home is usable here, so user 0 alone decides the answer.
    EXPECT_EQ(Chosen(nullptr, nullptr, 0), "");
    // Three ways for a home to be unusable: empty, not absolute, and absolute but not there.
    for (const char* homePath : {"", "relative/home", "/nonexistent/home"}) {
        ComposeCacheSettings settings;
        settings.home = homePath;
        settings.user = kUser;
        EXPECT_EQ(ComposeCacheFolder(settings), "") << "HOME=" << homePath;
    }
    EXPECT_EQ(ComposeCacheFolder({nullptr, nullptr, nullptr, kUser}), "");
}

TEST_F(ComposeCache, TheFoldersMadeAreTheUsersAlone) {
    const std::string folder = home.File(".cache/verbarium/compose");
    // The effective user is passed and not kUser, because the folders really are created and
    // belong to whoever runs the test.
    ASSERT_TRUE(MakePrivateFolder(folder, geteuid()));
    // The parents made on the way must be as private as the last folder, so each level is checked.
    for (const std::string& made : {home.File(".cache"), home.File(".cache/verbarium"), folder})
        EXPECT_EQ(Permissions(made), 0700u) << made;
    EXPECT_EQ(Permissions(home.Path()), 0755u) << "a folder that was there stays as it was";
    EXPECT_TRUE(MakePrivateFolder(folder, geteuid())) << "an existing private folder is used";
}

TEST_F(ComposeCache, AFolderThatIsNotTheUsersAloneIsRefused) {
    const std::string open = home.MakeFolder("open");
    // Set explicitly, so that the mode under test depends neither on the umask nor on what
    // MakeFolder chose.
    ASSERT_EQ(chmod(open.c_str(), 0755), 0);
    EXPECT_FALSE(MakePrivateFolder(open, geteuid()));

    const std::string target = home.MakeFolder("target");
    // The target would be acceptable by itself, being private and the user's own, so the link is
    // the only ground for refusal.
    ASSERT_EQ(chmod(target.c_str(), 0700), 0);
    const std::string link = home.File("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(MakePrivateFolder(link, geteuid())) << "a link may be changed under the user";

    const std::string file = home.File("file");
    ASSERT_TRUE(WriteFileText(file, "x"));
    EXPECT_FALSE(MakePrivateFolder(file, geteuid()));
}

TEST_F(ComposeCache, AnotherUsersFolderIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const std::string others = home.MakeFolder("others");
    // Private before it changes hands, so that the owner is the only thing wrong with it.
    ASSERT_EQ(chmod(others.c_str(), 0700), 0);
    ASSERT_EQ(chown(others.c_str(), kSomeoneElse, kSomeoneElse), 0);
    EXPECT_FALSE(MakePrivateFolder(others, geteuid()));
}

} // namespace
