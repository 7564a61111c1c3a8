// The publisher's signing command: its keys and signed update information are the ones the
// program checks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SignTool.h"
#include "TestHome.h"
#include "update/UpdateInfo.h"
#include "update/UpdateSignature.h"

namespace {

const char kAddress[] = "http://updates.example.org/Verbarium/update";

// Brings signed text into the form that VerifyOffer and GetSection are given here: without its
// first paragraph and without carriage returns.
BString Prepared(const std::string& text) {
    BString prepared(text.c_str());
    PrepareUpdateInfo(&prepared);
    return prepared;
}

class SignToolTest : public testing::Test {
protected:
    // A public key of 32 bytes makes 64 hex digits. When the key is missing, the command is run
    // once more without arguments, only to show in the failure what it prints. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        keys = MakeKeyPair(home.Path(), "publisher");
        ASSERT_EQ(keys.publicHex.size(), 64u) << RunSignTool({}, home.Path()).output;
        ASSERT_TRUE(WriteFileText(filePath, "archive bytes"));
    }

    // Both halves must hold: the signature over the information, for this kind and address, and
    // the digest of the file on disk.
    bool Verifies(const BString& info, const char* kind, const char* address) {
        return VerifyOffer(keys.publicHex.c_str(), info, kind, address) &&
               FileMatchesOffer(info, filePath.c_str());
    }

    TestHome home;
    TestKeyPair keys;
    // Built from home, so it has to be declared after it.
    const std::string filePath = home.Path() + "/upgrade.zip";
};

TEST_F(SignToolTest, SignsTheInformationAsTheProgramReadsIt) {
    // The script is signed with CR LF line ends but checked after preparation has removed the
    // carriage returns. It verifies only if the command signs the text as prepared, not as it was
    // written.
    const std::string script = "#!/bin/sh\r\necho \"$3\"\r\n";
    const std::string info = "Preamble\r\n\r\n[version]\r\n0096\r\n\r\n[message]\r\nReady.\r\n\r\n"
                             "[file]\r\nhttp://x/f\r\n\r\n[execute]\r\n" +
                             script;
    const BString withScript = Prepared(SignInfo(keys, "program", kAddress, info, filePath));
    EXPECT_TRUE(Verifies(withScript, "program", kAddress));
    EXPECT_STREQ(GetSection(withScript, "execute").String(), "#!/bin/sh\necho \"$3\"\n");
    EXPECT_STREQ(GetSection(withScript, "message").String(), "Ready.");
    EXPECT_FALSE(Verifies(withScript, "library", kAddress));
    EXPECT_FALSE(
        Verifies(withScript, "program", "http://updates.example.org/Verbarium/update.xml"));

    // Without [execute] the sections go last; the section before them keeps its line end.
    const std::string installer = "Preamble\n\n[version]\n0002\n\n[webpage]\nhttp://x/news\n";
    const BString signedInstaller =
        Prepared(SignInfo(keys, "library", kAddress, installer, filePath));
    EXPECT_TRUE(Verifies(signedInstaller, "library", kAddress));
    // In the unsigned text this was the last section, whose value includes the final line end.
    // Signing puts sections behind it, and the value must still read the same or the signature
    // would not match.
    EXPECT_STREQ(GetSection(signedInstaller, "webpage").String(), "http://x/news\n");
}

TEST_F(SignToolTest, KeepsTheSecretKeyPrivateAndNeverOverwritesAKey) {
    struct stat status;
    ASSERT_EQ(stat(keys.secretPath.c_str(), &status), 0);
    // The mask keeps the bits of group and others: 0600 leaves 0, while 0640 would leave 040.
    EXPECT_EQ(status.st_mode & 077, 0u);
    const std::string secret = ReadFileText(keys.secretPath);
    // The public path is a new one, so the existing secret key is the only file in the way.
    EXPECT_FALSE(
        RunSignTool({"keygen", keys.secretPath, home.Path() + "/other.public"}, home.Path())
            .succeeded);
    EXPECT_EQ(ReadFileText(keys.secretPath), secret);
}

TEST_F(SignToolTest, RefusesWhatItCannotSign) {
    const std::string info = "Preamble\n\n[version]\n0096\n";
    // This also shows that the inputs can be signed as they are, so a refusal below comes from the
    // one thing its case changes.
    const std::string signedOnce = SignInfo(keys, "program", kAddress, info, filePath);
    ASSERT_FALSE(signedOnce.empty());
    // The secret path names the upgrade file: it exists and can be read, but holds no key.
    const TestKeyPair noKey{home.Path(), filePath, ""};
    const struct {
        const char* name;
        TestKeyPair keys;
        const char* kind;
        std::string info;
        std::string file;
    } cases[] = {
        {"another kind", keys, "plugin", info, filePath},
        {"signed already", keys, "program", signedOnce, filePath},
        {"no upgrade file", keys, "program", info, home.Path() + "/missing"},
        {"no secret key", noKey, "program", info, filePath},
        // The program would take the signing sections for the skipped first paragraph.
        {"no first paragraph", keys, "program", "[version]\n0096\n", filePath},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignInfo(c.keys, c.kind, kAddress, c.info, c.file), "") << c.name;
}

} // namespace
