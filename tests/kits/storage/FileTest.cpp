/*
 * Exercises BFile on real files: opening by mode, reading and writing, permissions, positioned
 * access, and refusing whatever is not a regular file. Each case works in the temporary home its
 * fixture provides. Contents are mostly prepared and checked through plain streams instead of
 * BFile, so that a mistake in its writing is not masked by the same mistake in its reading. The
 * outcome of an open is kept in the object and read back with InitCheck.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Entry.h"
#include "File.h"
#include "TempHome.h"

namespace {

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the bytes are in the file before the caller opens it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a missing file as well as for an empty one, so cases that care about
// the difference check existence separately.
std::string ReadText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

class FileTest : public TempHomeTest {};

TEST_F(FileTest, ReadOnlyOpensAnExistingFileAndFailsOnAMissingOne) {
    WriteText(InHome("present"), "some bytes");
    BFile file(InHome("present").c_str(), B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_TRUE(file.IsFile());
    EXPECT_TRUE(file.IsReadable());
    EXPECT_FALSE(file.IsWritable());
    // Starts at a value no file has, so a GetSize that succeeds without storing anything is
    // noticed.
    off_t size = -1;
    EXPECT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 10);
    char buffer[32] = {};
    // Asking for 32 bytes of a 10-byte file gives a short count, not an error. The zeroed buffer
    // supplies the terminator for the comparison that follows.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "some bytes");
    EXPECT_LT(file.Write("x", 1), 0);

    BFile missing;
    EXPECT_EQ(missing.SetTo(InHome("absent").c_str(), B_READ_ONLY), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
    EXPECT_LT(missing.Read(buffer, sizeof buffer), 0);
    EXPECT_NE(missing.GetSize(&size), B_OK);
}

TEST_F(FileTest, WriteWithoutCreateNeitherOpensNorCreatesAMissingFile) {
    // Erasing applies to a file that is already there; without B_CREATE_FILE it must not bring one
    // into being.
    BFile file(InHome("absent").c_str(), B_WRITE_ONLY | B_ERASE_FILE);
    EXPECT_EQ(file.InitCheck(), B_ENTRY_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(InHome("absent")));
}

TEST_F(FileTest, EraseLeavesOnlyTheNewText) {
    WriteText(InHome("settings"), "a much longer previous content\n");
    // Erasing must work with and without B_CREATE_FILE. The old text has 31 bytes and the new one
    // 4, so without truncation 27 old bytes would remain.
    for (uint32 mode : {B_WRITE_ONLY | B_ERASE_FILE, B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE}) {
        BFile file(InHome("settings").c_str(), mode);
        ASSERT_EQ(file.InitCheck(), B_OK);
        EXPECT_TRUE(file.IsWritable());
        EXPECT_EQ(file.Write("new\n", 4), 4);
        // Closes the file before it is read back, and leaves the object in the state of one that
        // was never opened.
        file.Unset();
        EXPECT_EQ(file.InitCheck(), B_NO_INIT);
        EXPECT_EQ(ReadText(InHome("settings")), "new\n");
        // Puts the long text back, since the second mode would otherwise start from a file too
        // short to show leftovers.
        WriteText(InHome("settings"), "a much longer previous content\n");
    }
}

TEST_F(FileTest, CreateMakesAnOwnerWritableFileWithTheWholeText) {
    // One mebibyte in a single call: Write has to report all 1048576 bytes, so a partial write
    // fails the case.
    std::string text(1 << 20, 'v');
    BFile file(InHome("created").c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.Write(text.data(), text.size()), static_cast<ssize_t>(text.size()));
    EXPECT_EQ(file.Sync(), B_OK);
    off_t size = 0;
    EXPECT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, static_cast<off_t>(text.size()));
    mode_t permissions = 0;
    EXPECT_EQ(file.GetPermissions(&permissions), B_OK);
    // Only the owner's bits are compared, because the umask decides what group and others get.
    EXPECT_EQ(permissions & 0700, 0600u);
    // Descriptors must not leak into the programs the roster launches.
    EXPECT_TRUE(fcntl(file.FD(), F_GETFD) & FD_CLOEXEC);
}

TEST_F(FileTest, ExclusiveCreateFailsOnAnExistingFileOrSymlink) {
    const uint32 exclusive = B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS;
    WriteText(InHome("existing"), "keep");
    BFile file(InHome("existing").c_str(), exclusive);
    EXPECT_EQ(file.InitCheck(), B_FILE_EXISTS);
    EXPECT_EQ(ReadText(InHome("existing")), "keep");

    // A dangling link must not make the kit create its target.
    ASSERT_EQ(symlink(InHome("target").c_str(), InHome("link").c_str()), 0);
    // The link counts as existing although its target does not, and exclusive creation must stop
    // at the link itself.
    EXPECT_EQ(file.SetTo(InHome("link").c_str(), exclusive), B_FILE_EXISTS);
    EXPECT_FALSE(std::filesystem::exists(InHome("target")));

    // The same object opens normally after two failures, so a failed SetTo leaves nothing behind
    // that blocks the next.
    EXPECT_EQ(file.SetTo(InHome("fresh").c_str(), exclusive), B_OK);
    EXPECT_TRUE(std::filesystem::exists(InHome("fresh")));
}

TEST_F(FileTest, PermissionsCanBeSetAndRead) {
    BFile file(InHome("script").c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.SetPermissions(0500), B_OK);
    mode_t permissions = 0;
    EXPECT_EQ(file.GetPermissions(&permissions), B_OK);
    EXPECT_EQ(permissions, 0500u);
    struct stat info;
    ASSERT_EQ(stat(InHome("script").c_str(), &info), 0);
    // Asks the system directly instead of trusting GetPermissions. The mask drops the file type
    // but keeps the set-id and sticky bits, which must be clear.
    EXPECT_EQ(info.st_mode & 07777, 0500u);

    BFile unset;
    EXPECT_EQ(unset.SetPermissions(0600), B_NO_INIT);
    EXPECT_EQ(unset.GetPermissions(&permissions), B_NO_INIT);
}

TEST_F(FileTest, PositionedAccessAndSeek) {
    BFile file(InHome("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.Write("0123456789", 10), 10);
    // Turns the text into 01ab456789 without moving the position: after this and both ReadAt calls
    // it is still 10, where the first Write left it.
    EXPECT_EQ(file.WriteAt(2, "ab", 2), 2);
    char buffer[8] = {};
    EXPECT_EQ(file.ReadAt(1, buffer, 4), 4);
    EXPECT_STREQ(buffer, "1ab4");
    // Only bytes 8 and 9 remain, so a read across the end returns 2.
    EXPECT_EQ(file.ReadAt(8, buffer, 4), 2);
    EXPECT_EQ(file.Position(), 10);
    EXPECT_EQ(file.Seek(-3, SEEK_END), 7);
    EXPECT_EQ(file.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Read(buffer, 3), 0);
    EXPECT_EQ(file.SetSize(4), B_OK);
    EXPECT_EQ(ReadText(InHome("data")), "01ab");
}

TEST_F(FileTest, ADirectoryIsNotAFile) {
    BFile file(home.c_str(), B_READ_ONLY);
    EXPECT_EQ(file.InitCheck(), B_IS_A_DIRECTORY);
    // The path names a directory, but the open failed, so the object does not report being one.
    EXPECT_FALSE(file.IsDirectory());
    EXPECT_EQ(file.SetTo("", B_READ_ONLY), B_BAD_VALUE);
    EXPECT_EQ(file.SetTo(static_cast<const char*>(nullptr), B_READ_ONLY), B_BAD_VALUE);
}

// Opens path on a thread of its own. An open still waiting after two seconds is released by
// opening the FIFO's other end, so that the test fails instead of hanging.
status_t OpenWithoutWaiting(const std::string& path, uint32 mode, bool* waited) {
    // The launch policy forces a real thread; a deferred task would not run until asked for its
    // result. The references it captures stay valid because the result is fetched before
    // returning.
    auto opening =
        std::async(std::launch::async, [&] { return BFile(path.c_str(), mode).InitCheck(); });
    *waited = opening.wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
    if (*waited) {
        // Opens the opposite direction to the one that is waiting, without blocking in turn. It is
        // closed only after the waiting open has returned.
        const int otherEnd = open(
            path.c_str(), ((mode & O_ACCMODE) == B_READ_ONLY ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
        opening.wait();
        close(otherEnd);
    }
    return opening.get();
}

TEST_F(FileTest, AFifoOrADeviceIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(InHome("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        uint32 mode;
    } cases[] = {
        {InHome("fifo"), B_READ_ONLY},
        {InHome("fifo"), B_WRITE_ONLY | B_ERASE_FILE},
        {InHome("fifo"), B_READ_WRITE},
        {"/dev/null", B_READ_ONLY},
    };
    for (const auto& c : cases) {
        bool waited = false;
        // A FIFO without a reader cannot even be opened for writing.
        EXPECT_NE(OpenWithoutWaiting(c.path, c.mode, &waited), B_OK) << c.path << " " << c.mode;
        // The status alone is not enough: an open that hung and was then released could still end
        // in an error.
        EXPECT_FALSE(waited) << c.path << " " << c.mode;
    }
}

TEST_F(FileTest, PlatformSettingsPathsLandInTheUsersConfigDirectory) {
    // Made beforehand, so that the case does not depend on the open creating directories.
    std::filesystem::create_directories(InHome(".config"));
    BFile file("/boot/home/config/settings/Verbarium", B_WRITE_ONLY | B_CREATE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.Write("Left: 1\n", 8), 8);
    file.Unset();
    EXPECT_EQ(ReadText(InHome(".config/Verbarium")), "Left: 1\n");

    entry_ref ref(InHome(".config/Verbarium").c_str());
    BFile byRef(&ref, B_READ_ONLY);
    EXPECT_EQ(byRef.InitCheck(), B_OK);
}

} // namespace
