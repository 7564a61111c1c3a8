// The text view in a window: selecting with the mouse, keys of a multi-line view, and what
// it draws.
#include <gtest/gtest.h>

#include <string>

#include "TestWindow.h"
#include "TextView.h"

using namespace BPrivate::Headless;

namespace {

// Takes MouseMoved over without calling the text view's, as the program's result view does.
class HoverTextView : public BTextView {
public:
    using BTextView::BTextView;
    void MouseMoved(BPoint, uint32, const BMessage*) override { moves++; }
    int moves = 0;
};

class TextViewWindowTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 399, 199));
        view = new HoverTextView(BRect(10, 10, 289, 89), "text", BRect(2, 2, 277, 0), B_FOLLOW_NONE,
                                 B_WILL_DRAW);
        window->AddChild(view);
        token = ShowAndWait(window);
        window->Lock();
        view->SetText("alpha beta gamma\nsecond line");
        window->Unlock();
    }
    void TearDown() override {
        SetModifiers(0);
        Close(window);
    }

    // The window point at the middle of the character at offset.
    BPoint At(int32 offset) { return CharacterMiddle(view, offset); }

    std::pair<int32, int32> Selection() { return SelectionOf(view); }

    TestWindow* window;
    HoverTextView* view;
    uint32 token;
};

TEST_F(TextViewWindowTest, DraggingSelectsEvenWhenMouseMovedIsTakenOver) {
    MouseDown(token, At(1) - BPoint(2, 0));
    MouseMove(token, At(5));
    MouseMove(token, At(8) - BPoint(2, 0));
    MouseUp(token, At(8) - BPoint(2, 0));
    EXPECT_EQ(Selection(), std::make_pair(1, 8));
    window->Lock();
    EXPECT_GE(view->moves, 2);
    window->Unlock();

    // Dragging back past the start selects from there to where the drag began.
    MouseDown(token, At(8) - BPoint(2, 0));
    MouseMove(token, At(2) - BPoint(2, 0));
    MouseUp(token, At(2) - BPoint(2, 0));
    EXPECT_EQ(Selection(), std::make_pair(2, 8));
}

TEST_F(TextViewWindowTest, ClicksPlaceTheCaretSelectWordsAndShiftExtends) {
    Click(token, At(7) - BPoint(2, 0));
    EXPECT_EQ(Selection(), std::make_pair(7, 7));
    Click(token, At(7));
    EXPECT_EQ(Selection(), std::make_pair(6, 10)) << "a double click selects the word";

    Click(token, At(1) - BPoint(2, 0));
    Settle(window);
    SetModifiers(B_SHIFT_KEY);
    Click(token, At(14) - BPoint(2, 0));
    SetModifiers(0);
    EXPECT_EQ(Selection(), std::make_pair(1, 14));
}

TEST_F(TextViewWindowTest, AViewThatIsNotSelectableIgnoresTheMouse) {
    window->Lock();
    view->MakeSelectable(false);
    view->Select(2, 4);
    window->Unlock();
    Click(token, At(8));
    EXPECT_EQ(Selection(), std::make_pair(2, 4));
}

TEST_F(TextViewWindowTest, KeysOfAMultiLineView) {
    window->Lock();
    view->MakeFocus();
    view->Select(2, 2);
    window->Unlock();
    TypeKey(token, "\x1f"); // down: the same place on the next line
    EXPECT_EQ(Selection(), std::make_pair(19, 19));
    TypeKey(token, "\x1e"); // up
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    TypeKey(token, "\n");
    TypeKey(token, "\t");
    Settle(window);
    window->Lock();
    EXPECT_EQ(std::string(view->Text()), "al\n\tpha beta gamma\nsecond line");
    EXPECT_EQ(view->CountLines(), 3);
    window->Unlock();
}

TEST_F(TextViewWindowTest, DrawsTheTextAndTheSelection) {
    window->Lock();
    view->Select(0, 5);
    const rgb_color background = view->ViewColor();
    const float height = view->LineHeight(0);
    window->Unlock();
    Settle(window);
    // Count the pixels of each kind along the first line's middle row, over "alpha" and over
    // "beta": the first is highlighted, the second is not, and both have text.
    const int32 y = int32(10 + 2 + height / 2);
    const BPoint betaStart = At(6), betaEnd = At(9);
    const BPoint alphaStart = At(0), alphaEnd = At(4);
    int highlighted = 0, plain = 0, ink = 0;
    for (int32 x = int32(alphaStart.x); x <= int32(alphaEnd.x); x++) {
        rgb_color pixel = PixelAt(token, x, y);
        highlighted += pixel != background && pixel.red > 100;
    }
    for (int32 x = int32(betaStart.x); x <= int32(betaEnd.x); x++) {
        rgb_color pixel = PixelAt(token, x, y);
        plain += pixel == background;
        ink += pixel.red < 100;
    }
    EXPECT_GT(highlighted, 0);
    EXPECT_GT(plain, 0);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(PixelAt(token, 200, int32(10 + 2 + height * 3)), background);
}

} // namespace
