// The private folder of the update files: where it is made, who may enter it, and what is
// left of it when passes end and when it ends.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "TestHome.h"
#include "update/UpdateFolder.h"

namespace {

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

class UpdateFolderTest : public testing::Test {
protected:
    // An unset variable leaves oldRuntime without a value, which differs from one set to an empty
    // text; TearDown needs the difference to restore either state.
    void SetUp() override {
        if (const char* runtime = getenv("XDG_RUNTIME_DIR"))
            oldRuntime = runtime;
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run after this one.
    void TearDown() override {
        if (oldRuntime)
            setenv("XDG_RUNTIME_DIR", oldRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    TestHome home;
    std::optional<std::string> oldRuntime;
};

TEST_F(UpdateFolderTest, IsAFreshOwnerOnlyFolderInTheRuntimeFolderOrInTmp) {
    const std::string runtime = home.MakeFolder("run");
    const struct {
        const char* value;
        std::string base;
    } cases[] = {
        {runtime.c_str(), runtime},
        {nullptr, "/tmp"},
        {"relative/run", "/tmp"},
    };
    for (const auto& c : cases) {
        if (c.value != nullptr)
            setenv("XDG_RUNTIME_DIR", c.value, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        // Both folders exist at the same time and under the same variable, so their names can
        // differ only because each is made anew.
        UpdateFolder first;
        UpdateFolder second;
        const std::string path = first.Path().String();
        EXPECT_EQ(path.rfind(c.base + "/Verbarium-", 0), 0u) << path;
        EXPECT_EQ(first.Path().String(), path) << "made once";
        EXPECT_NE(second.Path().String(), path) << "each folder is new";
        struct stat status;
        // Unlike stat, lstat does not follow a symbolic link, so a link to a folder would fail the
        // next check.
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        // The mask takes in the set-id and sticky bits too, so the mode must be exactly 0700.
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_EQ(status.st_uid, geteuid());
    }
}

TEST_F(UpdateFolderTest, KeptFilesGoWhenThePassAfterBeginsAndEverythingWhenItEnds) {
    std::string path;
    {
        UpdateFolder folder(home.Path().c_str());
        path = folder.Path().String();
        const std::string kept = path + "/upgradefile7";
        const std::string other = path + "/upgradefile8";
        ASSERT_TRUE(WriteFileText(kept, "installer"));
        ASSERT_TRUE(WriteFileText(other, "left by a killed pass"));
        // Only the first file is handed to Keep. RemoveKept therefore deletes upgradefile7 and
        // leaves upgradefile8, which goes with the folder itself at the end of this block.
        folder.Keep(BString(kept.c_str()));
        EXPECT_TRUE(Exists(kept));
        folder.RemoveKept();
        EXPECT_FALSE(Exists(kept));
        EXPECT_TRUE(Exists(other));
    }
    EXPECT_FALSE(Exists(path));
}

TEST_F(UpdateFolderTest, IsEmptyWhenItCannotBeMade) {
    // The base folder does not exist and is not created on the way; the failure shows only as an
    // empty path.
    UpdateFolder folder((home.Path() + "/missing").c_str());
    EXPECT_TRUE(folder.Path().IsEmpty());
}

} // namespace
