// The text control: its editing keys, Return to the filters of its text view before the
// control's message, and the modification message.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "AppDefs.h"
#include "MessageFilter.h"
#include "TestWindow.h"
#include "TextControl.h"
#include "TextView.h"

using namespace BPrivate::Headless;

namespace {

// Each key is given by the bytes it sends, with modifiers as an optional second member.
const Key kLeft{"\x1c"}, kRight{"\x1d"}, kHome{"\x01"}, kEnd{"\x04"}, kBackspace{"\x08"},
    kDelete{"\x7f"}, kTab{"\t"}, kReturn{"\n"};
const Key kShiftLeft{"\x1c", B_SHIFT_KEY}, kShiftHome{"\x01", B_SHIFT_KEY};
Key Command(const char* key) {
    return {key, B_COMMAND_KEY};
}

// Takes Return away from the view it is attached to and counts it; other keys go on to the view.
class ReturnTaker : public BMessageFilter {
public:
    ReturnTaker() : BMessageFilter(B_KEY_DOWN) {}
    filter_result Filter(BMessage* message, BHandler**) override {
        // With "" as the default, a message without "bytes" gives a zero character here and is
        // dispatched like an ordinary key.
        if (message->GetString("bytes", "")[0] != B_RETURN)
            return B_DISPATCH_MESSAGE;
        taken++;
        return B_SKIP_MESSAGE;
    }
    int taken = 0;
};

class TextControlTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 399, 199));
        control = new BTextControl(BRect(10, 30, 200, 45), "Term", "Word: ", nullptr, nullptr);
        window->AddChild(control);
        token = ShowAndWait(window);
        window->Lock();
        // The keys go to the view with the focus, so the control needs it before a test can type.
        control->MakeFocus();
        window->Unlock();
    }
    void TearDown() override {
        SetModifiers(0);
        Close(window);
    }

    void Press(const std::vector<Key>& keys) { PressKeys(window, token, keys); }

    // Counts the messages with this code that the window has recorded so far. It does not settle
    // the window itself.
    int Received(uint32 what) {
        window->Lock();
        int count = int(std::count(window->received.begin(), window->received.end(), what));
        window->Unlock();
        return count;
    }

    TestWindow* window;
    BTextControl* control;
    uint32 token;
};

TEST_F(TextControlTest, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* text;
        int32 start, end;
    };
    const Key a{"a"}, b{"b"}, c{"c"};
    // Offsets count bytes, while editing goes by whole characters: the accented letter is two
    // bytes, and one Backspace removes both. In "shift home from inside" the caret is at 2 after
    // Left, so the selection is 0 to 2. In "cut and paste" Shift+Left takes "c", the cut leaves
    // "ab", and pasting at the start gives "cab" with the caret at 1.
    const std::vector<Case> cases = {
        {"typing", {a, b, c}, "abc", 3, 3},
        {"insert after left", {a, b, c, kLeft, kLeft, {"X"}}, "aXbc", 2, 2},
        {"backspace", {a, b, c, kBackspace}, "ab", 2, 2},
        {"delete at home", {a, b, c, kHome, kDelete}, "bc", 0, 0},
        {"end", {a, b, c, kHome, kEnd}, "abc", 3, 3},
        {"shift selects, typing replaces", {a, b, c, kShiftLeft, kShiftLeft, {"Z"}}, "aZ", 2, 2},
        {"shift home from inside", {a, b, c, kLeft, kShiftHome}, "abc", 0, 2},
        {"right collapses a selection", {a, b, c, kShiftHome, kRight}, "abc", 3, 3},
        {"backspace removes a selection", {a, b, c, kShiftLeft, kShiftLeft, kBackspace}, "a", 1, 1},
        {"tab and return are not inserted", {a, b, kTab, kReturn}, "ab", 2, 2},
        {"a character is deleted whole", {{"\xc3\xa9"}, a, kLeft, kBackspace}, "a", 0, 0},
        {"select all, then type", {a, b, c, Command("a"), {"x"}}, "x", 1, 1},
        {"copy and paste",
         {a, b, c, Command("a"), Command("c"), kEnd, Command("v")},
         "abcabc",
         6,
         6},
        {"cut and paste", {a, b, c, kShiftLeft, Command("x"), kHome, Command("v")}, "cab", 1, 1},
    };
    for (const Case& test : cases) {
        window->Lock();
        // Each case starts from an empty text. The clipboard is not reset, so the cases that paste
        // first copy or cut their own text.
        control->SetText("");
        window->Unlock();
        Press(test.keys);
        window->Lock();
        // -1 is no valid offset, so a selection that was not filled in fails the checks.
        int32 start = -1, end = -1;
        control->TextView()->GetSelection(&start, &end);
        EXPECT_EQ(std::string(control->Text()), test.text) << test.name;
        EXPECT_EQ(start, test.start) << test.name;
        EXPECT_EQ(end, test.end) << test.name;
        window->Unlock();
    }
}

TEST_F(TextControlTest, ReturnReachesTheTextViewFiltersFirst) {
    ReturnTaker taker;
    window->Lock();
    // The control takes over the message, so the test does not delete it.
    control->SetMessage(new BMessage('invk'));
    control->TextView()->AddFilter(&taker);
    window->Unlock();
    // The "a" passes the filter and is typed; Return is taken before the control can send its
    // message.
    Press({{"a"}, kReturn});
    EXPECT_EQ(taker.taken, 1);
    EXPECT_EQ(Received('invk'), 0);

    window->Lock();
    // The filter is on the stack, so it has to be detached before the test ends and the window
    // closes.
    control->TextView()->RemoveFilter(&taker);
    window->Unlock();
    Press({kReturn});
    EXPECT_EQ(Received('invk'), 1) << "without the filter Return invokes the control";
    window->Lock();
    // Return invoked the control but left no line break in the text.
    EXPECT_EQ(std::string(control->Text()), "a");
    window->Unlock();
}

TEST_F(TextControlTest, EveryChangePostsTheModificationMessage) {
    window->Lock();
    control->SetModificationMessage(new BMessage('modi'));
    window->Unlock();
    // Two letters and a Backspace change the text, and Left just moves the caret: three messages
    // for four keys.
    Press({{"a"}, {"b"}, kBackspace, kLeft});
    EXPECT_EQ(Received('modi'), 3);
}

TEST_F(TextControlTest, ADisabledControlTakesNoInput) {
    window->Lock();
    control->SetText("word");
    control->SetEnabled(false);
    // SetUp gave the control the focus, and disabling it has to take that away, or keys would
    // still reach the text.
    EXPECT_FALSE(control->TextView()->IsFocus());
    window->Unlock();
    // The point is inside the control, right of its label, where a click would normally give the
    // text view the focus. The key after it shows that neither the click nor typing gets through.
    Click(token, BPoint(150, 37));
    Press({{"x"}});
    window->Lock();
    EXPECT_EQ(std::string(control->Text()), "word");
    EXPECT_FALSE(control->TextView()->IsFocus());
    window->Unlock();
}

} // namespace
