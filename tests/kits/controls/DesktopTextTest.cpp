// Text in and out of the desktop's clipboard and primary selection: the editing keys of both
// conventions in a field and in a read-only text view, what becomes the primary selection,
// the middle click, and pasted lines in a one-line field. The headless display keeps the two
// selections that the real one shares with other programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayServer.h"
#include "TestWindow.h"
#include "TextControl.h"
#include "TextView.h"

using namespace BPrivate::Headless;
using BPrivate::DisplayServer;
using BPrivate::Selection;

namespace {

void SetSelection(Selection which, const std::string& text) {
    DisplayServer::Default()->SetSelectionText(which, text);
}

std::string SelectionText(Selection which) {
    return DisplayServer::Default()->SelectionText(which);
}

// One window holds an editable field and, below it, a read-only view. Tests put text into a view
// with Prepare, send keys or clicks through the window's token, then compare the view's text with
// the two selections of the display server.
class DesktopTextTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 399, 249));
        field = new BTextControl(BRect(10, 10, 200, 25), "Term", "Word: ", nullptr, nullptr);
        reader = new BTextView(BRect(10, 40, 289, 139), "reader", BRect(2, 2, 277, 0),
                               B_FOLLOW_NONE, B_WILL_DRAW);
        window->AddChild(field);
        window->AddChild(reader);
        token = ShowAndWait(window);
        window->Lock();
        reader->MakeEditable(false);
        reader->SetText("alpha beta gamma");
        window->Unlock();
        // Both selections start empty, so what a test finds there later does not come from an
        // earlier test.
        SetSelection(Selection::Clipboard, "");
        SetSelection(Selection::Primary, "");
    }
    void TearDown() override {
        // Key presses with modifiers change this state outside the window, so it is cleared for
        // the next test.
        SetModifiers(0);
        Close(window);
    }

    // Gives view the focus with its text and selection as given.
    void Prepare(BTextView* view, const char* text, int32 start, int32 end) {
        window->Lock();
        view->MakeFocus(true);
        // The text goes in before the selection, since the offsets refer to the new text. The end
        // is exclusive: 1 to 3 in "abcd" selects "bc", and equal offsets give a bare caret.
        view->SetText(text);
        view->Select(start, end);
        window->Unlock();
    }

    void Press(const std::vector<Key>& keys) { PressKeys(window, token, keys); }

    std::string Text(BTextView* view) {
        window->Lock();
        // Copied while the lock is held, because Text() returns a pointer into the view's own
        // buffer.
        std::string text = view->Text();
        window->Unlock();
        return text;
    }

    // The window point at the middle of the character at offset of the reader.
    BPoint ReaderAt(int32 offset) { return CharacterMiddle(reader, offset); }

    TestWindow* window;
    BTextControl* field;
    BTextView* reader;
    uint32 token;
};

TEST_F(DesktopTextTest, EditingKeysOfBothConventionsInAField) {
    struct Case {
        const char* name;
        Key key;
        const char* text;
        const char* clipboard;
    };
    // Each starts from "abcd" with "bc" selected and "XY" on the clipboard.
    const Case cases[] = {
        {"Control+C copies", {"c", B_CONTROL_KEY}, "abcd", "bc"},
        {"Control+X cuts", {"x", B_CONTROL_KEY}, "ad", "bc"},
        {"Control+V pastes", {"v", B_CONTROL_KEY}, "aXYd", "XY"},
        {"Control+Shift+V pastes", {"V", B_CONTROL_KEY | B_SHIFT_KEY}, "aXYd", "XY"},
        {"Shift+Insert pastes", {"\x05", B_SHIFT_KEY}, "aXYd", "XY"},
        {"Control+Insert copies", {"\x05", B_CONTROL_KEY}, "abcd", "bc"},
        {"Shift+Delete cuts", {"\x7f", B_SHIFT_KEY}, "ad", "bc"},
        {"Alt+C copies", {"c", B_COMMAND_KEY}, "abcd", "bc"},
        {"Alt+V pastes", {"v", B_COMMAND_KEY}, "aXYd", "XY"},
        {"another Control+letter types nothing", {"q", B_CONTROL_KEY}, "abcd", "XY"},
        {"Control+digit types nothing", {"1", B_CONTROL_KEY}, "abcd", "XY"},
        {"Alt+Control+digit types nothing", {"1", B_COMMAND_KEY | B_CONTROL_KEY}, "abcd", "XY"},
        {"a letter alone is typed", {"q"}, "aqd", "XY"},
        {"Delete alone deletes", {"\x7f"}, "ad", "XY"},
    };
    for (const Case& test : cases) {
        // Set again for each case, since a copy or cut before it has replaced the clipboard. A
        // paste puts "XY" in place of "bc", so "abcd" becomes "aXYd"; a cut leaves "ad" and puts
        // "bc" on the clipboard.
        SetSelection(Selection::Clipboard, "XY");
        Prepare(field->TextView(), "abcd", 1, 3);
        Press({test.key});
        EXPECT_EQ(Text(field->TextView()), test.text) << test.name;
        EXPECT_EQ(SelectionText(Selection::Clipboard), test.clipboard) << test.name;
    }

    // Starts from a bare caret, so the selection from 0 to 4 can come from the key alone.
    Prepare(field->TextView(), "abcd", 1, 1);
    Press({{"a", B_CONTROL_KEY}});
    EXPECT_EQ(SelectionOf(field->TextView()), std::make_pair(0, 4)) << "Control+A selects all";
    EXPECT_EQ(SelectionText(Selection::Primary), "abcd");
}

TEST_F(DesktopTextTest, AReadOnlyViewCopiesAndSelectsButTakesNoText) {
    // Something other than "beta" is on the clipboard, so the check below proves that the copy
    // took place.
    SetSelection(Selection::Clipboard, "XY");
    // "alpha " takes offsets 0 to 5, so 6 to 10 is "beta".
    Prepare(reader, "alpha beta gamma", 6, 10);
    Press({{"c", B_CONTROL_KEY}});
    EXPECT_EQ(SelectionText(Selection::Clipboard), "beta");
    Press(
        {{"v", B_CONTROL_KEY}, {"x", B_CONTROL_KEY}, {"\x05", B_SHIFT_KEY}, {"q", B_CONTROL_KEY}});
    EXPECT_EQ(Text(reader), "alpha beta gamma");
    EXPECT_EQ(SelectionText(Selection::Clipboard), "beta") << "cutting copies nothing either";
    Press({{"a", B_CONTROL_KEY}, {"c", B_CONTROL_KEY}});
    EXPECT_EQ(SelectionText(Selection::Clipboard), "alpha beta gamma");
}

TEST_F(DesktopTextTest, WhatTheUserSelectsBecomesThePrimarySelection) {
    Prepare(reader, "alpha beta gamma", 0, 0);
    // Two pixels left of the middle of "b" is nearer to the character's left edge, so the
    // selection starts at 6, before it. The release is aimed in the same way at the blank at 10,
    // which makes the selection 6 to 10, "beta".
    MouseDown(token, ReaderAt(6) - BPoint(2, 0));
    MouseMove(token, ReaderAt(9));
    MouseUp(token, ReaderAt(10) - BPoint(2, 0));
    Settle(window);
    EXPECT_EQ(SelectionText(Selection::Primary), "beta") << "a drag";

    // Two clicks at one point make the double click, which takes the whole word: offset 12 is
    // inside "gamma", 11 to 16.
    Click(token, ReaderAt(12));
    Click(token, ReaderAt(12));
    Settle(window);
    EXPECT_EQ(SelectionText(Selection::Primary), "gamma") << "a double click";

    // The caret is at the end, 4; two steps left with Shift extend the selection back to 2, which
    // is "rd".
    Prepare(field->TextView(), "word", 4, 4);
    Press({{"\x1c", B_SHIFT_KEY}, {"\x1c", B_SHIFT_KEY}});
    EXPECT_EQ(SelectionText(Selection::Primary), "rd") << "Shift and an arrow";

    // What the program selects itself, a completion say, is not offered.
    window->Lock();
    field->TextView()->Select(0, 2);
    window->Unlock();
    // The click leaves a bare caret in the reader. An empty selection must not replace the primary
    // one either.
    Click(token, ReaderAt(2));
    Settle(window);
    EXPECT_EQ(SelectionText(Selection::Primary), "rd");
}

TEST_F(DesktopTextTest, TheMiddleButtonPastesThePrimarySelectionAtTheClick) {
    window->Lock();
    field->SetText("ab");
    // The focus starts in the other view, so the check for it below shows that the middle click
    // moved it.
    reader->MakeFocus(true);
    window->Unlock();
    SetSelection(Selection::Primary, "XY");
    // The field's text starts a few pixels right of its left edge; its second character lies
    // right of the middle of "ab".
    window->Lock();
    // The left top corner of the second character, in the text view's own coordinates.
    BPoint between = field->TextView()->PointAt(1);
    window->Unlock();
    // The text view's frame is relative to the control, so the control's corner in the window,
    // (10, 10), is added to get window coordinates.
    const BPoint fieldOrigin = field->TextView()->Frame().LeftTop() + BPoint(10, 10);
    // Four pixels down puts the click within the line instead of on its upper edge.
    Click(token, fieldOrigin + between + BPoint(0, 4), B_TERTIARY_MOUSE_BUTTON);
    Settle(window);
    EXPECT_EQ(Text(field->TextView()), "aXYb");
    // "XY" went in at offset 1, so the caret stands after it, at 1 + 2 = 3.
    EXPECT_EQ(SelectionOf(field->TextView()), std::make_pair(3, 3));
    window->Lock();
    EXPECT_TRUE(field->TextView()->IsFocus());
    window->Unlock();

    // Not into a read-only view, nor into a disabled field.
    Click(token, ReaderAt(3), B_TERTIARY_MOUSE_BUTTON);
    window->Lock();
    field->SetEnabled(false);
    window->Unlock();
    Click(token, fieldOrigin + between + BPoint(0, 4), B_TERTIARY_MOUSE_BUTTON);
    Settle(window);
    // The primary selection still holds "XY", so a paste in either place would show in the text.
    EXPECT_EQ(Text(reader), "alpha beta gamma");
    EXPECT_EQ(Text(field->TextView()), "aXYb");
}

TEST_F(DesktopTextTest, PastedLinesBecomeOneLineInAField) {
    const struct {
        const char* pasted;
        const char* text;
    } cases[] = {
        {"house\n", "house"},
        {"\r\n  ice\tcream\r\n", "  ice cream"},
        {"one\r\ntwo\n\nthree", "one two three"},
        {"\t\n", ""},
    };
    for (const auto& test : cases) {
        // Line breaks at either end are dropped, and a run of them between words becomes one
        // blank: "two\n\nthree" gives "two three". A tab becomes a blank, but blanks that were
        // there stay, as the two before "ice" do.
        SetSelection(Selection::Clipboard, test.pasted);
        Prepare(field->TextView(), "", 0, 0);
        Press({{"v", B_CONTROL_KEY}});
        EXPECT_EQ(Text(field->TextView()), test.text) << test.pasted;
        // The caret is expected after the joined text and not at the length of what was pasted: 13
        // for "one two three", though its source is 15 bytes long.
        const int32 end = int32(strlen(test.text));
        EXPECT_EQ(SelectionOf(field->TextView()), std::make_pair(end, end)) << test.pasted;
    }
}

} // namespace
