// Cursors: the platform's 68-byte cursor data as the display takes it, and the cursor a
// window shows for the view under the pointer.
#include <gtest/gtest.h>

#include "Cursor.h"
#include "CursorShape.h"
#include "TestWindow.h"
#include "ui/HandCursor.h"

using namespace BPrivate::Headless;

namespace {} // namespace

TEST(CursorTest, TheHandCursorKeepsItsBitsAndHotSpot) {
    BCursor hand(kHandCursor);
    ASSERT_EQ(hand.InitCheck(), B_OK);
    const BPrivate::CursorShape& shape = *hand.Shape();
    EXPECT_EQ(shape.system, BPrivate::SystemCursor::None);
    EXPECT_EQ(shape.hotX, 2);
    EXPECT_EQ(shape.hotY, 2);
    // Row 9: colour 3C21 within mask 3FFF.
    EXPECT_EQ(shape.data[18], 0x3c);
    EXPECT_EQ(shape.data[19], 0x21);
    EXPECT_EQ(shape.mask[18], 0x3f);
    EXPECT_EQ(shape.mask[19], 0xff);
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(shape.data[i] & ~shape.mask[i], 0) << "byte " << i;
}

TEST(CursorTest, ColourBitsOutsideTheMaskAreCleared) {
    uint8 data[68] = {16, 1, 0, 0};
    data[4] = 0xff;  // colour row 0: all black
    data[36] = 0x0f; // mask row 0: only the right half opaque
    BCursor cursor(data);
    EXPECT_EQ(cursor.Shape()->data[0], 0x0f);
    EXPECT_EQ(cursor.Shape()->mask[0], 0x0f);
}

TEST(CursorTest, DataOfAnotherFormatGivesTheDefaultCursor) {
    uint8 data[68] = {32, 1};
    BCursor cursor(data);
    EXPECT_NE(cursor.InitCheck(), B_OK);
    EXPECT_EQ(cursor.Shape()->system, BPrivate::SystemCursor::Arrow);
    EXPECT_EQ(B_CURSOR_I_BEAM->Shape()->system, BPrivate::SystemCursor::IBeam);
}

TEST(CursorTest, TheWindowShowsTheCursorOfTheViewUnderThePointer) {
    UseHeadless();
    BCursor hand(kHandCursor);
    auto* window = new TestWindow();
    auto* plain = new RecordingView(BRect(0, 0, 49, 49), "plain");
    auto* linked = new RecordingView(BRect(50, 0, 99, 49), "linked");
    auto* child = new RecordingView(BRect(10, 10, 20, 20), "child");
    linked->AddChild(child);
    window->AddChild(plain);
    window->AddChild(linked);
    window->Lock();
    linked->SetViewCursor(&hand);
    window->Unlock();
    uint32 token = ShowAndWait(window);

    MouseMove(token, BPoint(65, 15)); // over the child: its parent's cursor
    Settle(window);
    EXPECT_EQ(WindowCursor(token), hand.Shape());
    MouseMove(token, BPoint(5, 5));
    Settle(window);
    EXPECT_EQ(WindowCursor(token), nullptr);

    window->Lock();
    plain->SetViewCursor(B_CURSOR_I_BEAM);
    window->Unlock();
    Settle(window);
    EXPECT_EQ(WindowCursor(token), B_CURSOR_I_BEAM->Shape());
    Close(window);
}
