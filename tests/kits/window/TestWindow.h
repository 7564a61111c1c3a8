// Windows and views for tests on the headless display: they record what reaches them, and
// helpers show a window and wait until it has handled what was posted to it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "HeadlessDisplay.h"
#include "Message.h"
#include "TextView.h"
#include "View.h"
#include "Window.h"

// Chooses the headless display; call before the first window of the test.
void UseHeadless();

// A view that records its hooks as text ("down 5,7", "key a") and the messages that were
// current during them.
class RecordingView : public BView {
public:
    RecordingView(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                  uint32 flags = B_WILL_DRAW);

    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void FrameResized(float width, float height) override;

    std::vector<std::string> events;
    std::vector<BMessage> currentMessages;

private:
    void Record(const std::string& event);
};

class TestWindow : public BWindow {
public:
    explicit TestWindow(BRect frame = BRect(100, 100, 399, 299), const char* title = "Test",
                        uint32 flags = 0);

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    std::vector<uint32> received;
    bool allowQuit = true;
    int quitRequests = 0;
};

// Shows the window and waits until it has drawn; returns its server token.
uint32 ShowAndWait(BWindow* window);
// Waits until the window has handled everything posted to it and drawn.
void Settle(BWindow* window);
// Quits the window from the test's thread.
void Close(BWindow* window);

// A key as the headless display sends it: its bytes and the modifiers held with it.
struct Key {
    const char* bytes;
    uint32 modifiers = 0;
};
// Types the keys, each with its modifiers held, and waits until the window has handled them.
void PressKeys(BWindow* window, uint32 token, const std::vector<Key>& keys);
// The text view's selection once its window has handled what was posted to it.
std::pair<int32, int32> SelectionOf(BTextView* view);
// The window point at the middle of the character at offset of a text view placed in the
// window's top view.
BPoint CharacterMiddle(BTextView* view, int32 offset);
