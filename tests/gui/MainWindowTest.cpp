// The main window as a user drives it: a lookup at the test's dictd, paging through the
// definitions, following a link, and the close box, after which the settings file holds the
// window's state; the libraries the idle window has not opened; and under a window manager,
// maximised and made small.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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
        if (withWindowManager) {
            ASSERT_TRUE(session.StartWindowManager());
        }
        ASSERT_TRUE(session.WriteDefaultSettings());
        ASSERT_TRUE(session.Launch(&program, "main"));
        const unsigned long window = session.WaitForWindow("Verbarium");
        ASSERT_NE(window, 0u);
        main = std::make_unique<WindowDriver>(session.Display(), window);
    }

    // Closes the window as its close box does; the program's exit status.
    int Close() {
        EXPECT_TRUE(gui::CloseWindow(session.Display(), main->Id()));
        return program.WaitForExit(kExitTimeoutMs);
    }

    // Under openbox, as on a user's desktop, rather than on a bare X server.
    bool withWindowManager = false;
    ProgramSession session;
    ChildProcess program;
    std::unique_ptr<WindowDriver> main;
};

TEST_F(MainWindowTest, LooksUpPagesAndFollowsALink) {
    EXPECT_EQ(main->WaitForSize("379x117"), "379x117") << "idle, with the default frame";
    session.SaveScreenshot("main-window-idle.png");

    main->LookUp("house");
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

// libcurl and libsodium cost the idle window memory and its start time for nothing.
TEST_F(MainWindowTest, TheIdleWindowHasNotOpenedWhatOnlyWebLookupsAndUpdatesNeed) {
    std::ifstream file("/proc/" + std::to_string(program.Pid()) + "/maps");
    const std::string maps((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    ASSERT_NE(maps.find("libpango"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libcurl"), std::string::npos);
    EXPECT_EQ(maps.find("libsodium"), std::string::npos);
    EXPECT_EQ(Close(), 0);
}

TEST_F(MainWindowTest, CloseBoxStoresTheIdleFrameWhereTheWindowStands) {
    main->LookUp("home");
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

// The status strip's colour, and a point of it clear of the status text: 4 rows above the
// window's bottom edge, 10 pixels left of its right edge.
constexpr uint32_t kStatusStrip = 0xdedbde;

// The window under a window manager: its frame follows what the display reports while the
// window manager keeps it maximised, and it keeps its minimum size.
class WindowManagerTest : public MainWindowTest {
protected:
    WindowManagerTest() { withWindowManager = true; }

    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(main->WaitForSize("379x117"), "379x117");
    }

    // The status strip shows along the bottom of a window of this size.
    uint32_t StatusStripAt(const std::string& size) {
        const size_t x = size.find('x');
        return main->WaitForPixel(std::stoi(size.substr(0, x)) - 10,
                                  std::stoi(size.substr(x + 1)) - 4, kStatusStrip);
    }
};

TEST_F(WindowManagerTest, AMaximisedWindowKeepsItsSizeThroughLookupAndClear) {
    ASSERT_TRUE(main->SetMaximised(true));
    std::string maximised = main->Size();
    for (int waited = 0; maximised == "379x117" && waited < 5000; waited += 20) {
        usleep(20000);
        maximised = main->Size();
    }
    ASSERT_NE(maximised, "379x117") << "openbox maximised the window";

    main->LookUp("house");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");
    EXPECT_EQ(main->Size(), maximised);
    EXPECT_EQ(StatusStripAt(maximised), kStatusStrip) << "the status strip along the bottom";
    session.SaveScreenshot("maximised-results.png");

    main->Key("Return");
    ASSERT_EQ(main->WaitForTitle("Verbarium"), "Verbarium");
    EXPECT_EQ(main->Size(), maximised);
    EXPECT_EQ(StatusStripAt(maximised), kStatusStrip) << "the status strip along the bottom";
    session.SaveScreenshot("maximised-cleared.png");

    // Restored, the window has the idle height again, not the grown one it had when the
    // window manager maximised it.
    ASSERT_TRUE(main->SetMaximised(false));
    EXPECT_EQ(main->WaitForSize("379x117"), "379x117");
    EXPECT_EQ(StatusStripAt("379x117"), kStatusStrip);
    EXPECT_EQ(Close(), 0);
}

TEST_F(WindowManagerTest, TheWindowIsNeverSmallerThanItsIdleLayout) {
    main->LookUp("house");
    ASSERT_EQ(main->WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");
    ASSERT_EQ(main->WaitForSize("379x333"), "379x333");
    gui::Run({"xdotool", "windowsize", std::to_string(main->Id()), "379", "150"},
             session.Display());
    ASSERT_EQ(main->WaitForSize("379x150"), "379x150");
    main->Key("Return");
    ASSERT_EQ(main->WaitForTitle("Verbarium"), "Verbarium");
    EXPECT_EQ(main->WaitForSize("379x117"), "379x117");
    gui::Run({"xdotool", "windowsize", std::to_string(main->Id()), "200", "40"}, session.Display());
    usleep(300000);
    EXPECT_EQ(main->Size(), "379x117") << "the window manager keeps the minimum size";

    ASSERT_EQ(Close(), 0);
    EXPECT_NE(ReadFileText(session.SettingsPath()).find("Right: 614.00\nTop: 327.00\n"),
              std::string::npos)
        << ReadFileText(session.SettingsPath());
}

// From the keyboard alone: F10 and the arrows open the proxy window, which the window manager
// is told is a dialog of the main window.
TEST_F(WindowManagerTest, F10AndTheArrowsOpenTheProxyWindowAsADialog) {
    // A menu takes the keys once its window shows, a moment after the key that opens it.
    constexpr useconds_t kMenuOpens = 300000;
    main->Focus();
    main->Key("F10");
    usleep(kMenuOpens);
    main->Key("Right");
    usleep(kMenuOpens);
    for (int item = 0; item < 4; item++)
        main->Key("Down");
    main->Key("Return");
    const unsigned long proxy = session.WaitForWindow("Proxy Settings");
    ASSERT_NE(proxy, 0u);
    const std::string properties =
        gui::Run({"xprop", "-id", std::to_string(proxy), "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE"},
                 session.Display())
            .output;
    char owner[32];
    std::snprintf(owner, sizeof owner, "window id # 0x%lx", main->Id());
    EXPECT_NE(properties.find(owner), std::string::npos) << properties;
    EXPECT_NE(properties.find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << properties;
    session.SaveScreenshot("proxy-window-dialog.png");
    EXPECT_EQ(Close(), 0);
}

} // namespace
