// A window with a menu bar and two menu fields, as the program's main window has them:
// keyboard shortcuts of all their items (before the window's own Command+Q and W), titles that
// open their menus, and choosing.
#include <gtest/gtest.h>

#include "MenuBar.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "MenuTestSupport.h"
#include "PopUpMenu.h"

using namespace BPrivate::Headless;

namespace {

constexpr int32 kSources = 10;

// Builds a fresh window for each test. Keys and clicks are sent to a window by its token, and the
// messages that chosen items post arrive at the test window, where Take and CountReceived look for
// them.
class MenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new MessageWindow(BRect(100, 100, 499, 299));
        bar = new BMenuBar(BRect(0, 0, 399, 18), "MenuBar");
        program = new BMenu("Verbarium");
        program->AddItem(new BMenuItem("Save Search", new BMessage('ssch'), 'S'));
        program->AddSeparatorItem();
        program->AddItem(new BMenuItem("About", new BMessage('abot')));
        // A disabled first item with a shortcut serves several tests: Command+S must do nothing, a
        // click on it must not choose it, and F10 must pass over it and the separator to About at
        // index 2.
        program->ItemAt(0)->SetEnabled(false);
        settings = new BMenu("Settings");
        settings->AddItem(new BMenuItem("Keep Window Position", new BMessage('keep')));
        bar->AddItem(program);
        bar->AddItem(settings);
        window->AddChild(bar);

        sources = new BPopUpMenu("Database");
        for (int32 index = 0; index < kSources; index++) {
            auto* message = new BMessage('chsr');
            // Numbers count from 0 and labels from 1, so the item at index 3 carries 3 and reads
            // "Source 4".
            message->AddInt8("sourceNumber", static_cast<int8>(index));
            BString label("Source ");
            label << index + 1;
            // The shortcut counts on from '1' in character codes: index 8 gives '9', and index 9
            // gives ':', the character after it.
            sources->AddItem(new BMenuItem(label.String(), message, char('1' + index)), index);
        }
        sourceField = new BMenuField(BRect(10, 40, 130, 53), "Field", nullptr, sources);
        window->AddChild(sourceField);

        history = new BPopUpMenu("");
        // Choosing an entry still marks it, but the menu's label does not follow the mark.
        history->SetLabelFromMarked(false);
        // The same digit as the first source's shortcut; only the Control key tells the two apart.
        history->AddItem(new BMenuItem("word", new BMessage('hist'), '1', B_CONTROL_KEY));
        window->AddChild(new BMenuField(BRect(205, 40, 225, 55), "history", nullptr, history));
        // The window is shown once its views and menus are in place; the token then stands for it
        // in the event helpers.
        token = ShowAndWait(window);
    }
    void TearDown() override {
        SetModifiers(0);
        Close(window);
    }

    // The modifiers are held for this one key only, so that later keys and clicks are plain again.
    void PressShortcut(const char* key, uint32 modifiers) {
        SetModifiers(modifiers);
        TypeKey(token, key);
        SetModifiers(0);
    }

    // The screen point just inside the left bottom of the bar's title, where its menu opens.
    BPoint BelowTitle(int32 index) {
        const BRect title = ItemFrame(bar, index);
        // A menu's top lies one below its title's bottom, so 4 below is already inside the menu.
        return window->ConvertToScreen(BPoint(title.left + 2, title.bottom + 4));
    }

    // In the window's coordinates, as events sent to it need. The bar sits at the window's origin,
    // so its item frames serve without conversion.
    BPoint TitlePoint(int32 index) {
        const BRect title = ItemFrame(bar, index);
        return BPoint(title.left + 4, (title.top + title.bottom) / 2);
    }

    // A message without the number gives -1, which is no source and cannot pass for the first one.
    int8 SourceOf(const BMessage& message) { return message.GetInt8("sourceNumber", -1); }

    MessageWindow* window;
    BMenuBar* bar;
    BMenu* program;
    BMenu* settings;
    BPopUpMenu* sources;
    BPopUpMenu* history;
    BMenuField* sourceField;
    uint32 token;
};

} // namespace

TEST_F(MenuBarTest, TheFirstBarAddedIsTheKeyMenuBarAndFitsItsTitles) {
    window->Lock();
    EXPECT_EQ(window->KeyMenuBar(), bar);
    // The bar was made 18 high and takes the height of its titles instead, while its width stays
    // as given.
    EXPECT_EQ(bar->Frame().bottom, ItemFrame(bar, 0).bottom);
    EXPECT_EQ(bar->Frame().Width(), 399);
    window->Unlock();
}

TEST_F(MenuBarTest, ShortcutsOfBarsAndFieldsChooseTheirItems) {
    BMessage message;
    // The key "2" belongs to index 1, so the message carries 1. The choice also moves the mark and
    // the field's label, although no menu was opened.
    PressShortcut("2", B_COMMAND_KEY);
    ASSERT_TRUE(window->Take('chsr', &message));
    EXPECT_EQ(SourceOf(message), 1);
    window->Lock();
    EXPECT_EQ(sources->FindMarkedIndex(), 1);
    EXPECT_STREQ(sourceField->MenuItem()->Label(), "Source 2");
    window->Unlock();

    // The tenth source's shortcut is the colon, typed with Shift.
    PressShortcut(":", B_COMMAND_KEY | B_SHIFT_KEY);
    ASSERT_TRUE(window->Take('chsr', &message));
    EXPECT_EQ(SourceOf(message), 9);

    // With Control held this must reach the history entry and not the first source, which has the
    // same digit.
    PressShortcut("1", B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_TRUE(window->Take('hist'));
    window->Lock();
    EXPECT_TRUE(history->ItemAt(0)->IsMarked()) << "the window reads the marked entry";
    window->Unlock();
}

TEST_F(MenuBarTest, ShortcutsOfDisabledItemsAndMenusDoNothing) {
    // Save Search was disabled in SetUp. For "3" below, the item itself stays enabled and the
    // whole menu is disabled.
    PressShortcut("s", B_COMMAND_KEY);
    window->Lock();
    sources->SetEnabled(false);
    window->Unlock();
    PressShortcut("3", B_COMMAND_KEY);
    // A shortcut that works, to know that the ones before have been handled.
    PressShortcut("1", B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_TRUE(window->Take('hist'));
    EXPECT_EQ(window->CountReceived('ssch'), 0);
    EXPECT_EQ(window->CountReceived('chsr'), 0);

    window->Lock();
    // The same key works once the menu is enabled again, so it was the disabled state that stopped
    // it before.
    sources->SetEnabled(true);
    window->Unlock();
    PressShortcut("3", B_COMMAND_KEY);
    BMessage message;
    ASSERT_TRUE(window->Take('chsr', &message));
    EXPECT_EQ(SourceOf(message), 2);
}

TEST_F(MenuBarTest, ATitleOpensItsMenuBelowItAndAnItemPostsToTheWindow) {
    Click(token, TitlePoint(1));
    const uint32 menuToken = WaitForWindowAt(BelowTitle(1), token);
    ASSERT_NE(menuToken, 0u);
    const BRect frame = WindowFrame(menuToken);
    const BPoint titleLeftBottom = window->ConvertToScreen(ItemFrame(bar, 1).LeftBottom());
    EXPECT_EQ(frame.left, titleLeftBottom.x);
    // A rectangle includes its bottom row, so the menu starts on the row after it without covering
    // the title.
    EXPECT_EQ(frame.top, titleLeftBottom.y + 1);

    Click(menuToken, ItemPoint(settings, 0));
    BMessage message;
    ASSERT_TRUE(window->Take('keep', &message));
    // The choice has to end the tracking as well: the menu's window goes, and the title is no
    // longer selected.
    EXPECT_TRUE(WaitUntilGone(menuToken));
    window->Lock();
    EXPECT_FALSE(bar->IsTracking());
    EXPECT_FALSE(bar->ItemAt(1)->IsSelected());
    window->Unlock();
}

TEST_F(MenuBarTest, PointingAtAnotherTitleSwitchesMenusAndEscapeClosesThem) {
    Click(token, TitlePoint(1));
    const uint32 settingsMenu = WaitForWindowAt(BelowTitle(1), token);
    ASSERT_NE(settingsMenu, 0u);
    // Grabbed: the move over the bar reaches the menu window, in its coordinates.
    MouseMove(token, TitlePoint(0));
    const uint32 programMenu = WaitForWindowAt(BelowTitle(0), token);
    ASSERT_NE(programMenu, 0u);
    // Only one menu stays open: the first one goes when the pointer has opened the other.
    EXPECT_TRUE(WaitUntilGone(settingsMenu));

    // The disabled item is not chosen; Escape then closes the menu without a choice.
    Click(programMenu, ItemPoint(program, 0));
    // Sent to the same menu window, which must still be open after the click on the disabled item.
    TypeKey(programMenu, "\x1b");
    EXPECT_TRUE(WaitUntilGone(programMenu));
    Settle(window);
    window->Lock();
    EXPECT_FALSE(bar->IsTracking());
    window->Unlock();
    EXPECT_EQ(window->CountReceived('ssch'), 0);
}

TEST_F(MenuBarTest, AFieldOpensItsMenuBelowItselfAndShowsTheChoice) {
    window->Lock();
    const BRect field = sourceField->ConvertToScreen(sourceField->Bounds());
    window->Unlock();
    // A point inside the field in the window's coordinates, while the menu below is looked for in
    // screen coordinates.
    Click(token, sourceField->Frame().LeftTop() + BPoint(20, 5));
    const uint32 menuToken = WaitForWindowAt(BPoint(field.left + 5, field.bottom + 5), token);
    ASSERT_NE(menuToken, 0u);
    const BRect frame = WindowFrame(menuToken);
    EXPECT_EQ(frame.top, field.bottom + 1);
    EXPECT_GE(frame.Width(), field.Width() + 1);

    Click(menuToken, ItemPoint(sources, 3));
    BMessage message;
    ASSERT_TRUE(window->Take('chsr', &message));
    EXPECT_EQ(SourceOf(message), 3);
    window->Lock();
    EXPECT_STREQ(sourceField->MenuItem()->Label(), "Source 4");
    EXPECT_TRUE(sources->ItemAt(3)->IsMarked());
    window->Unlock();
}

TEST_F(MenuBarTest, ADisabledFieldDoesNotOpen) {
    window->Lock();
    // The field has no switch of its own set here; it reports the state of its menu.
    sources->SetEnabled(false);
    const BRect field = sourceField->ConvertToScreen(sourceField->Bounds());
    window->Unlock();
    EXPECT_FALSE(sourceField->IsEnabled());
    Click(token, sourceField->Frame().LeftTop() + BPoint(20, 5));
    Settle(window);
    // Nothing announces that a menu stays closed, so this wait has to run out, and it gets a limit
    // of its own.
    EXPECT_EQ(WaitForWindowAt(BPoint(field.left + 5, field.bottom + 5), token, 200000), 0u);
}

TEST_F(MenuBarTest, MenuItemsOnCommandWAndQTakeTheKeysFromTheBuiltInClose) {
    window->Lock();
    // The items are added after the window was shown, so their shortcuts have to be found without
    // building the window again.
    settings->AddItem(new BMenuItem("Close", new BMessage('clos'), 'W'));
    auto* quit = new BMenuItem("Quit", new BMessage('quit'), 'Q');
    quit->SetEnabled(false);
    settings->AddItem(quit);
    window->Unlock();
    PressShortcut("w", B_COMMAND_KEY);
    ASSERT_TRUE(window->Take('clos'));
    // Disabled, the item still takes its key, and nothing happens.
    PressShortcut("q", B_COMMAND_KEY);
    // If Command+Q had closed the window, this shortcut would bring no message. Its arrival also
    // shows that the Q before it was handled.
    PressShortcut("1", B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_TRUE(window->Take('hist')) << "the window quit";
    EXPECT_EQ(window->CountReceived('quit'), 0);
}

// F10 opens the key menu bar's first menu at its first item that can be chosen; the arrow
// keys go through the items and on to the next menu, Return chooses and Escape closes.
struct KeyboardCase {
    const char* name;
    // Sent in order to the menu that is open at the time; "\x1d" is the right arrow.
    std::vector<std::string> keys;
    // The code of the message that the keys should bring, or 0 when they close the menu without a
    // choice.
    uint32 chosen;
};

class MenuBarKeyboard : public MenuBarTest, public testing::WithParamInterface<KeyboardCase> {};

TEST_P(MenuBarKeyboard, F10OpensTheFirstMenuAndTheArrowsGoOn) {
    const KeyboardCase& c = GetParam();
    TypeKey(token, "\x10", B_F10_KEY);
    uint32 menu = WaitForWindowAt(BelowTitle(0), token);
    ASSERT_NE(menu, 0u);
    window->Lock();
    EXPECT_EQ(program->SelectedItem(), program->ItemAt(2)) << "About, past the disabled item";
    window->Unlock();
    // The pointer, where the menu opens and when it moves far from the menu, does not take
    // the selection away from the keys.
    MouseMove(menu, BPoint(300, 400));
    MouseMove(menu, BPoint(310, 420));
    ASSERT_TRUE(WaitForUpdate(menu));
    window->Lock();
    EXPECT_EQ(program->SelectedItem(), program->ItemAt(2));
    window->Unlock();
    for (const std::string& key : c.keys) {
        TypeKey(menu, key.c_str());
        // The right arrow replaces the menu's window by another one, so the token has to be
        // renewed before the next key is sent.
        if (key == "\x1d") {
            EXPECT_TRUE(WaitUntilGone(menu));
            menu = WaitForWindowAt(BelowTitle(1), token);
            ASSERT_NE(menu, 0u) << "the next menu opened";
        }
    }
    EXPECT_TRUE(WaitUntilGone(menu));
    Settle(window);
    if (c.chosen != 0) {
        EXPECT_TRUE(window->Take(c.chosen));
    }
    // Take has removed the expected message, so a rest of zero means that the item posted once and
    // no other item was chosen.
    EXPECT_EQ(window->CountReceived('abot') + window->CountReceived('keep'), 0);
    window->Lock();
    EXPECT_FALSE(bar->IsTracking());
    window->Unlock();
}

// Return alone chooses About, which F10 selected. After the right arrow, Return chooses the first
// item of Settings instead, and Escape leaves without a message.
INSTANTIATE_TEST_SUITE_P(Keys, MenuBarKeyboard,
                         testing::Values(KeyboardCase{"ReturnChoosesTheFirstItem", {"\n"}, 'abot'},
                                         KeyboardCase{
                                             "RightGoesToTheNextMenu", {"\x1d", "\n"}, 'keep'},
                                         KeyboardCase{"EscapeCloses", {"\x1b"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuBarTest, OtherFunctionKeysLeaveTheMenusClosed) {
    // The character is the same as for F10 and only the key code differs, so the character alone
    // must not open the menu.
    TypeKey(token, "\x10", B_F9_KEY);
    Settle(window);
    window->Lock();
    EXPECT_FALSE(bar->IsTracking());
    window->Unlock();
}
