/*
 * Gives the window tests views and windows that write down what reaches them, and helpers that
 * drive a window from the test's thread. Views turn each event into a short text such as "down
 * 15,17", and windows list the codes of their messages. Both lists are filled in the window's
 * thread, so a test first settles the window and then reads them under its lock. ShowAndWait comes
 * first, since its token addresses the window in later input calls; Close comes last and leaves
 * the pointer invalid.
 */
#include "TestWindow.h"

#include <gtest/gtest.h>

#include "DisplayServer.h"
#include "Looper.h"

void UseHeadless() {
    BPrivate::UseHeadlessDisplay();
}

namespace {
// Fractions are cut off towards zero, so 15.7 reads as 15.
std::string PointText(BPoint where) {
    return std::to_string(static_cast<int>(where.x)) + "," +
           std::to_string(static_cast<int>(where.y));
}
} // namespace

RecordingView::RecordingView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags) {}

// Copies the current message, because the window does not keep it beyond its dispatch. Without
// one, an empty message is stored, so that these events and messages keep matching indexes.
void RecordingView::Record(const std::string& event) {
    events.push_back(event);
    BMessage* current = Window()->CurrentMessage();
    currentMessages.push_back(current != nullptr ? *current : BMessage(0u));
}

void RecordingView::MouseDown(BPoint where) {
    Record("down " + PointText(where));
}

void RecordingView::MouseUp(BPoint where) {
    Record("up " + PointText(where));
}

void RecordingView::MouseMoved(BPoint where, uint32 transit, const BMessage*) {
    // The transit code is used directly as an index, so the order must match the values of the
    // platform's transit constants.
    static const char* const kTransits[] = {"entered", "inside", "exited", "outside"};
    Record(std::string("moved ") + kTransits[transit] + " " + PointText(where));
}

void RecordingView::KeyDown(const char* bytes, int32 numBytes) {
    Record("key " + std::string(bytes, numBytes));
}

void RecordingView::FrameResized(float width, float height) {
    // Skips Record, because a resize can come from a direct ResizeBy call with no message behind
    // it. This adds to events only, so a view that was resized no longer has matching indexes in
    // its two lists.
    events.push_back("resized " + PointText(BPoint(width, height)));
}

TestWindow::TestWindow(BRect frame, const char* title, uint32 flags)
    : BWindow(frame, title, B_TITLED_WINDOW, flags) {}

void TestWindow::MessageReceived(BMessage* message) {
    received.push_back(message->what);
    BWindow::MessageReceived(message);
}

bool TestWindow::QuitRequested() {
    quitRequests++;
    return allowQuit;
}

uint32 ShowAndWait(BWindow* window) {
    window->Show();
    uint32 token = window->ServerToken();
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_NE(token, 0u);
    Settle(window);
    return token;
}

void Settle(BWindow* window) {
    EXPECT_TRUE(BPrivate::Headless::WaitForUpdate(window->ServerToken()));
}

void Close(BWindow* window) {
    ASSERT_TRUE(window->Lock());
    window->Quit();
}

void PressKeys(BWindow* window, uint32 token, const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        BPrivate::Headless::SetModifiers(key.modifiers);
        BPrivate::Headless::TypeKey(token, key.bytes);
    }
    // The modifiers stay set on the display until changed, so they are released for whatever is
    // typed next.
    BPrivate::Headless::SetModifiers(0);
    Settle(window);
}

std::pair<int32, int32> SelectionOf(BTextView* view) {
    BWindow* window = view->Window();
    Settle(window);
    window->Lock();
    int32 start, end;
    view->GetSelection(&start, &end);
    window->Unlock();
    return {start, end};
}

// Goes halfway to the next character and half the line height down. With the view at x = 5 and
// characters starting at 10 and 18, x is 5 + 14 = 19. The next offset must be on the same line.
// The result is in window coordinates only for an unscrolled view placed directly in the window.
BPoint CharacterMiddle(BTextView* view, int32 offset) {
    BWindow* window = view->Window();
    window->Lock();
    float height = 0;
    const BPoint point = view->PointAt(offset, &height);
    const BPoint next = view->PointAt(offset + 1);
    const BPoint origin = view->Frame().LeftTop();
    window->Unlock();
    return BPoint(origin.x + (point.x + next.x) / 2, origin.y + point.y + height / 2);
}
