// The main window as a user drives it: a lookup at the test's dictd, paging through the
// definitions, following a link, and the close box, after which the settings file holds the
// window's state.
#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "ProgramSession.h"
#include "WindowDriver.h"

namespace {

constexpr int kExitTimeoutMs = 5000;
// The query row ends here; the result view, and the links in it, lie below.
constexpr int kResultsTop = 110;

// True when every line occurs in text, each after the one before it.
testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines) {
    size_t from = 0;
    for (const std::string& line : lines) {
        const size_t at = text.find(line + "\n", from);
        if (at == std::string::npos)
            return testing::AssertionFailure()
                   << "missing, or out of order: \"" << line << "\"\nin the output:\n"
                   << text;
        from = at + line.size();
    }
    return testing::AssertionSuccess();
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Prepare());
        ASSERT_TRUE(session.WriteDefaultSettings());
        ASSERT_TRUE(session.Launch(&program, "main"));
        const unsigned long window = session.WaitForWindow("Verbarium");
        ASSERT_NE(window, 0u);
        main = std::make_unique<WindowDriver>(session.Display(), window);
    }

    void LookUp(const std::string& word) {
        main->Focus();
        main->Type(word);
        main->Key("Return");
    }

    // Closes the window as its close box does; the program's exit status.
    int Close() {
        EXPECT_TRUE(gui::CloseWindow(session.Display(), main->Id()));
        return program.WaitForExit(kExitTimeoutMs);
    }

    ProgramSession session;
    ProgramProcess program;
    std::unique_ptr<WindowDriver> main;
};

TEST_F(MainWindowTest, LooksUpPagesAndFollowsALink) {
    EXPECT_EQ(main->WaitForSize("379x117"), "379x117") << "idle, with the default frame";
    session.SaveScreenshot("main-window-idle.png");

    LookUp("house");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");
    EXPECT_EQ(main->WaitForSize("379x333"), "379x333") << "grown to show the results";
    main->Key("alt+Right");
    EXPECT_EQ(main->WaitForTitle("Verbarium: 2 of 2"), "Verbarium: 2 of 2");
    main->Key("alt+Left");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");

    // The first definition has one link, {home}, in the link colour.
    const PixelBox link = main->WaitForBlue(kResultsTop);
    ASSERT_FALSE(link.Empty()) << "no link to be seen in the result view";
    session.SaveScreenshot("main-window-definition.png");
    main->ClickAt(link.CentreX(), link.CentreY());
    EXPECT_EQ(main->WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1");
    EXPECT_EQ(main->Size(), "379x333") << "a lookup from a link does not grow the window again";

    EXPECT_EQ(Close(), 0);
    EXPECT_TRUE(InOrder(session.Output("main"), {
                                                    "Main:\t\tCalling Run()",
                                                    "Is searching",
                                                    "MouseDown:\tClicked word is \"home\"",
                                                    "Is searching",
                                                    "QuitReq'd:\tEntered",
                                                    "~DApp:\t\tDeleted settings",
                                                    "Main:\t\tDeleted be_app.",
                                                }));
}

TEST_F(MainWindowTest, CloseBoxStoresTheIdleFrameWhereTheWindowStands) {
    LookUp("home");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1");
    main->MoveTo(300, 200);

    ASSERT_EQ(Close(), 0);
    // Results were shown: the frame stored is that of the idle window, 216 pixels shorter.
    EXPECT_EQ(ReadFileText(session.SettingsPath()), "Left: 300.00\n"
                                                    "Right: 679.00\n"
                                                    "Top: 200.00\n"
                                                    "Bottom: 317.00\n"
                                                    "SaveWindow: true\n"
                                                    "Database: 0\n"
                                                    "Colour: true\n"
                                                    "ClearInput: true\n"
                                                    "UseProxy: false\n"
                                                    "ProxyAddr: 0\n"
                                                    "ProxyPort: 0\n"
                                                    "CheckUpdate: false\n"
                                                    "PredictText: true\n"
                                                    "XMLVersion: 0001\n");
}

} // namespace
