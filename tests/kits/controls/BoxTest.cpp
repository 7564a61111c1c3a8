// The box: a view as label sits over the frame line, which runs through the label's middle
// and leaves a gap on either side of it.
#include <gtest/gtest.h>

#include "Box.h"
#include "TestWindow.h"

using namespace BPrivate::Headless;

namespace {

TEST(BoxTest, ALabelViewIsAChildAtTheTopLeft) {
    BBox box(BRect(10, 10, 200, 80), "Query");
    BView* label = new BView(BRect(0, 0, 60, 13), "Field", B_FOLLOW_NONE, B_WILL_DRAW);
    box.SetLabel(label);
    EXPECT_EQ(box.LabelView(), label);
    EXPECT_EQ(label->Parent(), &box);
    EXPECT_EQ(label->Frame().LeftTop(), BPoint(10, 0));
    box.SetLabel("Text");
    EXPECT_EQ(box.LabelView(), nullptr);
    EXPECT_EQ(box.CountChildren(), 0);
    EXPECT_STREQ(box.Label(), "Text");
}

TEST(BoxTest, TheFancyBorderIsATwoToneLine) {
    UseHeadless();
    TestWindow* window = new TestWindow(BRect(100, 100, 299, 199));
    BBox* plain = new BBox(BRect(10, 10, 90, 90), nullptr, B_FOLLOW_NONE, B_WILL_DRAW);
    BBox* labelled = new BBox(BRect(110, 10, 190, 90), nullptr, B_FOLLOW_NONE, B_WILL_DRAW);
    labelled->SetLabel(new BView(BRect(0, 0, 30, 13), "label", B_FOLLOW_NONE, 0));
    window->AddChild(plain);
    window->AddChild(labelled);
    uint32 token = ShowAndWait(window);
    window->Lock();
    const rgb_color background = plain->ViewColor();
    window->Unlock();

    auto brightness = [](rgb_color color) { return color.red + color.green + color.blue; };
    const int inside = brightness(background);
    // Dark on the edge, light just inside it.
    EXPECT_LT(brightness(PixelAt(token, 50, 10)), inside);
    EXPECT_GT(brightness(PixelAt(token, 50, 11)), inside);
    EXPECT_LT(brightness(PixelAt(token, 10, 50)), inside);
    // Beside the label the line runs through its middle: 6 pixels down.
    EXPECT_LT(brightness(PixelAt(token, 170, 16)), inside);
    EXPECT_EQ(brightness(PixelAt(token, 170, 10)), inside);
    // The label view stays where the box put it, from 120 to 150, with a gap of two pixels
    // in the line on either side.
    window->Lock();
    EXPECT_EQ(labelled->LabelView()->Frame(), BRect(10, 0, 40, 13));
    window->Unlock();
    for (int32 x : {118, 119, 151, 152})
        EXPECT_EQ(brightness(PixelAt(token, x, 16)), inside) << "at " << x;
    for (int32 x : {117, 153})
        EXPECT_LT(brightness(PixelAt(token, x, 16)), inside) << "at " << x;
    Close(window);
}

} // namespace
