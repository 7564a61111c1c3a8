// Signature checks of an offered update, with keys and signatures made here with libsodium,
// independently of the signing command.
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>

#include "TestHome.h"
#include "update/UpdateSignature.h"

namespace {

struct KeyPair {
    uint8 publicKey[crypto_sign_PUBLICKEYBYTES];
    uint8 secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
};

std::string Hex(const uint8* bytes, size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// What an offer consists of; the signature is made over the offer as the publisher had it.
struct Offer {
    std::string version = "0096";
    std::string file = "the upgrade archive";
    std::string script = "#!/bin/sh\necho installing\n";
};

class UpdateSignatureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }

    // The [sha256] and [signature] sections for the offer, signed with keys.
    std::string Sections(const Offer& offer, const KeyPair& keys) {
        uint8 digest[kUpdateDigestSize];
        crypto_hash_sha256(digest, reinterpret_cast<const uint8*>(offer.file.data()),
                           offer.file.size());
        const std::string message = SignedUpdateMessage(offer.version, digest, offer.script);
        uint8 signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const uint8*>(message.data()),
                             message.size(), keys.secretKey);
        return "[sha256]\n" + Hex(digest, sizeof(digest)) + "\n\n[signature]\n" +
               Hex(signature, sizeof(signature)) + "\n";
    }

    // Checks what arrived against the key the program trusts.
    bool Verify(const std::string& publicKey, const std::string& info, const Offer& arrived) {
        EXPECT_TRUE(WriteFileText(filePath, arrived.file));
        return VerifyUpdate(publicKey.c_str(), BString(info.c_str()),
                            BString(arrived.version.c_str()), filePath.c_str(),
                            BString(arrived.script.c_str()));
    }

    TestHome home;
    const std::string filePath = home.Path() + "/upgradefile";
    KeyPair publisher;
    KeyPair stranger;
    const std::string trusted = Hex(publisher.publicKey, sizeof(publisher.publicKey));
};

TEST_F(UpdateSignatureTest, OnlyTheOfferThePublisherSignedVerifies) {
    const Offer signedOffer;
    const std::string sections = Sections(signedOffer, publisher);
    Offer changedFile = signedOffer;
    changedFile.file[3] ^= 1;
    Offer changedScript = signedOffer;
    changedScript.script[12] ^= 1;
    Offer changedVersion = signedOffer;
    changedVersion.version = "0097";
    Offer noScript = signedOffer;
    noScript.script = "";

    const struct {
        const char* name;
        std::string key;
        std::string info;
        Offer arrived;
        bool verifies;
    } cases[] = {
        {"as signed", trusted, sections, signedOffer, true},
        {"signed in the info's middle", trusted, "[version]\n0096\n\n" + sections + "\n[x]\n",
         signedOffer, true},
        {"no signature", trusted, "[sha256]\n" + sections.substr(9, 64) + "\n", signedOffer, false},
        {"no sections", trusted, "", signedOffer, false},
        {"signed by another key", trusted, Sections(signedOffer, stranger), signedOffer, false},
        {"a changed file byte", trusted, sections, changedFile, false},
        {"a changed script byte", trusted, sections, changedScript, false},
        {"a changed version", trusted, sections, changedVersion, false},
        {"the script left out", trusted, sections, noScript, false},
        {"a build without key", "", sections, signedOffer, false},
        {"an installer without script", trusted, Sections(noScript, publisher), noScript, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Verify(c.key, c.info, c.arrived), c.verifies) << c.name;
}

TEST_F(UpdateSignatureTest, TheAnnouncedDigestMustBeTheFilesOwn) {
    const Offer offer;
    std::string sections = Sections(offer, publisher);
    // The signature still matches the file; only the announced digest is wrong.
    sections[9] = sections[9] == '0' ? '1' : '0';
    EXPECT_FALSE(Verify(trusted, sections, offer));
}

TEST(DecodeHexTest, TakesExactlyTheDigitsOfTheSize) {
    uint8 bytes[2];
    EXPECT_TRUE(DecodeHex(BString("a0ff"), bytes, 2));
    EXPECT_EQ(bytes[0], 0xa0);
    EXPECT_EQ(bytes[1], 0xff);
    EXPECT_TRUE(DecodeHex(BString(" A0 FF\r\n"), bytes, 2));
    EXPECT_FALSE(DecodeHex(BString("a0f"), bytes, 2));
    EXPECT_FALSE(DecodeHex(BString("a0ff00"), bytes, 2));
    EXPECT_FALSE(DecodeHex(BString("a0fg"), bytes, 2));
    EXPECT_FALSE(DecodeHex(BString("a0ff x"), bytes, 2));
}

TEST(SignedUpdateMessageTest, FieldsCannotRunIntoEachOther) {
    const uint8 digest[kUpdateDigestSize] = {};
    // The same bytes split differently between version and script sign differently.
    EXPECT_NE(SignedUpdateMessage("0096", digest, "x"), SignedUpdateMessage("0096x", digest, ""));
    const std::string message = SignedUpdateMessage("0096", digest, "ab");
    EXPECT_EQ(message, std::string("Verbarium update signature 1\n") +
                           std::string("\0\0\0\0\0\0\0\x04", 8) + "0096" +
                           std::string("\0\0\0\0\0\0\0\x20", 8) + std::string(32, '\0') +
                           std::string("\0\0\0\0\0\0\0\x02", 8) + "ab");
}

} // namespace
