// The program on a screen of twice the usual density (Xft.dpi 192, as a HiDPI desktop sets
// it): the window is twice its size, a click lands where it is seen, and the frame it stores
// stays in the units it was read in, so that the settings file moves between screens.
#include <gtest/gtest.h>

#include "GuiSupport.h"
#include "ProgramSession.h"
#include "TestHome.h"
#include "WindowDriver.h"

namespace {

constexpr int kExitTimeoutMs = 5000;
// The query row ends here (in units); the result view lies below.
constexpr int kResultsTop = 110;

// Placed so that the grown window fits the test's 1024 × 768 screen at 2x.
constexpr const char* kFrame = "Left: 20.00\nRight: 399.00\nTop: 40.00\nBottom: 157.00\n";
// The shipped settings after their four frame lines.
std::string DefaultOptions() {
    std::string text = ReadFileText(VERBARIUM_SOURCE_DIR "/data/Verbarium");
    size_t at = 0;
    for (int line = 0; line < 4 && at != std::string::npos; line++)
        at = text.find('\n', at) + 1;
    return text.substr(at);
}

TEST(ScaleTest, AtTwiceTheDpiTheWindowIsTwiceAsLargeAndStoresItsFrameInUnits) {
    ProgramSession session;
    ASSERT_TRUE(session.Prepare());
    ASSERT_TRUE(gui::RequireTool("xrdb", "x11-xserver-utils"));
    const std::string resources = session.SettingsPath() + ".Xresources";
    ASSERT_TRUE(WriteFileText(resources, "Xft.dpi: 192\n"));
    ASSERT_EQ(gui::Run({"xrdb", "-nocpp", "-merge", resources}, session.Display()).status, 0);
    const std::string settings = kFrame + DefaultOptions();
    ASSERT_TRUE(WriteFileText(session.SettingsPath(), settings));
    // As on a desktop, under a window manager (which reads Xft.dpi too).
    ASSERT_TRUE(session.StartWindowManager());

    ChildProcess program;
    ASSERT_TRUE(session.Launch(&program, "scaled"));
    const unsigned long window = session.WaitForWindow("Verbarium");
    ASSERT_NE(window, 0u);
    WindowDriver main(session.Display(), window);
    EXPECT_EQ(main.WaitForSize("758x234"), "758x234") << "idle: 379 × 117 units at 2x";
    session.SaveScreenshot("scaled-2x-idle.png");

    main.Focus();
    main.Type("house");
    main.Key("Return");
    ASSERT_EQ(main.WaitForTitle("Verbarium: 1 of 2"), "Verbarium: 1 of 2");
    EXPECT_EQ(main.WaitForSize("758x666"), "758x666") << "grown by 216 units";
    const PixelBox link = main.WaitForBlue(2 * kResultsTop);
    ASSERT_FALSE(link.Empty()) << "no link to be seen in the result view";
    session.SaveScreenshot("scaled-2x-definition.png");
    main.ClickAt(link.CentreX(), link.CentreY());
    EXPECT_EQ(main.WaitForTitle("Verbarium: 1 of 1"), "Verbarium: 1 of 1")
        << "a click at the link's pixels reaches the link";

    ASSERT_TRUE(gui::CloseWindow(session.Display(), main.Id()));
    ASSERT_EQ(program.WaitForExit(kExitTimeoutMs), 0);
    EXPECT_EQ(ReadFileText(session.SettingsPath()), settings);
}

} // namespace
