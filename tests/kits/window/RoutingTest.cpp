// Mouse and key routing: the deepest view under the pointer, the pressed view keeping the
// mouse, keys to the focus view after its filters, and what CurrentMessage holds.
#include <gtest/gtest.h>

#include "AppDefs.h"
#include "Button.h"
#include "MessageFilter.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

using Events = std::vector<std::string>;

// Puts "inner" inside "outer" and "other" to the right of them, with a gap between x = 200 and x =
// 210 that belongs to no view. Mouse positions in the tests are in window coordinates, recorded
// ones in the coordinates of the view: subtract 10,10 for outer, 30,30 for inner and 210,10 for
// other.
class RoutingTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 399, 299));
        outer = new RecordingView(BRect(10, 10, 200, 150), "outer");
        inner = new RecordingView(BRect(20, 20, 80, 80), "inner");
        other = new RecordingView(BRect(210, 10, 290, 150), "other");
        outer->AddChild(inner);
        window->AddChild(outer);
        window->AddChild(other);
        token = ShowAndWait(window);
    }
    void TearDown() override { Close(window); }

    // The recorded events, read with the window locked.
    Events EventsOf(RecordingView* view) {
        // Waits before locking, so that the input sent so far has been handled. The list is then
        // copied, which lets the caller compare it after the lock is released.
        Settle(window);
        window->Lock();
        Events events = view->events;
        window->Unlock();
        return events;
    }

    TestWindow* window;
    RecordingView* outer;
    RecordingView* inner;
    RecordingView* other;
    uint32 token;
};

// Counts each key press it is shown and swallows those whose text starts with 'x'. The count
// therefore tells a key stopped here from one that never arrived.
class KeyCounter : public BMessageFilter {
public:
    KeyCounter() : BMessageFilter(B_KEY_DOWN) {}
    filter_result Filter(BMessage* message, BHandler**) override {
        seen++;
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        return bytes[0] == 'x' ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    }
    int seen = 0;
};

} // namespace

// The press at (45, 47) is (15, 17) in inner. The release at (250, 50) lies over other but still
// goes to inner, as (250 - 30, 50 - 30) = (220, 20).
TEST_F(RoutingTest, MouseGoesToTheDeepestViewAndStaysWithThePressedView) {
    // inner's origin is at (30, 30) in the window.
    MouseDown(token, BPoint(45, 47));
    MouseMove(token, BPoint(250, 50));
    MouseUp(token, BPoint(250, 50));

    Events innerEvents = EventsOf(inner);
    ASSERT_FALSE(innerEvents.empty());
    EXPECT_EQ(innerEvents.front(), "down 15,17");
    EXPECT_EQ(innerEvents.back(), "up 220,20");
    // The pointer did pass over other, so moves may be recorded there; only the release must be
    // missing.
    for (const std::string& event : EventsOf(other))
        EXPECT_EQ(event.find("up"), std::string::npos) << event;
    EXPECT_TRUE(EventsOf(outer).empty());

    window->Lock();
    EXPECT_EQ(window->FindView(BPoint(45, 47)), inner);
    EXPECT_EQ(window->FindView(BPoint(15, 15)), outer);
    // This point lies in the gap beside outer and above both views, so no child is found.
    EXPECT_EQ(window->FindView(BPoint(205, 5)), nullptr);
    window->Unlock();
}

// With inner hidden, the click falls through to its parent and is reported in the parent's
// coordinates: (45 - 10, 47 - 10) = (35, 37).
TEST_F(RoutingTest, HiddenViewsTakeNoMouse) {
    window->Lock();
    inner->Hide();
    window->Unlock();
    Click(token, BPoint(45, 47));
    EXPECT_TRUE(EventsOf(inner).empty());
    EXPECT_EQ(EventsOf(outer), (Events{"down 35,37", "up 35,37"}));
}

// Entering a child counts as leaving its parent, although the pointer is still within the parent's
// frame: outer exits at (30, 30). An exit is reported in the coordinates of the view being left,
// so it can be negative: (15, 15) is (-15, -15) in inner.
TEST_F(RoutingTest, MovesReportEnteringAndLeavingViews) {
    MouseMove(token, BPoint(15, 15)); // outer only
    MouseMove(token, BPoint(40, 40)); // into inner
    MouseMove(token, BPoint(41, 40));
    MouseMove(token, BPoint(15, 15)); // back to outer
    EXPECT_EQ(EventsOf(inner),
              (Events{"moved entered 10,10", "moved inside 11,10", "moved exited -15,-15"}));
    EXPECT_EQ(EventsOf(outer),
              (Events{"moved entered 5,5", "moved exited 30,30", "moved entered 5,5"}));
}

// Clicking twice in one place raises the click count to 2; the click on another view with another
// button starts again at 1.
TEST_F(RoutingTest, CurrentMessageOfMouseDownHoldsButtonsClicksAndViewWhere) {
    Click(token, BPoint(45, 47));
    Click(token, BPoint(45, 47));
    Click(token, BPoint(250, 50), B_SECONDARY_MOUSE_BUTTON);
    Settle(window);

    window->Lock();
    std::vector<BMessage> innerMessages = inner->currentMessages;
    BMessage otherDown = other->currentMessages.at(0);
    window->Unlock();

    ASSERT_EQ(innerMessages.size(), 4u);
    // Each click records a down and an up, so index 2 is the second press.
    const BMessage& secondDown = innerMessages[2];
    EXPECT_EQ(secondDown.what, static_cast<uint32>(B_MOUSE_DOWN));
    EXPECT_EQ(secondDown.GetInt32("buttons", 0), B_PRIMARY_MOUSE_BUTTON);
    EXPECT_EQ(secondDown.GetInt32("clicks", 0), 2);
    BPoint where;
    ASSERT_EQ(secondDown.FindPoint("where", &where), B_OK);
    EXPECT_EQ(where, BPoint(15, 17));

    EXPECT_EQ(otherDown.GetInt32("buttons", 0), B_SECONDARY_MOUSE_BUTTON);
    EXPECT_EQ(otherDown.GetInt32("clicks", 0), 1);
}

TEST_F(RoutingTest, KeysGoToTheFocusViewAfterItsFilters) {
    KeyCounter filter;
    window->Lock();
    other->MakeFocus();
    other->AddFilter(&filter);
    window->Unlock();

    // The filter sees all three keys, but the view gets only "a" and "b".
    TypeText(token, "axb");
    EXPECT_EQ(EventsOf(other), (Events{"key a", "key b"}));
    EXPECT_TRUE(EventsOf(inner).empty());

    window->Lock();
    EXPECT_EQ(filter.seen, 3);
    EXPECT_EQ(window->CurrentFocus(), other);
    inner->MakeFocus();
    EXPECT_FALSE(other->IsFocus());
    // The filter lives on this test's stack while the window lives until TearDown, so it must be
    // taken out before the test returns.
    other->RemoveFilter(&filter);
    window->Unlock();
}

// A plain BView does nothing with Return, so the key passes on to the default button. The button's
// message then turns up in the window's list of received codes.
TEST_F(RoutingTest, ReturnThatTheFocusViewLeavesPressesTheDefaultButton) {
    auto* plain = new BView(BRect(0, 160, 50, 180), "plain", B_FOLLOW_NONE, B_NAVIGABLE);
    auto* button = new BButton(BRect(60, 160, 120, 175), "okay", "Okay", new BMessage('okay'));
    window->Lock();
    window->AddChild(plain);
    window->AddChild(button);
    button->MakeDefault(true);
    plain->MakeFocus();
    window->Unlock();
    TypeKey(token, "\n");
    Settle(window);
    window->Lock();
    EXPECT_EQ(window->received, std::vector<uint32>{'okay'});
    window->Unlock();
}

// The second Tab wraps from the last navigable view to the first. The fixture's recording views
// are not stops on the way.
TEST_F(RoutingTest, TabMovesTheFocusThroughTheNavigableViews) {
    auto* first = new BView(BRect(0, 160, 50, 180), "first", B_FOLLOW_NONE, B_NAVIGABLE);
    auto* second = new BView(BRect(60, 160, 110, 180), "second", B_FOLLOW_NONE, B_NAVIGABLE);
    window->Lock();
    window->AddChild(first);
    window->AddChild(second);
    first->MakeFocus();
    window->Unlock();
    TypeKey(token, "\t");
    Settle(window);
    window->Lock();
    EXPECT_EQ(window->CurrentFocus(), second);
    window->Unlock();
    TypeKey(token, "\t");
    Settle(window);
    window->Lock();
    EXPECT_EQ(window->CurrentFocus(), first);
    window->Unlock();
}
