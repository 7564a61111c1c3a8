// The publisher's signing command: its keys and signatures are the ones the program checks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SignTool.h"
#include "TestHome.h"
#include "update/UpdateSignature.h"

namespace {

class SignToolTest : public testing::Test {
protected:
    void SetUp() override {
        keys = MakeKeyPair(home.Path(), "publisher");
        ASSERT_EQ(keys.publicHex.size(), 64u) << RunSignTool({}, home.Path()).output;
        ASSERT_TRUE(WriteFileText(filePath, "archive bytes"));
    }

    bool Verifies(const std::string& sections, const char* version, const char* script) {
        return VerifyUpdate(keys.publicHex.c_str(), BString(sections.c_str()), BString(version),
                            filePath.c_str(), BString(script));
    }

    TestHome home;
    TestKeyPair keys;
    const std::string filePath = home.Path() + "/upgrade.zip";
    const std::string scriptPath = home.Path() + "/install.sh";
};

TEST_F(SignToolTest, SignsWhatTheProgramVerifies) {
    ASSERT_TRUE(WriteFileText(scriptPath, "#!/bin/sh\r\necho \"$3\"\r\n"));
    const std::string sections = SignUpdate(keys, "0096", filePath, scriptPath);
    ASSERT_NE(sections.find("[signature]\n"), std::string::npos) << sections;
    // The program sees the script with its line ends prepared.
    EXPECT_TRUE(Verifies(sections, "0096", "#!/bin/sh\necho \"$3\"\n"));
    EXPECT_FALSE(Verifies(sections, "0097", "#!/bin/sh\necho \"$3\"\n"));

    const std::string installer = SignUpdate(keys, "0096", filePath, "");
    EXPECT_TRUE(Verifies(installer, "0096", ""));
    EXPECT_FALSE(Verifies(installer, "0096", "#!/bin/sh\necho \"$3\"\n"));
}

TEST_F(SignToolTest, KeepsTheSecretKeyPrivateAndNeverOverwritesAKey) {
    struct stat status;
    ASSERT_EQ(stat(keys.secretPath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u);
    const std::string secret = ReadFileText(keys.secretPath);
    EXPECT_FALSE(
        RunSignTool({"keygen", keys.secretPath, home.Path() + "/other.public"}, home.Path())
            .succeeded);
    EXPECT_EQ(ReadFileText(keys.secretPath), secret);
}

TEST_F(SignToolTest, RefusesWhatTheProgramWouldReadDifferently) {
    ASSERT_TRUE(WriteFileText(scriptPath, "#!/bin/sh\n\n[not a section]\n"));
    EXPECT_EQ(SignUpdate(keys, "0096", filePath, scriptPath), "");
    EXPECT_EQ(SignUpdate(keys, "0096\n", filePath, ""), "");
    EXPECT_EQ(SignUpdate(keys, "0096", home.Path() + "/missing", ""), "");
    TestKeyPair noKey{home.Path(), filePath, ""};
    EXPECT_EQ(SignUpdate(noKey, "0096", filePath, ""), "");
}

} // namespace
