// Files of the update pass in a folder that others may write to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "TestHome.h"
#include "update/PrivateFile.h"

namespace {

class PrivateFileTest : public testing::Test {
protected:
    TestHome home;
    const std::string path = home.Path() + "/upgradefile7";

    // The PrivateFile is destroyed on return, so tests look at path after that. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void CreateAndWrite(const std::string& text) {
        PrivateFile file;
        ASSERT_EQ(file.Create(path.c_str()), B_OK);
        ASSERT_EQ(file.Write(text.data(), text.size()), ssize_t(text.size()));
    }
};

TEST_F(PrivateFileTest, ReplacesAStaleFileWithAnOwnerOnlyOne) {
    // The old content is longer than the new one, so any remains of it would show. The open mode
    // 0666 shows that the mode is not taken over either.
    ASSERT_TRUE(WriteFileText(path, "a much longer stale content"));
    chmod(path.c_str(), 0666);
    CreateAndWrite("new");
    EXPECT_EQ(ReadFileText(path), "new");
    struct stat status;
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(PrivateFileTest, NeverWritesThroughALink) {
    const std::string target = home.Path() + "/target";
    ASSERT_TRUE(WriteFileText(target, "precious"));
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    CreateAndWrite("new");
    EXPECT_EQ(ReadFileText(target), "precious");
    struct stat status;
    // lstat looks at the name itself, not at what a link leads to, so a regular file here proves
    // that the link was replaced.
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(ReadFileText(path), "new");
}

TEST_F(PrivateFileTest, FailsWhenTheNameCannotBeHad) {
    // A directory at the name cannot be cleared away like a file or link, and Create reports that.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    PrivateFile file;
    EXPECT_NE(file.Create(path.c_str()), B_OK);
}

TEST(TemporaryPathTest, IsThePrefixAndTheThreadId) {
    EXPECT_STREQ(TemporaryPath("/tmp", "upgradeinfo", 7).String(), "/tmp/upgradeinfo7");
}

} // namespace
