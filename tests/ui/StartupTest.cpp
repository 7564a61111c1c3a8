// The application object's start-up: the alert for each store that cannot be used, after which
// the program ends without a main window, and the correction of a stored source index.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "Alert.h"
#include "AppDefs.h"
#include "CaseName.h"
#include "DisplayServer.h"
#include "InterfaceDefs.h"
#include "PopUpMenu.h"
#include "ProgramTest.h"
#include "StdoutCapture.h"
#include "StringView.h"
#include "app/Constants.h"
#include "settings/Settings.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

// What the user saw of an alert titled "Problem", answered with Escape.
struct Answered {
    Image image;
    // True only if an alert came and was gone again within the time limit.
    bool answered = false;
};

// Answers the alert and waits until it has gone, so that the next alert of that title is
// never taken for this one.
Answered AnswerProblemAlert() {
    Answered seen;
    const uint32 alert = FindWindow("Problem", kWaitLimit);
    if (alert == 0)
        return seen;
    // The second round draws what the alert's activation changed.
    for (int round = 0; round < 2; round++)
        WaitForUpdate(alert);
    // The image is taken before the key, which closes the window.
    seen.image = LastImage(alert);
    TypeKey(alert, "\x1b");
    const bigtime_t deadline = system_time() + kWaitLimit;
    // An empty title is the sign that the window no longer exists.
    while (!WindowTitle(alert).IsEmpty() && system_time() < deadline)
        snooze(2000);
    seen.answered = WindowTitle(alert).IsEmpty();
    return seen;
}

// The image of the alert the program should show for this text.
Image ExpectedAlert(const char* text) {
    // Builds the same alert and answers it the same way, so that the two images can be compared
    // pixel by pixel. The button label, width, spacing and type have to match those of the
    // program. It uses the same title too, so the program's own alert must be gone before this is
    // called.
    auto* alert = new BAlert("Problem", text, "Damn!", nullptr, nullptr, B_WIDTH_AS_USUAL,
                             B_OFFSET_SPACING, B_STOP_ALERT);
    // Lets the Escape typed by AnswerProblemAlert press button 0.
    alert->SetShortcut(0, B_ESCAPE);
    int32 pressed = -1;
    // Go does not return until a button is pressed, so it runs in a thread while this one answers.
    // The result is read only after the join.
    std::thread user([&] { pressed = alert->Go(); });
    const Answered seen = AnswerProblemAlert();
    user.join();
    EXPECT_EQ(pressed, 0);
    return seen.image;
}

// Whether the lines were printed in this order, other lines between them allowed.
bool PrintedInOrder(const std::string& printed, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        at = printed.find(line, at);
        if (at == std::string::npos)
            return false;
        // Continues after the match, so a line listed twice must have been printed twice.
        at += line.size();
    }
    return true;
}

struct FailureCase {
    const char* name;
    // Whether a settings file is written first; library is likewise null when that file is not to
    // exist.
    bool settingsFile;
    const char* library;
    const char* alert;
    // The stores whose deletion the application prints at the end, in that order.
    std::vector<std::string> deleted;
    // A file of .config that is a FIFO, which nothing writes: opening it for reading would
    // wait for ever.
    const char* fifo = nullptr;
};

// Uses a bare TestHome because ProgramTest::Start requires a main window, which these cases must
// not have.
class StartupFailure : public testing::Test, public testing::WithParamInterface<FailureCase> {
protected:
    TestHome home;
};

// A failing settings file ends the start before the library is made, so only the settings are
// deleted; a failing library leaves both to delete. The FIFO cases write no ordinary file of the
// same name, since mkfifo fails on an existing path.
const FailureCase kFailures[] = {
    {"NoSettingsFile",
     false,
     "<LIBRARY></LIBRARY>",
     "There was a problem opening the preference file",
     {"~DApp:\t\tDeleted settings\n"}},
    {"NoLibraryFile",
     true,
     nullptr,
     "Error initiliasing XML Library file",
     {"~DApp:\t\tDeleted settings\n", "~DApp:\t\tDeleted prefs\n"}},
    {"LibraryWithoutSources",
     true,
     "<!-- no sources -->\n",
     "Empty XML Library file",
     {"~DApp:\t\tDeleted settings\n", "~DApp:\t\tDeleted prefs\n"}},
    {"SettingsFileIsAFifo",
     false,
     "<LIBRARY></LIBRARY>",
     "There was a problem opening the preference file",
     {"~DApp:\t\tDeleted settings\n"},
     "Verbarium"},
    {"LibraryFileIsAFifo",
     true,
     nullptr,
     "Error initiliasing XML Library file",
     {"~DApp:\t\tDeleted settings\n", "~DApp:\t\tDeleted prefs\n"},
     "Verbarium.xml"},
};

} // namespace

TEST_P(StartupFailure, ShowsTheProblemAndEndsWithoutAWindow) {
    const FailureCase& c = GetParam();
    const std::string folder = home.MakeFolder(".config");
    if (c.settingsFile) {
        // Written back as the store writes its numbers.
        ASSERT_TRUE(WriteFileText(folder + "/Verbarium", SettingsText({{"Left", "235"}})));
    }
    if (c.library != nullptr) {
        ASSERT_TRUE(WriteFileText(folder + "/Verbarium.xml", c.library));
    }
    if (c.fifo != nullptr) {
        ASSERT_EQ(mkfifo((folder + "/" + c.fifo).c_str(), 0600), 0);
    }
    BPrivate::UseHeadlessDisplay();

    // Starts as true, so the check fails unless the thread has found the window pointer null.
    bool madeWindow = true;
    Answered seen;
    std::string printed;
    {
        StdoutCapture capture;
        // The alert holds up the program until it is answered, so the program gets its own thread
        // and this one plays the user.
        std::thread program([&] {
            auto* application = new DApplication();
            madeWindow = application->mainWindow != nullptr;
            application->Run();
            delete application;
        });
        seen = AnswerProblemAlert();
        program.join();
        // Read after the join, so that the lines printed by the application's destructor are
        // included.
        printed = capture.Text();
    }

    // Without an answered alert there is no image worth comparing.
    ASSERT_TRUE(seen.answered) << "an alert titled \"Problem\" came";
    EXPECT_FALSE(madeWindow);
    EXPECT_EQ(FindWindow("Verbarium"), 0u);
    const Image expected = ExpectedAlert(c.alert);
    EXPECT_EQ(seen.image.width, expected.width);
    EXPECT_EQ(seen.image.height, expected.height);
    EXPECT_TRUE(seen.image.pixels == expected.pixels)
        << "the alert shows \"" << c.alert << "\" and the one button \"Damn!\"";
    std::vector<std::string> lines = {"SetQuit:\tMessage Posted\n", "QuitReq'd:\tEntered\n",
                                      "QuitReq'd:\tAbout to exit\n", "~DApp:\t\tEntering\n"};
    // The deletions belong between the destructor's first and last lines.
    lines.insert(lines.end(), c.deleted.begin(), c.deleted.end());
    lines.push_back("~DApp:\t\tExiting\n");
    EXPECT_TRUE(PrintedInOrder(printed, lines)) << printed;
    EXPECT_EQ(printed.find("~DApp:\t\tDeleted prefs\n") != std::string::npos, c.deleted.size() == 2)
        << "only a library that was made is deleted";
    if (c.settingsFile) {
        // The file was written with "235", so finding "235.00" proves that the store rewrote it.
        EXPECT_NE(ReadFileText(folder + "/Verbarium").find("Left: 235.00\n"), std::string::npos)
            << "the settings store wrote its file at the end";
    } else {
        struct stat status;
        const bool exists = stat((folder + "/Verbarium").c_str(), &status) == 0;
        // Only cases without an ordinary settings file get here, and the one with a FIFO has it
        // under this name. The path must therefore exist in that case and in no other.
        EXPECT_EQ(exists, c.fifo != nullptr) << "no settings file is made when there was none";
        EXPECT_TRUE(!exists || S_ISFIFO(status.st_mode)) << "nothing replaced the FIFO";
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StartupFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

struct DatabaseCase {
    // The index as text, as it stands in the settings file.
    const char* stored;
    int32 used;
};

class StoredSource : public ProgramTest, public testing::WithParamInterface<DatabaseCase> {};

TEST_P(StoredSource, OutsideTheLibraryIsResetToTheFirst) {
    StartWithSources({{"Database", GetParam().stored}});
    Locked([&] {
        // The stored setting, the window's source and the marked menu item must agree after the
        // correction.
        EXPECT_EQ(app->settings->GetDatabase(), GetParam().used);
        EXPECT_EQ(window->sourceNumber, GetParam().used);
        EXPECT_EQ(window->mainView->sourceMenu->FindMarkedIndex(), GetParam().used);
    });
}

// Three sources make 0 to 2 valid: 3 is just past the end and -1 just before the start, so both
// become 0, while 2 is kept.
INSTANTIATE_TEST_SUITE_P(Indices, StoredSource,
                         testing::Values(DatabaseCase{"3", 0}, DatabaseCase{"-1", 0},
                                         DatabaseCase{"2", 2}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             // A test name may hold only letters, digits and underscores, so a
                             // value such as "-1" cannot go in as it is.
                             return test_names::Join({"Stored", test_names::Part(c.stored)});
                         });

TEST_F(ProgramTest, ALibraryReloadSentToTheApplicationReachesTheWindow) {
    StartWithSources();
    const std::string printed = PrintedBy([&] {
        app->PostMessage(Reload_XML);
        // Waiting inside PrintedBy keeps the capture open until the window has reported the
        // reload; the 3 counts the sources that StartWithSources wrote.
        ASSERT_TRUE(WaitUntil([&] {
            return BString(window->statusView->Text()) == "Source library reloaded: 3 sources";
        }));
    });
    EXPECT_NE(printed.find("DApplication:\tGot Reload_XML, passing to DWindow\n"),
              std::string::npos);
}
