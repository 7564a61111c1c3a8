// Keys with Command held: window shortcuts, then shortcut handlers (menus), then the
// built-in Command+Q and Command+W; whatever none of them takes reaches the focus view.
#include <gtest/gtest.h>

#include "AppDefs.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

// Records each key offered to it and claims only takenKey, by returning true. A key in calls has
// therefore got past the window's own shortcuts.
class RecordingHandler : public BPrivate::ShortcutHandler {
public:
    bool HandleShortcut(uint32 key, uint32 modifiers) override {
        calls.push_back({key, modifiers});
        return key == takenKey;
    }
    uint32 takenKey = 0;
    std::vector<std::pair<uint32, uint32>> calls;
};

class ShortcutTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow();
        focus = new RecordingView(BRect(0, 0, 50, 50), "focus");
        window->AddChild(focus);
        // The shortcuts are added with no modifiers, yet they fire only with Command held: Command
        // is implied.
        window->AddShortcut('s', 0, new BMessage('save'));
        window->AddShortcut(':', 0, new BMessage('coln'));
        window->AddShortcut(B_LEFT_ARROW, 0, new BMessage('pvdf'));
        window->AddShortcutHandler(&handler);
        focus->MakeFocus();
        token = ShowAndWait(window);
    }
    // Does by hand what Close does, because the handler has to be removed under the same lock that
    // Quit ends. The modifiers belong to the display and would otherwise stay held for the next
    // test.
    void TearDown() override {
        SetModifiers(0);
        window->Lock();
        window->RemoveShortcutHandler(&handler);
        window->Quit();
    }

    // Types the key with the modifiers and returns the codes the window received.
    std::vector<uint32> Press(const char* bytes, uint32 modifiers) {
        SetModifiers(modifiers);
        TypeKey(token, bytes);
        Settle(window);
        window->Lock();
        std::vector<uint32> received;
        // The swap empties the window's list, so each Press returns only the codes its own key
        // caused.
        received.swap(window->received);
        window->Unlock();
        return received;
    }

    // Does not wait for anything itself; Press has already settled the window by the time this is
    // called.
    std::vector<std::string> FocusEvents() {
        window->Lock();
        std::vector<std::string> events = focus->events;
        window->Unlock();
        return events;
    }

    TestWindow* window;
    RecordingView* focus;
    RecordingHandler handler;
    uint32 token;
};

} // namespace

TEST_F(ShortcutTest, CommandKeyCombinationsPostTheShortcutMessage) {
    struct Case {
        const char* bytes;
        uint32 modifiers;
        uint32 expected;
    };
    const Case cases[] = {
        {"s", B_COMMAND_KEY, 'save'},
        {"S", B_COMMAND_KEY, 'save'},               // compared without case
        {":", B_COMMAND_KEY | B_SHIFT_KEY, 'coln'}, // Shift typed the colon
        {"\x1c", B_COMMAND_KEY, 'pvdf'},            // Command+Left arrow
        {"\x1c", B_COMMAND_KEY | B_LEFT_COMMAND_KEY, 'pvdf'},
    };
    // A single expected code also shows that the shortcut's message was posted exactly once per
    // key.
    for (const Case& key : cases)
        EXPECT_EQ(Press(key.bytes, key.modifiers), std::vector<uint32>{key.expected}) << key.bytes;
    EXPECT_TRUE(FocusEvents().empty());
}

// Shift counts for a letter: Command+Shift+S is not the shortcut for 's', whereas the colon above
// matched with Shift held. A key no one takes reaches the focus view even with Command held.
TEST_F(ShortcutTest, OtherModifiersOrNoneLeaveTheKeyToTheFocusView) {
    EXPECT_TRUE(Press("S", B_COMMAND_KEY | B_SHIFT_KEY).empty());
    EXPECT_TRUE(Press("s", B_COMMAND_KEY | B_CONTROL_KEY).empty());
    EXPECT_TRUE(Press("s", 0).empty());
    EXPECT_EQ(FocusEvents(), (std::vector<std::string>{"key S", "key s", "key s"}));
}

// For '1', Num Lock and Shift are stripped and the handler sees Command alone, while Control is
// kept. Command+S is missing from the calls because the window's shortcut took it first.
TEST_F(ShortcutTest, HandlersSeeWhatTheWindowLeftWithNormalisedModifiers) {
    window->Lock();
    handler.takenKey = '1';
    window->Unlock();
    EXPECT_TRUE(Press("1", B_COMMAND_KEY | B_SHIFT_KEY | B_NUM_LOCK).empty());
    EXPECT_TRUE(Press("1", B_COMMAND_KEY | B_CONTROL_KEY).empty());
    EXPECT_TRUE(Press("s", B_COMMAND_KEY).size() == 1);
    window->Lock();
    auto calls = handler.calls;
    window->Unlock();
    using Call = std::pair<uint32, uint32>;
    EXPECT_EQ(calls,
              (std::vector<Call>{{'1', B_COMMAND_KEY}, {'1', B_COMMAND_KEY | B_CONTROL_KEY}}));
    EXPECT_TRUE(FocusEvents().empty());
}

TEST_F(ShortcutTest, CommandQAndWAskTheWindowToQuitUnlessClaimed) {
    window->Lock();
    // Refusing to quit keeps the window alive; otherwise the first Command+Q would close it under
    // the rest of the test.
    window->allowQuit = false;
    window->Unlock();
    Press("q", B_COMMAND_KEY);
    Press("w", B_COMMAND_KEY);
    window->Lock();
    handler.takenKey = 'q';
    window->Unlock();
    Press("q", B_COMMAND_KEY);
    window->Lock();
    // Only the first Q and the W count. The last Q was claimed by the handler, so it never became
    // a request to quit.
    EXPECT_EQ(window->quitRequests, 2);
    window->allowQuit = true;
    window->Unlock();
}
