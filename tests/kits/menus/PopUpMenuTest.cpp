// BPopUpMenu::Go: synchronous, from a window's thread (a view's MouseDown, as the program's
// result view does it) and from a thread of its own.
#include <gtest/gtest.h>

#include <thread>

#include "CaseName.h"
#include "InterfaceDefs.h"
#include "MenuItem.h"
#include "MenuTestSupport.h"
#include "PopUpMenu.h"
#include "View.h"

using namespace BPrivate::Headless;

namespace {

constexpr uint32 kPicked = 'pick';

// Opens its pop-up where the secondary button went down and posts what Go returned.
class PopUpView : public BView {
public:
    PopUpView(BRect frame, BPopUpMenu* menu)
        : BView(frame, "popup", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fMenu(menu) {}
    // The pop-up is not added as a child, so the view has to delete it itself. The test's own
    // pointer to the menu is good only until the window closes.
    ~PopUpView() override { delete fMenu; }

    // Go holds up the window's thread here until the menu closes. The message posted afterwards is
    // therefore the test's sign that Go has returned, and it is handled only once this method has
    // ended.
    void MouseDown(BPoint where) override {
        BMenuItem* item = fMenu->Go(ConvertToScreen(where), false, false, false);
        BMessage picked(kPicked);
        picked.AddString("label", item != nullptr ? item->Label() : "");
        picked.AddInt32("index", fMenu->IndexOf(item));
        Window()->PostMessage(&picked);
    }

private:
    BPopUpMenu* fMenu;
};

// The items carry no message, so a choice shows only in what Go returns and in the mark. The
// caller owns the menu.
BPopUpMenu* SourcePopUp(bool radio) {
    auto* menu = new BPopUpMenu("Click Pop Up", radio, false);
    for (const char* label : {"WordNet", "Jargon", "Foldoc"})
        menu->AddItem(new BMenuItem(label, nullptr));
    return menu;
}

enum class Action { kClickItem, kKeys, kClickOtherWindow, kEscape };
// Indexed by the value of Action, so both lists must keep the same order.
const char* const kActionNames[] = {"ClickItem", "Keys", "ClickOtherWindow", "Escape"};

struct GoCase {
    Action action;
    const char* label;
};

// Runs one pop-up per case in a view that fills the window, so a press anywhere in the window
// reaches PopUpView. Closing the window in TearDown deletes the view and, with it, the menu.
class PopUpGo : public testing::TestWithParam<GoCase> {
protected:
    void SetUp() override {
        UseHeadless();
        window = new MessageWindow(BRect(100, 100, 399, 299), "PopUp");
        menu = SourcePopUp(true);
        window->AddChild(new PopUpView(BRect(0, 0, 299, 199), menu));
        token = ShowAndWait(window);
    }
    void TearDown() override { Close(window); }

    MessageWindow* window;
    BPopUpMenu* menu;
    uint32 token;
};

} // namespace

TEST_P(PopUpGo, ReturnsTheChosenItemOrNullWhenDismissed) {
    const GoCase& c = GetParam();
    // The window's content starts at (100, 100), so a press at (50, 40) is (150, 140) on the
    // screen, where the menu's corner must be. The wait looks at (155, 145), five pixels inside
    // the menu.
    MouseDown(token, BPoint(50, 40), B_SECONDARY_MOUSE_BUTTON);
    const uint32 menuToken = WaitForWindowAt(BPoint(155, 145), token);
    ASSERT_NE(menuToken, 0u);
    EXPECT_EQ(WindowFrame(menuToken).LeftTop(), BPoint(150, 140));
    // The release of the opening press chooses nothing and leaves the menu open.
    MouseUp(token, BPoint(52, 42));

    switch (c.action) {
    case Action::kClickItem:
        Click(menuToken, ItemPoint(menu, 1));
        break;
    case Action::kKeys:
        // Nothing is selected at first: the first Down goes to item 0, the second to item 1,
        // "Jargon", and Return chooses it.
        for (const char* key : {"\x1f", "\x1f", "\n"})
            TypeKey(menuToken, key);
        break;
    case Action::kClickOtherWindow:
        // Outside the menu: in the window below it, which the menu's grab routes to the menu.
        Click(token, BPoint(250, 180));
        break;
    case Action::kEscape:
        // Typed at the window below, not at the menu's own, so the key has to find its way to the
        // open menu.
        TypeKey(token, "\x1b");
        break;
    }
    BMessage picked;
    ASSERT_TRUE(window->Take(kPicked, &picked));
    EXPECT_STREQ(picked.GetString("label", "?"), c.label);
    EXPECT_TRUE(WaitUntilGone(menuToken));
    // The menu is used by the window's thread, so its state is read under that window's lock.
    window->Lock();
    EXPECT_EQ(menu->Window(), nullptr);
    EXPECT_EQ(menu->FindMarked(), menu->FindItem(c.label)) << "radio mode marks the choice";
    window->Unlock();
}

INSTANTIATE_TEST_SUITE_P(Cases, PopUpGo,
                         testing::Values(GoCase{Action::kClickItem, "Jargon"},
                                         GoCase{Action::kKeys, "Jargon"},
                                         GoCase{Action::kClickOtherWindow, ""},
                                         GoCase{Action::kEscape, ""}),
                         [](const auto& info) {
                             // Both choosing cases expect the same label, so the action is part of
                             // the name; test names in a suite must differ.
                             const auto& c = info.param;
                             return test_names::Join({kActionNames[static_cast<int>(c.action)],
                                                      test_names::Part(c.label)});
                         });

TEST(PopUpMenu, GoFromAThreadDeliversTheMessageAndStaysOnTheScreen) {
    UseHeadless();
    auto* window = new MessageWindow(BRect(100, 100, 399, 299), "Target");
    const uint32 token = ShowAndWait(window);
    BPopUpMenu menu("menu", false, false);
    // Both items have the same label, so only the message code and the index tell which one was
    // chosen.
    for (uint32 what : {'one_', 'two_'})
        menu.AddItem(new BMenuItem("item", new BMessage(what)));
    menu.SetTargetForItems(window);

    BMenuItem* chosen = nullptr;
    // Go waits for a choice, so it gets its own thread while this one moves the mouse. A menu
    // opened at (1020, 760) would run over the corner of the 1024 by 768 screen and has to be
    // shifted back, which is why the wait looks to the left, at x 1015.
    std::thread go([&] { chosen = menu.Go(BPoint(1020, 760), true); });
    const uint32 menuToken = WaitForWindowAt(BPoint(1015, 760), token);
    ASSERT_NE(menuToken, 0u);
    const BRect frame = WindowFrame(menuToken);
    EXPECT_LE(frame.right, 1024);
    EXPECT_LE(frame.bottom, 768);
    Click(menuToken, ItemPoint(&menu, 1));
    // The other thread writes chosen and uses the menu on this stack, so it must have ended before
    // either is read or destroyed.
    go.join();

    EXPECT_EQ(chosen, menu.ItemAt(1));
    EXPECT_FALSE(chosen->IsMarked()) << "not in radio mode";
    BMessage message;
    ASSERT_TRUE(window->Take('two_', &message));
    // The message was created without an index; it is added when the item is invoked.
    EXPECT_EQ(message.GetInt32("index", -1), 1);
    EXPECT_EQ(window->CountReceived('one_'), 0);
    Close(window);
}

TEST(PopUpMenu, AnEmptyOrDisabledMenuDoesNotOpen) {
    UseHeadless();
    BPopUpMenu empty("empty");
    EXPECT_EQ(empty.Go(BPoint(10, 10)), nullptr);
    // This menu has items, so only its disabled state can keep it closed. Go runs on the test's
    // own thread: a menu that did open would leave it waiting for a choice nobody makes.
    BPopUpMenu* disabled = SourcePopUp(false);
    disabled->SetEnabled(false);
    EXPECT_EQ(disabled->Go(BPoint(10, 10)), nullptr);
    delete disabled;
}
