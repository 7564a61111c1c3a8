// A read-only text in a scroll view, as the program's result view is: the keys scroll it,
// the focus shows on the scroll view's border, and when the view is resized the text wraps to
// the new width with the line that was at the top still there.
#include <gtest/gtest.h>

#include <string>

#include "ScrollView.h"
#include "TestWindow.h"
#include "TextView.h"

using namespace BPrivate::Headless;

namespace {

class TextViewScrollTest : public testing::Test {
protected:
    void SetUp() override {
        UseHeadless();
        window = new TestWindow(BRect(100, 100, 399, 299));
        view = new BTextView(BRect(10, 10, 285, 189), "text", BRect(2, 2, 273, 0),
                             B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE);
        view->MakeEditable(false);
        window->AddChild(
            new BScrollView("scroll", view, B_FOLLOW_ALL_SIDES, 0, false, true, B_FANCY_BORDER));
        token = ShowAndWait(window);
        std::string text;
        for (int line = 1; line <= 60; line++)
            text += "Line " + std::to_string(line) + " of a text that wraps in a narrow view.\n";
        window->Lock();
        view->SetText(text.c_str());
        view->MakeFocus(true);
        line = view->LineHeight(0);
        window->Unlock();
        Settle(window);
    }
    void TearDown() override { Close(window); }

    float Top() {
        Settle(window);
        window->Lock();
        const float top = view->Bounds().top;
        window->Unlock();
        return top;
    }

    void Key(const char* bytes) {
        TypeKey(token, bytes);
        Settle(window);
    }

    TestWindow* window;
    BTextView* view;
    uint32 token;
    float line = 0;
};

TEST_F(TextViewScrollTest, TheKeysScrollAReadOnlyText) {
    Key("\x1f");
    EXPECT_EQ(Top(), line) << "Down, one line";
    Key("\x1e");
    EXPECT_EQ(Top(), 0) << "Up";
    Key("\x0c");
    const float page = Top();
    EXPECT_GT(page, 150 - line) << "Page Down, a page less a line";
    EXPECT_LE(page, 200 - line);
    Key("\x0c");
    EXPECT_EQ(Top(), 2 * page);
    Key("\x0b");
    EXPECT_EQ(Top(), page) << "Page Up";
    Key("\x04");
    window->Lock();
    const float end = view->Bounds().top;
    const float bottom = view->PointAt(view->TextLength()).y;
    EXPECT_LE(bottom, view->Bounds().bottom) << "End shows the last line";
    window->Unlock();
    EXPECT_GT(end, 2 * page);
    Key("\x1f");
    EXPECT_EQ(Top(), end) << "nothing beyond the end";
    Key("\x01");
    EXPECT_EQ(Top(), 0) << "Home";
}

TEST_F(TextViewScrollTest, ResizedTheTextWrapsAnewWithTheTopLineKept) {
    for (int i = 0; i < 20; i++)
        TypeKey(token, "\x1f");
    EXPECT_EQ(Top(), 20 * line);
    window->Lock();
    const int32 topOffset = view->OffsetAt(BPoint(4, view->Bounds().top + 2 + line / 2));
    const int32 linesBefore = view->CountLines();
    window->Unlock();

    for (const float width : {200.0f, 300.0f}) {
        UserResize(token, width, 200);
        Settle(window);
        window->Lock();
        EXPECT_EQ(view->CountLines() == linesBefore, width == 300) << "wrapped at " << width;
        // The line holding the old top offset is the top line now.
        const float lineTop = view->PointAt(topOffset).y - 2;
        EXPECT_EQ(view->Bounds().top, lineTop) << width;
        window->Unlock();
    }
}

TEST_F(TextViewScrollTest, TheScrollViewShowsTheFocusOfItsText) {
    // The focus mark is drawn inside the scroll view's outer border ring.
    window->Lock();
    const BRect frame = view->Parent()->Frame();
    window->Unlock();
    auto ring = [&] {
        Settle(window);
        return PixelAt(token, int32(frame.left) + 1, 60);
    };
    const rgb_color focused = ring();
    window->Lock();
    view->MakeFocus(false);
    window->Unlock();
    const rgb_color unfocused = ring();
    EXPECT_EQ(focused.blue, 229);
    EXPECT_NE(unfocused.blue, 229);
}

} // namespace
