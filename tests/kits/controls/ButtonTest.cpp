// The button: a click posts its message (to the window, or to the target), a disabled button
// ignores the mouse, and the button looks pressed only while the mouse is held inside it.
#include <gtest/gtest.h>

#include "Button.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

// Keeps the messages it gets.
class MessageWindow : public TestWindow {
public:
    void MessageReceived(BMessage* message) override {
        // The message is copied, so a test can still read its fields after this call has returned.
        messages.push_back(*message);
        TestWindow::MessageReceived(message);
    }
    std::vector<BMessage> messages;
};

class Collector : public BHandler {
public:
    void MessageReceived(BMessage* message) override { received.push_back(message->what); }
    std::vector<uint32> received;
};

class ButtonTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new MessageWindow();
        button = new BButton(BRect(230, 28, 250, 43), "Button", ">>", new BMessage('term'));
        window->AddChild(button);
        token = ShowAndWait(window);
    }
    void TearDown() override { Close(window); }

    // Settles the window before taking the lock, so that a message a click has just posted is
    // counted too.
    size_t Count() {
        Settle(window);
        window->Lock();
        size_t count = window->messages.size();
        window->Unlock();
        return count;
    }

    // A pixel of the bevel's inner top edge: light when raised, dark when pressed.
    uint8 EdgeBrightness() {
        // The button's frame is (230, 28) to (250, 43), so (235, 29) lies one row below its top
        // edge and five columns in from the left.
        Settle(window);
        return PixelAt(token, 235, 29).red;
    }

    // Both points are on row 35: x 240 is within the button's 230 to 250, x 280 is 30 pixels past
    // its right edge.
    const BPoint inside{240, 35};
    const BPoint outside{280, 35};
    MessageWindow* window;
    BButton* button;
    uint32 token;
};

TEST_F(ButtonTest, AClickPostsItsMessageToTheWindow) {
    Click(token, inside);
    // An ASSERT, since messages[0] is read next and must exist. It stands before Lock, so a
    // failure does not leave the window locked.
    ASSERT_EQ(Count(), 1u);
    window->Lock();
    // A reference into the window's own vector, so the lock is held until the last check on it.
    const BMessage& message = window->messages[0];
    EXPECT_EQ(message.what, uint32('term'));
    void* source = nullptr;
    EXPECT_EQ(message.FindPointer("source", &source), B_OK);
    EXPECT_EQ(source, button);
    EXPECT_TRUE(message.HasField("when"));
    window->Unlock();
}

TEST_F(ButtonTest, ATargetGetsTheMessageInstead) {
    Collector collector;
    window->Lock();
    // The collector joins the window first, because a handler is reached through the looper it
    // belongs to.
    window->AddHandler(&collector);
    button->SetTarget(&collector);
    window->Unlock();
    Click(token, inside);
    EXPECT_EQ(Count(), 0u);
    window->Lock();
    EXPECT_EQ(collector.received, std::vector<uint32>{'term'});
    // The collector is on the stack and the window is closed later, in TearDown, so it has to
    // leave the window here.
    window->RemoveHandler(&collector);
    window->Unlock();
}

TEST_F(ButtonTest, ADisabledButtonIgnoresClicks) {
    window->Lock();
    button->SetEnabled(false);
    window->Unlock();
    // Measured after disabling, so the comparison is between two pictures of a disabled button,
    // whatever its shades are.
    const uint8 raised = EdgeBrightness();
    MouseDown(token, inside);
    EXPECT_EQ(EdgeBrightness(), raised) << "no pressed look";
    MouseUp(token, inside);
    EXPECT_EQ(Count(), 0u);

    // The same click at the same point now counts, which shows that the zero above came from the
    // disabled state and not from a missed button.
    window->Lock();
    button->SetEnabled(true);
    window->Unlock();
    Click(token, inside);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(ButtonTest, ItLooksPressedOnlyWhileHeldInsideAndInvokesOnlyThere) {
    const uint8 raised = EdgeBrightness();
    MouseDown(token, inside);
    const uint8 pressed = EdgeBrightness();
    EXPECT_LT(pressed, raised);
    MouseMove(token, outside);
    EXPECT_EQ(EdgeBrightness(), raised);
    MouseMove(token, inside);
    EXPECT_EQ(EdgeBrightness(), pressed);
    // The button was last pressed inside and has been left and entered again; what decides is
    // where the release happens.
    MouseMove(token, outside);
    MouseUp(token, outside);
    EXPECT_EQ(Count(), 0u) << "released outside";
    EXPECT_EQ(EdgeBrightness(), raised);
}

} // namespace
