// A text control and a menu field with the same divider, one above the other, line up: their
// labels start at the same column, and so do the texts in their fields.
#include <gtest/gtest.h>

#include "MenuField.h"
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "TestWindow.h"
#include "TextControl.h"

using namespace BPrivate::Headless;

namespace {

constexpr float kDivider = 60;

// The first column from left on whose rows top to bottom a pixel is nearly black (text, not
// the lighter lines of a frame); -1 when none.
int32 FirstDarkColumn(uint32 token, int32 left, int32 right, int32 top, int32 bottom) {
    for (int32 x = left; x <= right; x++) {
        for (int32 y = top; y <= bottom; y++) {
            const rgb_color pixel = PixelAt(token, x, y);
            if (pixel.red + pixel.green + pixel.blue < 150)
                return x;
        }
    }
    return -1;
}

TEST(LabelAlignment, TextAndMenuFieldsShareTheLabelAndTextInsets) {
    UseHeadless();
    TestWindow* window = new TestWindow(BRect(100, 100, 399, 199));
    auto* text = new BTextControl(BRect(10, 10, 200, 29), "text", "Hint:", "Hello", nullptr);
    text->SetDivider(kDivider);
    auto* menu = new BPopUpMenu("menu");
    menu->AddItem(new BMenuItem("Hello", nullptr));
    menu->ItemAt(0)->SetMarked(true);
    auto* field = new BMenuField(BRect(10, 40, 200, 59), "field", "Hint:", menu);
    field->SetDivider(kDivider);
    window->AddChild(text);
    window->AddChild(field);
    const uint32 token = ShowAndWait(window);

    struct Row {
        int32 top;
        int32 bottom;
    };
    const Row textRow{12, 27}, fieldRow{42, 57};
    const int32 divider = 10 + int32(kDivider);
    const int32 textLabel = FirstDarkColumn(token, 10, divider - 1, textRow.top, textRow.bottom);
    EXPECT_GT(textLabel, 10);
    EXPECT_EQ(FirstDarkColumn(token, 10, divider - 1, fieldRow.top, fieldRow.bottom), textLabel);
    // Past the fields' own borders, which are two pixels at most.
    const int32 textStart =
        FirstDarkColumn(token, divider + 2, divider + 20, textRow.top, textRow.bottom);
    EXPECT_GT(textStart, divider + 2);
    EXPECT_EQ(FirstDarkColumn(token, divider + 2, divider + 20, fieldRow.top, fieldRow.bottom),
              textStart);
    Close(window);
}

} // namespace
