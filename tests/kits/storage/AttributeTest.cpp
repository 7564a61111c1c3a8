/*
 * Checks file attributes from two sides: what the kit's calls write is read back both through the
 * kit and straight from the file system with getxattr. The fixture first finds a folder that can
 * hold user attributes and opens one file there, which the tests write to and read from. The last
 * test covers refusals, from bad arguments to descriptors that cannot carry attributes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

#include "File.h"
#include "TempHome.h"
#include "fs_attr.h"

namespace {

// Tries a real write, since support depends on the file system that holds the folder. The probe is
// unlinked while still open and closes on return.
bool SupportsUserAttributes(const std::string& directory) {
    std::string probe = directory + "/xattr-probe";
    BFile file(probe.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
    bool supported = fsetxattr(file.FD(), "user.probe", "1", 1, 0) == 0;
    unlink(probe.c_str());
    return supported;
}

// Attributes need a file system with user extended attributes; the build folder is the
// fallback when the temporary one has none.
class AttributeTest : public TempHomeTest {
protected:
    void SetUp() override {
        // Runs first, because the folder starts out as the home that the base class provides.
        TempHomeTest::SetUp();
        directory = home;
        if (!SupportsUserAttributes(directory)) {
            directory = std::string(VERBARIUM_BINARY_DIR) + "/attribute-test-XXXXXX";
            // mkdtemp replaces the six X's in place, so directory holds the real name afterwards.
            ASSERT_NE(mkdtemp(directory.data()), nullptr);
            // Set only once the folder exists, so TearDown removes a folder made here and leaves
            // the home to the base class.
            ownDirectory = true;
            ASSERT_TRUE(SupportsUserAttributes(directory))
                << "neither the temporary nor the build folder has user extended attributes";
        }
        path = directory + "/download";
        file.SetTo(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
        ASSERT_EQ(file.InitCheck(), B_OK);
    }

    void TearDown() override {
        // Closed before its folder is removed.
        file.Unset();
        if (ownDirectory)
            std::filesystem::remove_all(directory);
        TempHomeTest::TearDown();
    }

    // Goes round the kit to show the name and bytes actually stored. The length is kept, so
    // embedded zero bytes survive; a value over 256 bytes reads as "(none)", like a missing one.
    std::string RawAttribute(const char* name) {
        char value[256];
        ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
        return length < 0 ? "(none)" : std::string(value, length);
    }

    std::string directory;
    std::string path;
    bool ownDirectory = false;
    BFile file;
};

TEST_F(AttributeTest, FileTypeIsTheFreedesktopMimeType) {
    const char type[] = "text/html;";
    // The size includes the terminating zero: 11 bytes are written and reported, yet the stored
    // attribute is the 10 characters alone, and reading gives 11 again.
    EXPECT_EQ(fs_write_attr(file.FD(), "BEOS:TYPE", 'MIME', 0, type, sizeof type),
              static_cast<ssize_t>(sizeof type));
    EXPECT_EQ(RawAttribute("user.mime_type"), "text/html;");

    char buffer[64];
    ssize_t length = file.ReadAttr("BEOS:TYPE", 'MIME', 0, buffer, sizeof buffer);
    ASSERT_EQ(length, static_cast<ssize_t>(sizeof type));
    EXPECT_STREQ(buffer, type);
}

TEST_F(AttributeTest, OtherAttributesRoundTripUnderTheirOwnName) {
    // The zero byte in the middle shows that values are handled by length and not as C strings.
    const char bytes[] = {'a', '\0', 'b', 'c'};
    EXPECT_EQ(file.WriteAttr("Verbarium:note", B_STRING_TYPE, 0, bytes, sizeof bytes), 4);
    EXPECT_EQ(RawAttribute("user.Verbarium:note"), std::string(bytes, sizeof bytes));

    char buffer[8] = {};
    EXPECT_EQ(file.ReadAttr("Verbarium:note", B_STRING_TYPE, 0, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string(bytes, sizeof bytes));
    // Reads from an offset and into a short buffer give the part that fits.
    EXPECT_EQ(file.ReadAttr("Verbarium:note", B_STRING_TYPE, 2, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(file.ReadAttr("Verbarium:note", B_STRING_TYPE, 0, buffer, 1), 1);

    // A second write replaces the whole value.
    EXPECT_EQ(file.WriteAttr("Verbarium:note", B_STRING_TYPE, 0, "z", 1), 1);
    // Nothing of the earlier four bytes is left behind the new one.
    EXPECT_EQ(RawAttribute("user.Verbarium:note"), "z");
}

TEST_F(AttributeTest, FailuresAreStatusCodes) {
    char buffer[8];
    EXPECT_EQ(file.ReadAttr("missing", B_STRING_TYPE, 0, buffer, sizeof buffer), B_ENTRY_NOT_FOUND);
    // The file is open and writable here, so the offset of 3 is what gets refused.
    EXPECT_EQ(file.WriteAttr("note", B_STRING_TYPE, 3, "x", 1), B_BAD_VALUE);

    BFile unset;
    EXPECT_EQ(unset.WriteAttr("note", B_STRING_TYPE, 0, "x", 1), B_NO_INIT);
    EXPECT_LT(fs_write_attr(-1, "note", B_STRING_TYPE, 0, "x", 1), 0);

    // A pipe, like a file system without user attributes, refuses them.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // 11 is the length of "text/plain" with its terminating zero.
    EXPECT_LT(fs_write_attr(pipeEnds[1], "BEOS:TYPE", 'MIME', 0, "text/plain", 11), 0);
    EXPECT_LT(fs_read_attr(pipeEnds[0], "BEOS:TYPE", 'MIME', 0, buffer, sizeof buffer), 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

} // namespace
