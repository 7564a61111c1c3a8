// Submenus: an item with a submenu opens it beside itself, from the pointer or the keys; a
// choice in it closes the whole chain, Left and Escape close the submenu only, and the
// pointer on another item or a press outside closes it.
#include <gtest/gtest.h>

#include <thread>

#include "MenuBar.h"
#include "MenuItem.h"
#include "MenuTestSupport.h"
#include "OS.h"
#include "PopUpMenu.h"

using namespace BPrivate::Headless;

namespace {

constexpr const char* kDown = "\x1f";
constexpr const char* kRight = "\x1d";
constexpr const char* kLeft = "\x1c";
constexpr const char* kEscape = "\x1b";

BMenu* RecentMenu() {
    auto* recent = new BMenu("Recent");
    recent->SetRadioMode(true);
    for (const char* label : {"first.txt", "second.txt"})
        recent->AddItem(new BMenuItem(label, new BMessage('rcnt')));
    return recent;
}

// A screen point inside the submenu that the item opens beside its menu's window, on the
// right or (side -1) on the left.
BPoint Beside(uint32 menuToken, BMenu* menu, int32 index, int side = 1) {
    const BRect frame = WindowFrame(menuToken);
    const BRect item = ItemFrame(menu, index);
    return BPoint(side > 0 ? frame.right + 10 : frame.left - 10,
                  frame.top + (item.top + item.bottom) / 2);
}

bool WaitForGrab(uint32 token) {
    const bigtime_t deadline = system_time() + 3000000;
    while (!IsGrabbingMouse(token)) {
        if (system_time() >= deadline)
            return false;
        snooze(2000);
    }
    return true;
}

class SubmenuTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new MessageWindow(BRect(100, 100, 499, 299));
        bar = new BMenuBar(BRect(0, 0, 399, 18), "MenuBar");
        file = new BMenu("File");
        file->AddItem(new BMenuItem("Open", new BMessage('open')));
        recent = RecentMenu();
        file->AddItem(recent);
        file->AddItem(new BMenuItem("Quit", new BMessage('quit')));
        bar->AddItem(file);
        window->AddChild(bar);
        token = ShowAndWait(window);
    }
    void TearDown() override { Close(window); }

    uint32 OpenFileMenu() {
        const BRect title = ItemFrame(bar, 0);
        Click(token, BPoint(title.left + 4, 8));
        return WaitForWindowAt(window->ConvertToScreen(BPoint(title.left + 4, title.bottom + 6)),
                               token);
    }

    MessageWindow* window;
    BMenuBar* bar;
    BMenu* file;
    BMenu* recent;
    uint32 token;
};

} // namespace

TEST_F(SubmenuTest, PointingAtTheItemOpensItsSubmenuBesideItAndAChoiceClosesBoth) {
    const uint32 fileMenu = OpenFileMenu();
    ASSERT_NE(fileMenu, 0u);
    MouseMove(fileMenu, ItemPoint(file, 1));
    const uint32 recentMenu = WaitForWindowAt(Beside(fileMenu, file, 1), fileMenu);
    ASSERT_NE(recentMenu, 0u) << "the submenu did not open";
    const BRect fileFrame = WindowFrame(fileMenu);
    const BRect recentFrame = WindowFrame(recentMenu);
    EXPECT_EQ(recentFrame.left, fileFrame.right);
    EXPECT_EQ(recentFrame.top + ItemFrame(recent, 0).top, fileFrame.top + ItemFrame(file, 1).top)
        << "the first item level with the one that opened it";

    Click(recentMenu, ItemPoint(recent, 1));
    BMessage message;
    ASSERT_TRUE(window->Take('rcnt', &message));
    EXPECT_EQ(message.GetInt32("index", -1), 1);
    EXPECT_TRUE(WaitUntilGone(recentMenu));
    EXPECT_TRUE(WaitUntilGone(fileMenu));
    Settle(window);
    window->Lock();
    EXPECT_FALSE(bar->IsTracking());
    EXPECT_TRUE(recent->ItemAt(1)->IsMarked()) << "the submenu's radio mode";
    window->Unlock();
}

TEST_F(SubmenuTest, AnotherItemClosesTheSubmenuAndAPressOutsideClosesTheChain) {
    const uint32 fileMenu = OpenFileMenu();
    ASSERT_NE(fileMenu, 0u);
    MouseMove(fileMenu, ItemPoint(file, 1));
    const uint32 recentMenu = WaitForWindowAt(Beside(fileMenu, file, 1), fileMenu);
    ASSERT_NE(recentMenu, 0u);

    // On its way to the submenu the pointer crosses the menu's border: the submenu stays.
    MouseMove(fileMenu, BPoint(WindowFrame(fileMenu).Width() - 1, ItemPoint(file, 2).y));
    EXPECT_TRUE(WaitForUpdate(recentMenu));
    EXPECT_TRUE(WaitForUpdate(fileMenu));
    EXPECT_TRUE(IsWindowVisible(recentMenu));
    // A click on the item itself chooses nothing; the submenu passes it on to its menu.
    Click(fileMenu, ItemPoint(file, 1));
    EXPECT_TRUE(WaitForUpdate(recentMenu));
    EXPECT_TRUE(WaitForUpdate(fileMenu));
    EXPECT_TRUE(IsWindowVisible(recentMenu));

    MouseMove(fileMenu, ItemPoint(file, 2));
    EXPECT_TRUE(WaitUntilGone(recentMenu));
    EXPECT_TRUE(WaitForGrab(fileMenu)) << "the grab came back to the menu";
    MouseMove(fileMenu, ItemPoint(file, 1));
    const uint32 reopened = WaitForWindowAt(Beside(fileMenu, file, 1), fileMenu);
    ASSERT_NE(reopened, 0u);

    Click(token, BPoint(300, 150));
    EXPECT_TRUE(WaitUntilGone(reopened));
    EXPECT_TRUE(WaitUntilGone(fileMenu));
    Settle(window);
    for (uint32 what : {'open', 'rcnt', 'quit'})
        EXPECT_EQ(window->CountReceived(what), 0);
}

TEST(PopUpSubmenu, KeysOpenAndCloseTheSubmenuAndGoGivesItsChoice) {
    UseHeadless();
    BPopUpMenu menu("menu", false, false);
    menu.AddItem(new BMenuItem("Open", nullptr));
    BMenu* recent = RecentMenu();
    menu.AddItem(recent);

    // Near the screen's right edge the submenu opens on the left.
    BMenuItem* chosen = nullptr;
    std::thread go([&] { chosen = menu.Go(BPoint(1020, 300)); });
    const uint32 menuToken = WaitForWindowAt(BPoint(1015, 305), 0);
    ASSERT_NE(menuToken, 0u);
    auto besideRecent = [&] { return Beside(menuToken, &menu, 1, -1); };
    // The pointer rests above the menu, out of the way.
    const BPoint aside(5, -30);
    MouseMove(menuToken, aside);

    TypeKey(menuToken, kDown);
    TypeKey(menuToken, kDown);
    for (const char* closing : {kLeft, kEscape}) {
        TypeKey(menuToken, kRight);
        const uint32 recentMenu = WaitForWindowAt(besideRecent(), menuToken);
        ASSERT_NE(recentMenu, 0u) << "Right did not open the submenu";
        TypeKey(recentMenu, closing);
        EXPECT_TRUE(WaitUntilGone(recentMenu));
        EXPECT_TRUE(WaitForGrab(menuToken));
        EXPECT_TRUE(IsWindowVisible(menuToken)) << "only the submenu closes";
    }

    // Typed ahead of the submenu's opening (the menu is busy meanwhile), Escape goes on to
    // the submenu.
    BWindow* menuWindow = menu.Window();
    ASSERT_TRUE(menuWindow->Lock());
    TypeKey(menuToken, kRight);
    TypeKey(menuToken, kEscape);
    menuWindow->Unlock();
    EXPECT_TRUE(WaitForUpdate(menuToken)) << "the menu closed";
    if (const uint32 typedAhead = WindowAt(besideRecent()); typedAhead != 0) {
        EXPECT_TRUE(WaitUntilGone(typedAhead));
    }
    EXPECT_TRUE(WaitForGrab(menuToken));
    EXPECT_TRUE(IsWindowVisible(menuToken));

    // Opened from the keys, the submenu starts at its first item; a move that leaves the
    // pointer where it was (a window opening under it) keeps it there.
    TypeKey(menuToken, kRight);
    const uint32 recentMenu = WaitForWindowAt(besideRecent(), menuToken);
    ASSERT_NE(recentMenu, 0u);
    MouseMove(menuToken, aside);
    TypeKey(recentMenu, kDown);
    TypeKey(recentMenu, "\n");
    go.join();

    EXPECT_EQ(chosen, recent->ItemAt(1));
    EXPECT_TRUE(recent->ItemAt(1)->IsMarked());
    EXPECT_TRUE(WaitUntilGone(recentMenu));
    EXPECT_TRUE(WaitUntilGone(menuToken));
}
