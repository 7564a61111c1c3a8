// Whole upgrade passes against nginx, with update information signed by a key pair that the
// test makes with update-sign, an answer of the test's own to the question, and a stand-in
// for xdg-open that records what it was asked to open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "Application.h"
#include "DisplayServer.h"
#include "NginxServer.h"
#include "OS.h"
#include "SignTool.h"
#include "TestHome.h"
#include "update/DoUpgrade.h"
#include "update/UpdateFolder.h"
#include "update/UpgradeQuestion.h"

namespace {

class RecordingQuestion : public UpgradeQuestion {
public:
    // Answers at once with the preset button index. The text and labels are copied so that a test
    // can compare them after the pass has returned; they hold the latest question, while asked
    // counts on over all passes of a test.
    int32 Ask(const char* text, const char* const* buttons, int32 count) override {
        asked++;
        this->text = text;
        labels.assign(buttons, buttons + count);
        return answer;
    }

    // The index of the button to press, where 0 is Cancel. Left at -1, which is no button, the
    // pass ends without a message, as the test of the information cap relies on.
    int32 answer = -1;
    int asked = 0;
    std::string text;
    std::vector<std::string> labels;
};

// A line end at the end of the text adds no empty line: "a\nb\n" gives two entries.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// What the stand-in for xdg-open writes, once it has run; it runs apart from the pass.
std::string WaitForText(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadFileText(path);
}

std::string ProgramDirectory() {
    char executable[4096] = {};
    // readlink adds no terminating null. The zeroed buffer and the size reduced by one make sure
    // that one follows the path.
    EXPECT_GT(readlink("/proc/self/exe", executable, sizeof(executable) - 1), 0);
    std::string path(executable);
    return path.substr(0, path.rfind('/'));
}

// Each test builds information with Offer, signs it with Signed, and lets Pass publish and fetch
// it. What happened is then read from files: scriptArgs exists if the install script ran, opened
// if something was handed to xdg-open, and infoPath, filePath and scriptPath show which temporary
// files are left.
class PerformUpgradeTest : public testing::Test {
protected:
    void SetUp() override {
        BPrivate::UseHeadlessDisplay();
        app = std::make_unique<BApplication>("application/x-vnd.test-upgrade");
        // Set before nginx starts, because the directive below names this folder. The filter
        // replaces a word with itself, so the bytes served at /huge-chunked are those of /huge.
        www = home.Path() + "/www";
        // The same file again, chunked: the filter drops its length.
        ASSERT_EQ(nginx.Start(home.Path(), "    location = /huge-chunked { alias " + www +
                                               "/huge; sub_filter 'never' 'never'; "
                                               "sub_filter_once off; sub_filter_types *; }\n"),
                  "");
        // Start has made www by now, so the subfolder can be created in it.
        mkdir((www + "/files").c_str(), 0755);
        ASSERT_TRUE(WriteFileText(www + "/files/upgrade.zip", kArchive));
        ASSERT_TRUE(WriteFileText(scriptSource, Script()));
        keys = MakeKeyPair(home.Path(), "publisher");
        ASSERT_FALSE(keys.publicHex.empty());
        InstallOpener();

        UseFolder(std::make_unique<UpdateFolder>(home.MakeFolder("tmp").c_str()));
        // options keeps pointers to the key text, the question and the folder. They belong to the
        // fixture and outlive the passes, but assigning keys anew would need this line again.
        options.publicKey = keys.publicHex.c_str();
        options.question = &question;
        options.download.receiveTimeout = 2000000;
    }

    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    // The pass's temporary files go to folder.
    void UseFolder(std::unique_ptr<UpdateFolder> folder) {
        // Assigning destroys the folder used before, and options.folder points at the old one
        // until the last line here sets it again.
        updateFolder = std::move(folder);
        tempFolder = updateFolder->Path().String();
        ASSERT_FALSE(tempFolder.empty());
        // The temporary names end in the id of the thread that runs the pass. These paths
        // therefore fit only passes run on the thread that called UseFolder.
        const std::string id = std::to_string(find_thread(nullptr));
        infoPath = tempFolder + "/upgradeinfo" + id;
        filePath = tempFolder + "/upgradefile" + id;
        scriptPath = tempFolder + "/upgradescript" + id;
        options.folder = updateFolder.get();
    }

    // An xdg-open that records its arguments and returns, as desktop openers do, before the
    // handler it starts has read the file it was given.
    void InstallOpener() {
        // The script does two things: it lists its arguments in the file opened at once, then
        // copies its first argument in the background 0.3 seconds later. If the file has been
        // removed by then, or the argument is a web address, cp fails silently and no opened-copy
        // appears.
        const std::string bin = home.MakeFolder("bin");
        const std::string copy = home.Path() + "/opened-copy";
        ASSERT_TRUE(WriteFileText(bin + "/xdg-open", "#!/bin/sh\n"
                                                     "printf '%s\\n' \"$@\" > '" +
                                                         opened + ".new'\nmv '" + opened +
                                                         ".new' '" + opened +
                                                         "'\n"
                                                         "(sleep 0.3; cp \"$1\" '" +
                                                         copy + ".new' && mv '" + copy + ".new' '" +
                                                         copy + "') 2>/dev/null &\n"));
        chmod((bin + "/xdg-open").c_str(), 0755);
        oldPath = std::getenv("PATH");
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    }

    // The install script carried in the offers. It copies its second argument, the downloaded
    // file, to script-copy and writes its three arguments one to a line.
    std::string Script() const {
        return "#!/bin/sh\n"
               "cp \"$2\" '" +
               home.Path() +
               "/script-copy'\n"
               "printf '%s\\n' \"$1\" \"$2\" \"$3\" > '" +
               scriptArgs + "'\n";
    }

    // Unsigned update information offering version, with the script when there is one (else
    // the file's address ends the text, without a line end).
    std::string Offer(const std::string& version, const std::string& script,
                      const std::string& extra = "") const {
        // extra goes in front of [file], so it must be a complete section that ends with a blank
        // line. The [message] text is what the question is expected to show when the signature
        // verifies.
        std::string info = "Verbarium update information\r\n\r\n"
                           "[version]\n" +
                           version +
                           "\n\n"
                           "[message]\nVersion " +
                           version + " is ready.\n\n" + extra + "[file]\n" +
                           nginx.Url("/files/upgrade.zip");
        if (!script.empty())
            info += "\n\n[execute]\n" + script;
        return info;
    }

    // info signed by signer for kind, published at the address of path.
    std::string Signed(const std::string& info, const char* kind = "program",
                       const std::string& path = "/update", const TestKeyPair* signer = nullptr) {
        // The signature covers the kind, the address, the information and the archive's content at
        // the time of signing. A test that wants a mismatch must change one of them after this
        // call.
        const std::string text = SignInfo(signer != nullptr ? *signer : keys, kind, nginx.Url(path),
                                          info, www + "/files/upgrade.zip");
        EXPECT_FALSE(text.empty()) << "update-sign failed";
        return text;
    }

    // With a script the pass runs it; with an empty one Offer leaves out [execute] and the
    // downloaded file itself is opened.
    std::string SignedScriptOffer() { return Signed(Offer("0096", Script())); }
    std::string SignedInstallerOffer() { return Signed(Offer("0096", "")); }

    // A pass of kind over info served at path.
    const char* Pass(const std::string& info, UpdateKind kind = UpdateKind::kProgram,
                     const std::string& path = "/update") {
        // The information verifies only when path is the one given to Signed. The running version
        // is 0095, so an offer of 0096 is newer and one of 0095 ends the pass with no update.
        EXPECT_TRUE(WriteFileText(www + path, info));
        return PerformUpgrade("0095", nginx.Url(path).c_str(), kind, options);
    }

    static constexpr const char* kArchive = "the upgrade archive";

    // Must stay the first member: the initializers below call home.Path(), and members are
    // destroyed in reverse order, so the folder outlives nginx and the update folder.
    TestHome home;
    NginxServer nginx;
    std::unique_ptr<BApplication> app;
    std::string www;
    const std::string scriptSource = home.Path() + "/install.sh";
    const std::string scriptArgs = home.Path() + "/script-args";
    const std::string opened = home.Path() + "/opened";
    std::string oldPath;
    TestKeyPair keys;
    std::unique_ptr<UpdateFolder> updateFolder;
    std::string tempFolder;
    std::string infoPath;
    std::string filePath;
    std::string scriptPath;
    RecordingQuestion question;
    UpgradeOptions options;
};

TEST_F(PerformUpgradeTest, ASignedScriptRunsWithItsThreeArguments) {
    question.answer = 1;
    const char* message = Pass(SignedScriptOffer());
    EXPECT_EQ(message, nullptr) << message;
    EXPECT_EQ(question.text, "Version 0096 is ready.");
    EXPECT_EQ(question.labels, (std::vector<std::string>{"Cancel", "Upgrade!"}));
    // The arguments are the directory of the running program, the downloaded file and the offered
    // version, in this order.
    EXPECT_EQ(Lines(ReadFileText(scriptArgs)),
              (std::vector<std::string>{ProgramDirectory(), filePath, "0096"}));
    // The script's own copy shows that the whole file was in place while the script ran.
    EXPECT_EQ(ReadFileText(home.Path() + "/script-copy"), kArchive);
    EXPECT_FALSE(Exists(infoPath));
    EXPECT_FALSE(Exists(scriptPath));
    EXPECT_EQ(ReadFileText(filePath), kArchive) << "the upgrade file stays after a script";
}

TEST_F(PerformUpgradeTest, AnOpenedInstallerStaysUntilTheNextPassOrTheEnd) {
    question.answer = 1;
    EXPECT_EQ(Pass(SignedInstallerOffer()), nullptr);
    // The file is not executable, so the desktop's opener gets it, and the pass waited.
    EXPECT_EQ(ReadFileText(opened), filePath + "\n");
    EXPECT_EQ(WaitForText(home.Path() + "/opened-copy"), kArchive)
        << "the file was gone before the opener's handler read it";
    EXPECT_TRUE(Exists(filePath));
    // This pass ends before any download, since 0095 is not newer, and yet it clears away the file
    // that the earlier pass left.
    EXPECT_STREQ(Pass(Offer("0095", "")), kNoUpdateMessage);
    EXPECT_FALSE(Exists(filePath)) << "the next pass removes it";

    EXPECT_EQ(Pass(SignedInstallerOffer()), nullptr);
    // Destroying the UpdateFolder removes its directory. options.folder still points to the
    // destroyed object, so no pass may follow here.
    updateFolder.reset();
    EXPECT_FALSE(Exists(tempFolder)) << "the folder goes with the program";
}

// A copy of text with the first from replaced by to.
std::string Changed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // Without a match the text would keep its valid signature and the case would test nothing, so
    // a missing from fails the test.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A failed signature does not stop the pass before the question: it asks with
// kUnsignedOfferMessage instead of the offer's text and, on "Upgrade!", still downloads the file.
// It then refuses to run or open it, and the message depends on whether the information has an
// [execute] section.
TEST_F(PerformUpgradeTest, NothingRunsOrIsShownUnlessItsSignatureVerifies) {
    // Agreeing in all cases makes sure that it is the check, not a cancelled question, that keeps
    // the script or installer from starting.
    question.answer = 1;
    const std::string archive = www + "/files/upgrade.zip";
    const std::string script = SignedScriptOffer();
    const std::string installer = SignedInstallerOffer();
    const TestKeyPair stranger = MakeKeyPair(home.Path(), "stranger");
    const std::string ready = "Version 0096 is ready.";
    const auto kProgram = UpdateKind::kProgram;
    const auto kLibrary = UpdateKind::kLibrary;
    // Two cases keep the signed information intact and change the served file. Their question
    // shows the offer's own text, because the mismatch can be found only once the file has been
    // downloaded.
    const struct {
        const char* name;
        std::string info;
        std::string servedFile;
        UpdateKind kind;
        const char* path;
        // The question's text: the offer's own only when it verifies.
        std::string asked;
        const char* message;
    } cases[] = {
        {"no signature", Offer("0096", Script()), kArchive, kProgram, "/update",
         kUnsignedOfferMessage, kScriptFailedMessage},
        {"another key", Signed(Offer("0096", Script()), "program", "/update", &stranger), kArchive,
         kProgram, "/update", kUnsignedOfferMessage, kScriptFailedMessage},
        {"a changed file byte", script, "the upgrade archivE", kProgram, "/update", ready,
         kScriptFailedMessage},
        {"a changed script byte", Changed(script, "script-args'\n", "script-args' \n"), kArchive,
         kProgram, "/update", kUnsignedOfferMessage, kScriptFailedMessage},
        {"a changed version", Changed(script, "[version]\n0096", "[version]\n0097"), kArchive,
         kProgram, "/update", kUnsignedOfferMessage, kScriptFailedMessage},
        {"a changed message", Changed(script, "is ready.", "is urgent."), kArchive, kProgram,
         "/update", kUnsignedOfferMessage, kScriptFailedMessage},
        {"the program's offer as the library's",
         Signed(Offer("0096", Script()), "program", "/update.xml"), kArchive, kLibrary,
         "/update.xml", kUnsignedOfferMessage, kScriptFailedMessage},
        {"an offer for another address", Signed(Offer("0096", Script()), "program", "/old"),
         kArchive, kProgram, "/update", kUnsignedOfferMessage, kScriptFailedMessage},
        {"an installer by another key", Signed(Offer("0096", ""), "program", "/update", &stranger),
         kArchive, kProgram, "/update", kUnsignedOfferMessage, kLaunchFailedMessage},
        {"a changed installer", installer, "the upgrade archivE", kProgram, "/update", ready,
         kLaunchFailedMessage},
    };
    for (const auto& c : cases) {
        // All offers in the table were signed before this loop starts, so replacing the archive
        // now does not change what the signatures cover.
        ASSERT_TRUE(WriteFileText(archive, c.servedFile));
        EXPECT_STREQ(Pass(c.info, c.kind, c.path), c.message) << c.name;
        EXPECT_EQ(question.text, c.asked) << c.name;
        EXPECT_EQ(question.labels.size(), 2u) << c.name;
        EXPECT_FALSE(Exists(scriptArgs)) << c.name << ": the script ran";
        EXPECT_FALSE(Exists(opened)) << c.name << ": the installer was opened";
        EXPECT_FALSE(Exists(scriptPath)) << c.name;
        EXPECT_EQ(ReadFileText(filePath), c.servedFile) << c.name << ": the file stays in /tmp";
    }
    // A pass in another thread, under another name: the refused files do not pile up.
    std::thread([&] { EXPECT_STREQ(Pass(Offer("0096", Script())), kScriptFailedMessage); }).join();
    // The other thread's id gave its file a different name, so a leftover from the loop would be
    // counted as a second one. rfind with position 0 tests for the prefix, and each match adds 1.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tempFolder))
        files += entry.path().filename().string().rfind("upgradefile", 0) == 0;
    EXPECT_EQ(files, 1);
}

TEST_F(PerformUpgradeTest, NamesPlantedInTmpBlockNothing) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    // Copied before unsetenv, which may invalidate the text that getenv returned. Afterwards only
    // whether runtime was null is still used.
    const std::string oldRuntime = runtime != nullptr ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    // Without XDG_RUNTIME_DIR the default UpdateFolder makes its directory in /tmp, as the check
    // of the script's second argument shows.
    UseFolder(std::make_unique<UpdateFolder>());
    // What another user could make at the names that carry the thread id.
    const std::string id = std::to_string(find_thread(nullptr));
    std::vector<std::string> planted;
    for (const char* name : {"upgradeinfo", "upgradefile", "upgradescript"}) {
        planted.push_back(std::string("/tmp/") + name + id);
        // A directory cannot be replaced the way a stale file can, so a pass that used these names
        // directly in /tmp would fail.
        mkdir(planted.back().c_str(), 0755);
    }
    question.answer = 1;
    EXPECT_EQ(Pass(SignedScriptOffer()), nullptr);
    EXPECT_EQ(Lines(ReadFileText(scriptArgs)).at(1).rfind("/tmp/Verbarium-", 0), 0u);
    for (const std::string& path : planted)
        rmdir(path.c_str());
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
}

// The passes get further one by one: no information at the address, information without sections,
// a version that is not newer, and a newer version without a file.
TEST_F(PerformUpgradeTest, APassEndsWithItsMessage) {
    question.answer = 1;
    EXPECT_STREQ(
        PerformUpgrade("0095", nginx.Url("/missing").c_str(), UpdateKind::kProgram, options),
        kNoInfoMessage);
    EXPECT_STREQ(Pass("Only a preamble\r\n\r\n"), kEmptyInfoMessage);
    EXPECT_FALSE(Exists(infoPath)) << "the information is removed once read";
    EXPECT_STREQ(Pass(Offer("0095", "")), kNoUpdateMessage);
    // Checked before the last pass, as the three passes so far must all have ended ahead of the
    // question.
    EXPECT_EQ(question.asked, 0);
    EXPECT_STREQ(Pass("Preamble\n\n[version]\n0096\n\n[message]\nNo file.\n"), kNoFileMessage);
    EXPECT_FALSE(Exists(filePath));
}

TEST_F(PerformUpgradeTest, UpdateInformationBeyondTheCapIsNotTaken) {
    // A gigabyte (sparse on disk), served with its length and chunked.
    ASSERT_TRUE(WriteFileText(www + "/huge", ""));
    ASSERT_EQ(truncate((www + "/huge").c_str(), 1 << 30), 0);
    for (const char* path : {"/huge", "/huge-chunked"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_STREQ(PerformUpgrade("0095", nginx.Url(path).c_str(), UpdateKind::kProgram, options),
                     kNoInfoMessage)
            << path;
        // The time limit shows that the transfer is cut off at the cap instead of running through
        // the gigabyte. In the chunked case no length is announced, so the cap has to hold against
        // the bytes received.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
        EXPECT_FALSE(Exists(infoPath)) << path << ": the partial information stays";
    }
    EXPECT_EQ(question.asked, 0);

    // Information of exactly the cap is read.
    std::string offer = Offer("0096", "");
    // The filler goes to the very front, into the preamble, so the sections stay readable. Its
    // length is the cap minus the offer's size, which makes the whole text exactly
    // kMaxUpdateInfoSize bytes.
    offer.insert(0, std::string(kMaxUpdateInfoSize - offer.size(), 'p'));
    EXPECT_STREQ(Pass(offer), nullptr);
    EXPECT_EQ(question.asked, 1);
}

// The question comes before the download: after Cancel there is no file, and the access log shows
// that the archive was not even requested.
TEST_F(PerformUpgradeTest, CancelDownloadsNothing) {
    question.answer = 0;
    const char* message = Pass(SignedScriptOffer());
    EXPECT_EQ(message, nullptr) << message;
    EXPECT_EQ(question.asked, 1);
    EXPECT_FALSE(Exists(filePath));
    EXPECT_EQ(nginx.AccessLog().find("upgrade.zip"), std::string::npos);
}

// A signed web page puts "More info…" at index 1 and moves "Upgrade!" from 1 to 2, so the same
// answer means something else than in the tests without a page.
TEST_F(PerformUpgradeTest, WithAPageMoreInfoOpensItAndUpgradeIsTheThirdButton) {
    const std::string page = "[webpage]\nhttp://example.org/news\n\n";
    const std::string offer = Signed(Offer("0096", Script(), page));
    question.answer = 1;
    EXPECT_EQ(Pass(offer), nullptr);
    EXPECT_EQ(question.labels, (std::vector<std::string>{"Cancel", "More info…", "Upgrade!"}));
    // "More info…" ends the pass without a download. The wait is needed because the opener runs
    // apart from the pass here.
    EXPECT_EQ(WaitForText(opened), "http://example.org/news\n");
    EXPECT_FALSE(Exists(filePath));

    question.answer = 2;
    EXPECT_EQ(Pass(offer), nullptr);
    EXPECT_TRUE(Exists(scriptArgs));
}

TEST_F(PerformUpgradeTest, OnlyASignedWebAddressGetsMoreInfo) {
    // The first page is well formed but was inserted after signing. The other three are covered by
    // the signature and fail by their form: "--help" would reach xdg-open as an option, the file
    // address is not a web address, and the last one has a blank in its host.
    const struct {
        const char* name;
        std::string info;
    } cases[] = {
        {"an unsigned page",
         Changed(SignedScriptOffer(), "[file]", "[webpage]\nhttp://example.org/news\n\n[file]")},
        {"an option", Signed(Offer("0096", Script(), "[webpage]\n--help\n\n"))},
        {"a local file", Signed(Offer("0096", Script(), "[webpage]\nfile:///etc/passwd\n\n"))},
        {"a page with a blank", Signed(Offer("0096", Script(), "[webpage]\nhttp://a b/\n\n"))},
    };
    question.answer = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(Pass(c.info), nullptr) << c.name;
        EXPECT_EQ(question.labels, (std::vector<std::string>{"Cancel", "Upgrade!"})) << c.name;
    }
    EXPECT_FALSE(Exists(opened));
}

} // namespace
