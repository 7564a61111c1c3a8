// The main window under a window manager (openbox), as on a user's desktop: its frame follows
// what the display reports when the window manager keeps it maximised, and it keeps its
// minimum size.
#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "ProgramSession.h"
#include "WindowDriver.h"

namespace {

constexpr int kExitTimeoutMs = 5000;
// The status strip's colour, and a point of it clear of the status text: 4 rows above the
// window's bottom edge, 10 pixels left of its right edge.
constexpr uint32_t kStatusStrip = 0xdedbde;

class WindowManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Prepare());
        ASSERT_TRUE(session.StartWindowManager());
        ASSERT_TRUE(session.WriteDefaultSettings());
        ASSERT_TRUE(session.Launch(&program, "main"));
        const unsigned long window = session.WaitForWindow("Verbarium");
        ASSERT_NE(window, 0u);
        main = std::make_unique<WindowDriver>(session.Display(), window);
        ASSERT_EQ(main->WaitForSize("379x117"), "379x117");
    }

    // The status strip shows along the bottom of a window of this size.
    uint32_t StatusStripAt(const std::string& size) {
        const size_t x = size.find('x');
        return main->WaitForPixel(std::stoi(size.substr(0, x)) - 10,
                                  std::stoi(size.substr(x + 1)) - 4, kStatusStrip);
    }

    int Close() {
        EXPECT_TRUE(gui::CloseWindow(session.Display(), main->Id()));
        return program.WaitForExit(kExitTimeoutMs);
    }

    ProgramSession session;
    ProgramProcess program;
    std::unique_ptr<WindowDriver> main;
};

TEST_F(WindowManagerTest, AMaximisedWindowKeepsItsSizeThroughLookupAndClear) {
    ASSERT_TRUE(main->SetMaximised(true));
    std::string maximised = main->Size();
    for (int waited = 0; maximised == "379x117" && waited < 5000; waited += 20) {
        usleep(20000);
        maximised = main->Size();
    }
    ASSERT_NE(maximised, "379x117") << "openbox maximised the window";

    main->Focus();
    main->Type("house");
    main->Key("Return");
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
    main->Focus();
    main->Type("house");
    main->Key("Return");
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

} // namespace
