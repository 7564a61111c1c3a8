// The menu model without a window: items, marks, radio mode, labels from the marked item,
// enabled states, shortcuts and the sizes of the layout.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "InterfaceDefs.h"
#include "MenuBar.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "Message.h"
#include "PopUpMenu.h"

namespace {

// Appends an item for each label and returns the same menu, so that a new menu can be made and
// filled in one expression.
BMenu* MenuOf(std::initializer_list<const char*> labels, BMenu* menu) {
    for (const char* label : labels)
        menu->AddItem(new BMenuItem(label, new BMessage('item')));
    return menu;
}

} // namespace

TEST(MenuModel, RadioModeKeepsOneItemMarked) {
    BPopUpMenu radio("radio");
    MenuOf({"a", "b", "c"}, &radio);
    radio.ItemAt(0)->SetMarked(true);
    // The pop-up menu is in radio mode from the start, so this second mark takes the first one
    // away.
    radio.ItemAt(2)->SetMarked(true);
    EXPECT_FALSE(radio.ItemAt(0)->IsMarked());
    EXPECT_EQ(radio.FindMarked(), radio.ItemAt(2));
    EXPECT_EQ(radio.FindMarkedIndex(), 2);

    // An item added already marked takes the mark too.
    auto* marked = new BMenuItem("d", nullptr);
    marked->SetMarked(true);
    // Inserted at index 0, the item moves the others down by one: "c", which had the mark, goes
    // from 2 to 3.
    radio.AddItem(marked, 0);
    EXPECT_EQ(radio.FindMarkedIndex(), 0);
    EXPECT_FALSE(radio.ItemAt(3)->IsMarked());

    // A plain BMenu is not in radio mode, so both marks stay.
    BMenu free("free");
    MenuOf({"a", "b"}, &free);
    free.ItemAt(0)->SetMarked(true);
    free.ItemAt(1)->SetMarked(true);
    EXPECT_TRUE(free.ItemAt(0)->IsMarked());
}

TEST(MenuModel, FieldShowsTheMarkedLabelOnlyWhileLabelFromMarked) {
    auto* sources = MenuOf({"WordNet", "Jargon"}, new BPopUpMenu("Database"));
    BMenuField field(BRect(0, 0, 120, 13), "Field", nullptr, sources);
    // Nothing is marked yet, so the field shows the menu's own name.
    EXPECT_STREQ(field.MenuItem()->Label(), "Database");
    sources->ItemAt(1)->SetMarked(true);
    EXPECT_STREQ(field.MenuItem()->Label(), "Jargon");

    // Turning it off keeps radio mode and the label the field shows.
    sources->SetLabelFromMarked(false);
    EXPECT_TRUE(sources->IsRadioMode());
    // The mark moves from "Jargon" to "WordNet", but the label no longer follows it.
    sources->ItemAt(0)->SetMarked(true);
    EXPECT_STREQ(field.MenuItem()->Label(), "Jargon");
    EXPECT_FALSE(sources->ItemAt(1)->IsMarked());

    // A field made for a menu that is marked already shows the mark.
    auto* marked = MenuOf({"one", "two"}, new BPopUpMenu("later"));
    marked->ItemAt(1)->SetMarked(true);
    BMenuField late(BRect(0, 0, 120, 13), "late", "Source:", marked);
    EXPECT_STREQ(late.MenuItem()->Label(), "two");
    // A field with a label of its own needs room for it before the menu; the first field has a
    // null label and starts the menu at 0.
    EXPECT_GT(late.Divider(), 0);
    EXPECT_EQ(field.Divider(), 0);
}

TEST(MenuModel, DisablingAMenuDisablesItsItemsButKeepsTheirOwnState) {
    BMenuBar bar(BRect(0, 0, 300, 18), "bar");
    BMenu* menu = MenuOf({"a", "b"}, new BMenu("menu"));
    bar.AddItem(menu);
    // "b" is switched off itself, "a" only through its menu, so that the two can be told apart
    // when the menu is enabled again.
    menu->ItemAt(1)->SetEnabled(false);

    menu->SetEnabled(false);
    EXPECT_FALSE(menu->ItemAt(0)->IsEnabled());
    // The bar's item that stands for the menu reports the menu's state.
    EXPECT_FALSE(bar.ItemAt(0)->IsEnabled());
    EXPECT_FALSE(menu->IsChoosable(menu->ItemAt(0)));

    menu->SetEnabled(true);
    EXPECT_TRUE(menu->ItemAt(0)->IsEnabled());
    EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());

    // The bar as a whole (a menu field's) disables the menu below it.
    bar.SetEnabled(false);
    // The state passes down two levels, from the bar to the menu and on to its items.
    EXPECT_FALSE(menu->IsEnabled());
    EXPECT_FALSE(menu->ItemAt(0)->IsEnabled());
}

// The first two fields make the item and text is how its shortcut is shown. key and pressed
// describe the key press, and matches tells whether it should choose the item.
struct ShortcutCase {
    char shortcut;
    uint32 modifiers;
    const char* text;
    uint32 key;
    uint32 pressed;
    bool matches;
};

class MenuShortcut : public testing::TestWithParam<ShortcutCase> {};

TEST_P(MenuShortcut, AlwaysNeedsCommandAndShowsAtTheRight) {
    const ShortcutCase& c = GetParam();
    BMenuItem item("item", nullptr, c.shortcut, c.modifiers);
    uint32 modifiers = 0;
    EXPECT_EQ(item.Shortcut(&modifiers), c.shortcut);
    // Command is added to whatever was asked for: an item made with 0 reports B_COMMAND_KEY.
    EXPECT_EQ(modifiers, c.modifiers | B_COMMAND_KEY);
    EXPECT_STREQ(item.ShortcutText().String(), c.text);
    // The pressed modifiers are first fitted to the key. For ':' Shift is dropped, so Command with
    // Shift matches an item made with 0; for 's' Shift stays, and the same keys do not match 'S'.
    EXPECT_EQ(item.MatchesShortcut(c.key, BPrivate::ShortcutModifiers(c.key, c.pressed)),
              c.matches);
}

// Modifiers have to agree exactly: Control too many or too few is no match. Letters are compared
// without case, so the key 's' finds the shortcut 'S'.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuShortcut,
    testing::Values(ShortcutCase{'1', 0, "Alt+1", '1', B_COMMAND_KEY, true},
                    ShortcutCase{'1', 0, "Alt+1", '1', B_COMMAND_KEY | B_CONTROL_KEY, false},
                    ShortcutCase{'1', B_CONTROL_KEY, "Alt+Ctrl+1", '1',
                                 B_COMMAND_KEY | B_CONTROL_KEY, true},
                    ShortcutCase{'1', B_CONTROL_KEY, "Alt+Ctrl+1", '1', B_COMMAND_KEY, false},
                    // The colon is typed with Shift, which does not count for it.
                    ShortcutCase{':', 0, "Alt+:", ':', B_COMMAND_KEY | B_SHIFT_KEY, true},
                    ShortcutCase{'S', 0, "Alt+S", 's', B_COMMAND_KEY, true},
                    ShortcutCase{'S', 0, "Alt+S", 's', B_COMMAND_KEY | B_SHIFT_KEY, false},
                    ShortcutCase{'S', 0, "Alt+S", 's', 0, false},
                    ShortcutCase{B_LEFT_ARROW, 0, "Alt+Left", B_LEFT_ARROW, B_COMMAND_KEY, true}),
    [](const auto& info) {
        // The pressed key and modifiers are part of the name because one shortcut appears in
        // several cases, and test names in a suite must differ.
        const auto& c = info.param;
        return test_names::Join({test_names::Part(c.text), "Pressed",
                                 test_names::Part(std::string(1, static_cast<char>(c.key))),
                                 "Modifiers" + test_names::Part(c.pressed)});
    });

TEST(MenuModel, ShortcutSearchPrefersEnabledItemsInAllSubmenus) {
    BMenuBar bar(BRect(0, 0, 300, 18), "bar");
    BMenu* first = new BMenu("first");
    BMenu* second = new BMenu("second");
    first->AddItem(new BMenuItem("old", nullptr, '1'));
    second->AddItem(new BMenuItem("new", nullptr, '1'));
    bar.AddItem(first);
    bar.AddItem(second);

    // Both menus have the shortcut '1', and among enabled items the earlier one wins.
    EXPECT_EQ(bar.FindShortcut('1', B_COMMAND_KEY), first->ItemAt(0));
    first->SetEnabled(false);
    // The item in the first menu is disabled through its menu, so the search goes on to the
    // enabled one in the second.
    EXPECT_EQ(bar.FindShortcut('1', B_COMMAND_KEY), second->ItemAt(0));
    second->ItemAt(0)->SetEnabled(false);
    // Still found, so that the key is taken, but not enabled.
    BMenuItem* found = bar.FindShortcut('1', B_COMMAND_KEY);
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->IsEnabled());
    // Null means that no item has the shortcut at all, unlike a disabled item, which is still
    // returned.
    EXPECT_EQ(bar.FindShortcut('2', B_COMMAND_KEY), nullptr);
}

TEST(MenuModel, ItemsAreAddedRemovedAndFound) {
    BMenu menu("menu");
    MenuOf({"a", "c"}, &menu);
    auto* b = new BMenuItem("b", new BMessage('bbbb'));
    EXPECT_TRUE(menu.AddItem(b, 1));
    EXPECT_FALSE(menu.AddItem(b)) << "an item belongs to one menu";
    // An index past the end appends: after "a", "b" and "c" the item lands at 3.
    EXPECT_TRUE(menu.AddItem(new BMenuItem("end", nullptr), 99));
    // It can live on the stack because the menu refuses it; items that a menu holds are deleted
    // with the menu.
    BMenuItem misplaced("misplaced", nullptr);
    EXPECT_FALSE(menu.AddItem(&misplaced, -1));
    BMenu* sub = MenuOf({"deep"}, new BMenu("sub"));
    EXPECT_TRUE(menu.AddItem(sub));
    menu.AddSeparatorItem();

    // These are "a", "b", "c", "end", the submenu's item and the separator.
    EXPECT_EQ(menu.CountItems(), 6);
    EXPECT_EQ(menu.IndexOf(b), 1);
    EXPECT_STREQ(menu.ItemAt(3)->Label(), "end");
    EXPECT_EQ(menu.SubmenuAt(4), sub);
    EXPECT_EQ(menu.IndexOf(sub), 4);
    EXPECT_EQ(sub->Supermenu(), &menu);
    // The search by label also goes into submenus; the one by number below compares the code of
    // the item's message.
    EXPECT_EQ(menu.FindItem("deep"), sub->ItemAt(0));
    EXPECT_EQ(menu.FindItem('bbbb'), b);
    EXPECT_EQ(menu.FindItem("none"), nullptr);

    // Removed items go back to the caller.
    EXPECT_TRUE(menu.RemoveItem(b));
    EXPECT_EQ(b->Menu(), nullptr);
    EXPECT_EQ(menu.IndexOf(b), -1);
    delete b;
    // The cast picks the overload that takes an index, as a bare 0 could also stand for a null
    // pointer.
    BMenuItem* first = menu.RemoveItem(int32(0));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Label(), "a");
    delete first;
    EXPECT_EQ(menu.RemoveItem(int32(42)), nullptr);
    // Removing by submenu takes out the item that stood for it, while the submenu itself stays
    // alive for the caller to delete.
    EXPECT_TRUE(menu.RemoveItem(sub));
    EXPECT_EQ(sub->Superitem(), nullptr);
    delete sub;
    // Three items are left, and the last argument has them deleted instead of handed back.
    EXPECT_TRUE(menu.RemoveItems(0, menu.CountItems(), true));
    EXPECT_EQ(menu.CountItems(), 0);
}

TEST(MenuModel, ColumnItemsShareOneWidthThatMakesRoomForShortcuts) {
    BMenu plain("plain");
    MenuOf({"Reload XML Definitions", "About"}, &plain);
    BMenu withShortcut("shortcut");
    withShortcut.AddItem(new BMenuItem("Reload XML Definitions", nullptr, 'R'));
    withShortcut.AddItem(new BMenuItem("About", nullptr));
    withShortcut.AddSeparatorItem();
    withShortcut.AddItem(new BMenuItem("Save", nullptr, 'S'));

    const BRect reload = withShortcut.ItemAt(0)->Frame();
    const BRect about = withShortcut.ItemAt(1)->Frame();
    const BRect separator = withShortcut.ItemAt(2)->Frame();
    const BRect save = withShortcut.ItemAt(3)->Frame();
    EXPECT_EQ(reload.Width(), about.Width());
    // Rectangles include their last row, so an item that touches the one above starts one further
    // down.
    EXPECT_EQ(about.top, reload.bottom + 1);
    EXPECT_EQ(separator.top, about.bottom + 1);
    EXPECT_LT(separator.Height(), about.Height());
    // Items share the width of the widest, so "About" in the plain menu is as wide as "Reload XML
    // Definitions". The shortcut's text has to fit in addition to that.
    EXPECT_GE(save.Width(), plain.ItemAt(1)->Frame().Width() + withShortcut.StringWidth("Alt+R"));
    EXPECT_EQ(withShortcut.HitItem(BPoint(5, save.top + 1)), withShortcut.ItemAt(3));

    float width;
    float height;
    withShortcut.GetPreferredSize(&width, &height);
    // The menu reaches one unit beyond its last item on the right and at the bottom.
    EXPECT_EQ(height, save.bottom + 1);
    EXPECT_EQ(width, save.right + 1);

    // Tracking skips what cannot be chosen: the separator, and it wraps around.
    EXPECT_EQ(withShortcut.NextChoosable(withShortcut.ItemAt(1), 1), withShortcut.ItemAt(3));
    EXPECT_EQ(withShortcut.NextChoosable(withShortcut.ItemAt(3), 1), withShortcut.ItemAt(0));
    EXPECT_EQ(withShortcut.NextChoosable(nullptr, -1), withShortcut.ItemAt(3));
}

TEST(MenuModel, BarFitsItsTitlesInHeightAndLinesThemUp) {
    BMenuBar bar(BRect(0, 0, 378, 40), "MenuBar");
    bar.AddItem(new BMenu("Verbarium"));
    bar.AddItem(new BMenu("Settings"));
    const BRect first = bar.ItemAt(0)->Frame();
    const BRect second = bar.ItemAt(1)->Frame();
    EXPECT_EQ(bar.Bounds().Width(), 378);
    // The bar was made 40 high and shrinks to its titles, while the width stays at 378.
    EXPECT_EQ(bar.Bounds().bottom, first.bottom);
    EXPECT_EQ(second.left, first.right + 1);
    EXPECT_EQ(second.top, first.top);
    // The title's frame is wider than its text, which leaves space around it.
    EXPECT_GT(first.Width(), bar.StringWidth("Verbarium"));
}

// The layout is made when first needed and made again after any change that moves items.
TEST(MenuModel, LayoutFollowsChangesMadeAfterItWasUsed) {
    BMenu menu("menu");
    MenuOf({"a", "b"}, &menu);
    float width;
    float height;
    menu.GetPreferredSize(&width, &height);
    const float narrow = width;
    const float twoItems = height;

    menu.ItemAt(0)->SetLabel("a much longer label than before");
    menu.GetPreferredSize(&width, &height);
    EXPECT_GT(width, narrow);
    // The items begin at 1 and end at width - 1, so their own width is 2 less than the menu's.
    EXPECT_EQ(menu.ItemAt(1)->Frame().Width(), width - 2) << "every item takes the new width";

    // Put in front, "c" takes index 0 and moves "a" to 1; both frames have to be worked out anew.
    menu.AddItem(new BMenuItem("c", nullptr), 0);
    EXPECT_EQ(menu.ItemAt(1)->Frame().top, menu.ItemAt(0)->Frame().bottom + 1);
    menu.GetPreferredSize(&width, &height);
    EXPECT_GT(height, twoItems);

    const float natural = width;
    menu.SetMinimumWidth(natural + 50);
    menu.GetPreferredSize(&width, &height);
    // A rectangle's width is one less than its count of pixels: with a natural width of 100, a
    // minimum of 150 pixels gives 149.
    EXPECT_EQ(width, natural + 49) << "the minimum counts the window's pixels";
    EXPECT_EQ(menu.ItemAt(2)->Frame().right + 1, width);
    // Zero takes the minimum away, and the menu goes back to the width its items need.
    menu.SetMinimumWidth(0);
    menu.GetPreferredSize(&width, &height);
    EXPECT_EQ(width, natural);

    EXPECT_TRUE(menu.RemoveItems(0, 2, true));
    menu.GetPreferredSize(&width, &height);
    // Only "b" is left. An item takes its Height() plus one row: if two items of height 15 make a
    // menu height of 33, one makes 33 - 15 - 1 = 17.
    EXPECT_EQ(height, twoItems - menu.ItemAt(0)->Frame().Height() - 1);
}
