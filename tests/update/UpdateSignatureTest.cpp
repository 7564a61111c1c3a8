// Signature checks of an offered update, with keys and signatures made here with libsodium,
// independently of the signing command.
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>

#include "TestHome.h"
#include "update/UpdateSignature.h"

namespace {

// Each object makes a random Ed25519 pair of its own, so the publisher and the stranger in the
// fixture have different keys.
struct KeyPair {
    uint8 publicKey[crypto_sign_PUBLICKEYBYTES];
    uint8 secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
};

// sodium_bin2hex writes two digits for each byte and a terminating zero, which needs the extra
// place and is then dropped: 32 bytes take 65 characters and return 64.
std::string Hex(const uint8* bytes, size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

const char kProgram[] = "program";
const char kAddress[] = "http://updates.example.org/Verbarium/update";

// The sections of an offer as the publisher wrote it, before the signing sections.
const std::string kSections = "[version]\n0096\n\n[message]\nVersion 0096 is ready.\n\n"
                              "[webpage]\nhttp://example.org/news\n\n"
                              "[file]\nhttp://example.org/f.zip\n\n";
// Kept apart from the other sections because the signing sections go between them and the script.
const std::string kScript = "[execute]\n#!/bin/sh\necho installing\n";
const std::string kFile = "the upgrade archive";

class UpdateSignatureTest : public testing::Test {
protected:
    void SetUp() override {
        // sodium_init returns 0 the first time and 1 when the library is already set up, as it is
        // for later tests; only a negative value is a failure.
        ASSERT_GE(sodium_init(), 0);
        ASSERT_TRUE(WriteFileText(filePath, kFile));
    }

    // The prepared information with the [sha256] and [signature] sections, signed with keys
    // for kind at address.
    std::string Signed(const std::string& sections, const std::string& script, const KeyPair& keys,
                       const char* kind = kProgram, const char* address = kAddress) {
        uint8 digest[kUpdateDigestSize];
        // Taken over the same bytes that SetUp writes to filePath, so the announced digest fits
        // the file until a test changes it.
        crypto_hash_sha256(digest, reinterpret_cast<const uint8*>(kFile.data()), kFile.size());
        // The signature is made over the offer without the signing sections, which cannot be part
        // of what they sign. VerifyOffer has to arrive at the same message from the text that
        // contains them.
        const std::string unsignedInfo = sections + script;
        const std::string message =
            OfferMessage(BString(unsignedInfo.c_str()), kind, address, digest);
        uint8 signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const uint8*>(message.data()),
                             message.size(), keys.secretKey);
        // The script stays last, since the last value keeps the final line end and a section moved
        // behind it would change what is read as the script. With an empty script the signature
        // section ends the text.
        return sections + "[sha256]\n" + Hex(digest, sizeof(digest)) + "\n\n[signature]\n" +
               Hex(signature, sizeof(signature)) + "\n\n" + script;
    }

    TestHome home;
    const std::string filePath = home.Path() + "/upgradefile";
    KeyPair publisher;
    KeyPair stranger;
    // Initialized from publisher, so it must be declared after it.
    const std::string trusted = Hex(publisher.publicKey, sizeof(publisher.publicKey));
};

// A copy of text with the first from replaced by to.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
    // A text that is not found is reported as a failure; otherwise a case could go on with an
    // unchanged offer and test nothing.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(UpdateSignatureTest, OnlyTheOfferThePublisherSignedForThisKindAndAddressVerifies) {
    const std::string offer = Signed(kSections, kScript, publisher);
    // The rejected rows each depart from a good offer in one point: key, text, kind or address.
    // The added page stands in front because the first header of a name counts, so it hides the
    // signed one. Renaming [execute] to [executed] leaves the script's bytes in the text, but no
    // section of the expected name.
    const struct {
        const char* name;
        std::string key;
        std::string info;
        const char* kind;
        const char* address;
        bool verifies;
    } cases[] = {
        {"as signed", trusted, offer, kProgram, kAddress, true},
        {"an installer without script", trusted, Signed(kSections, "", publisher), kProgram,
         kAddress, true},
        {"no signature", trusted, Changed(offer, "[signature]", "[signatur]"), kProgram, kAddress,
         false},
        {"no sections", trusted, "", kProgram, kAddress, false},
        {"signed by another key", trusted, Signed(kSections, kScript, stranger), kProgram, kAddress,
         false},
        {"a build without key", "", offer, kProgram, kAddress, false},
        {"a changed version", trusted, Changed(offer, "0096\n\n[message]", "0097\n\n[message]"),
         kProgram, kAddress, false},
        {"a changed message", trusted, Changed(offer, "is ready", "is urgent"), kProgram, kAddress,
         false},
        {"a changed page", trusted, Changed(offer, "example.org/news", "example.net/news"),
         kProgram, kAddress, false},
        {"a page added", trusted, "[webpage]\nhttp://example.net/\n\n" + offer, kProgram, kAddress,
         false},
        {"a changed script byte", trusted, Changed(offer, "installing", "installinG"), kProgram,
         kAddress, false},
        {"the script left out", trusted, Changed(offer, "[execute]", "[executed]"), kProgram,
         kAddress, false},
        {"served as the library's", trusted, offer, "library", kAddress, false},
        {"served at another address", trusted, offer, kProgram,
         "http://mirror.example.org/Verbarium/update", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VerifyOffer(c.key.c_str(), BString(c.info.c_str()), c.kind, c.address),
                  c.verifies)
            << c.name;
    }
}

TEST_F(UpdateSignatureTest, TheFileMustHaveTheAnnouncedDigest) {
    const BString offer(Signed(kSections, kScript, publisher).c_str());
    EXPECT_TRUE(FileMatchesOffer(offer, filePath.c_str()));
    // One letter differs and the length is the same, so only the digest can tell the two files
    // apart.
    ASSERT_TRUE(WriteFileText(filePath, "the upgrade archivE"));
    EXPECT_FALSE(FileMatchesOffer(offer, filePath.c_str()));
    EXPECT_FALSE(FileMatchesOffer(offer, (home.Path() + "/missing").c_str()));
    // These sections carry no [sha256], so there is no digest to match and the file is refused.
    EXPECT_FALSE(FileMatchesOffer(BString(kSections.c_str()), filePath.c_str()));
}

TEST(DecodeHexTest, TakesExactlyTheDigitsOfTheSize) {
    uint8 bytes[2];
    EXPECT_TRUE(DecodeHex(BString("a0ff"), bytes, 2));
    EXPECT_EQ(bytes[0], 0xa0);
    EXPECT_EQ(bytes[1], 0xff);
    // Spaces and line ends between or around the digits are skipped, and capital digits count like
    // small ones.
    EXPECT_TRUE(DecodeHex(BString(" A0 FF\r\n"), bytes, 2));
    // Three digits leave half a byte, and six are more than two bytes hold; neither is cut or
    // filled up to fit.
    EXPECT_FALSE(DecodeHex(BString("a0f"), bytes, 2));
    EXPECT_FALSE(DecodeHex(BString("a0ff00"), bytes, 2));
    EXPECT_FALSE(DecodeHex(BString("a0fg"), bytes, 2));
    // The two bytes are complete before the stray letter, but what follows them is checked as
    // well.
    EXPECT_FALSE(DecodeHex(BString("a0ff x"), bytes, 2));
}

TEST(SignedUpdateMessageTest, FieldsCannotRunIntoEachOther) {
    const uint8 digest[kUpdateDigestSize] = {};
    // The same bytes split differently between two fields sign differently.
    EXPECT_NE(SignedUpdateMessage({"program", "a", "0096", "", "", digest, "x"}),
              SignedUpdateMessage({"program", "a", "0096x", "", "", digest, ""}));
    // Here the single letter moves to the neighbouring field while the joined bytes stay the same;
    // only the lengths differ.
    EXPECT_NE(SignedUpdateMessage({"program", "a", "", "m", "", digest, ""}),
              SignedUpdateMessage({"program", "a", "", "", "m", digest, ""}));
    // The expected form of a field is its length as eight bytes, highest first, and then its
    // bytes: "library" becomes seven zero bytes, a 7 and the word. Writing the length as one byte
    // is enough for fields under 256 bytes; the longest here has 32.
    auto field = [](const std::string& bytes) {
        return std::string(7, '\0') + static_cast<char>(bytes.size()) + bytes;
    };
    // The opening line stands without a length, and the seven fields follow in the order of the
    // initializer. Changing the order or the line changes the signed bytes, so signatures made
    // before would no longer verify.
    EXPECT_EQ(SignedUpdateMessage({"library", "http://h/u", "0096", "m", "w", digest, "ab"}),
              "Verbarium update signature 2\n" + field("library") + field("http://h/u") +
                  field("0096") + field("m") + field("w") + field(std::string(32, '\0')) +
                  field("ab"));
}

} // namespace
