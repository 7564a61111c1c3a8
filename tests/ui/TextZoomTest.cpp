// The result view's text zoom: the steps, the keys and wheel turns that ask for them, and the
// view that sizes its definition and keeps the zoom in the settings file.
#include <gtest/gtest.h>

#include "Font.h"
#include "InterfaceDefs.h"
#include "Ports.h"
#include "ProgramTest.h"
#include "TestHome.h"
#include "ui/DTextView.h"
#include "ui/TextZoom.h"

using namespace BPrivate::Headless;

namespace {

// NextZoom needs no window, so the list is checked on plain numbers; the later tests go through
// the view.
TEST(TextZoomSteps, GoUpAndDownTheListFromAnyZoom) {
    struct Case {
        int32 from;
        ZoomStep step;
        int32 to;
    };
    // From a listed zoom a step goes to its neighbour, and from one in between to the nearest
    // listed zoom in that direction: 105 goes in to 110 and out to 100, 67 goes out to 50. At the
    // ends, 300 and 50, the step changes nothing. Reset gives 100, from 250 too.
    const Case cases[] = {
        {100, ZoomStep::In, 110},  {100, ZoomStep::Out, 90},    {110, ZoomStep::In, 125},
        {300, ZoomStep::In, 300},  {50, ZoomStep::Out, 50},     {105, ZoomStep::In, 110},
        {105, ZoomStep::Out, 100}, {250, ZoomStep::Reset, 100}, {67, ZoomStep::Out, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextZoom(c.from, c.step), c.to) << c.from << " step " << int(c.step);
}

TEST(TextZoomSteps, OnlyControlWithPlusMinusOrZeroIsAZoomKey) {
    ZoomStep step{};
    EXPECT_TRUE(ZoomStepOfKey("+", B_CONTROL_KEY, &step));
    EXPECT_EQ(step, ZoomStep::In);
    // On many keyboards plus is Shift with the equals key, so "=" counts as plus and Shift beside
    // Control does not spoil the match.
    EXPECT_TRUE(ZoomStepOfKey("=", B_CONTROL_KEY | B_SHIFT_KEY, &step));
    EXPECT_EQ(step, ZoomStep::In);
    EXPECT_TRUE(ZoomStepOfKey("-", B_CONTROL_KEY, &step));
    EXPECT_EQ(step, ZoomStep::Out);
    EXPECT_TRUE(ZoomStepOfKey("0", B_CONTROL_KEY, &step));
    EXPECT_EQ(step, ZoomStep::Reset);
    EXPECT_FALSE(ZoomStepOfKey("+", 0, &step)) << "typed text";
    EXPECT_FALSE(ZoomStepOfKey("+", B_COMMAND_KEY, &step)) << "Alt is the menus' key";
    EXPECT_FALSE(ZoomStepOfKey("c", B_CONTROL_KEY, &step));
    // A key may come with no bytes at all, which must be refused like any other key.
    EXPECT_FALSE(ZoomStepOfKey("", B_CONTROL_KEY, &step));
}

class TextZoomTest : public ProgramTest {
public:
    // The size of the definition's font at offset.
    float SizeAt(int32 offset) {
        // The font is read inside Locked and only its size leaves, so nothing of the view is used
        // after the lock is given up.
        return Locked([&] {
            BFont font;
            window->textView->GetFontAndColor(offset, &font, nullptr);
            return font.Size();
        });
    }
    void FocusResults() {
        Locked([&] { window->textView->MakeFocus(true); });
    }
    // The modifiers are set before the turn and cleared only after Settle; cleared sooner, the
    // program could handle the turn without Control, and left set, they would colour the next
    // input.
    void Wheel(float delta, uint32 modifiers) {
        // Bounds moves with scrolling, so the middle is taken from both edges and not from half
        // the height; MouseMove then needs it in the window's coordinates.
        const BPoint over = Locked([&] {
            const BRect bounds = window->textView->Bounds();
            return window->textView->ConvertToWindow(
                BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
        });
        MouseMove(token, over);
        SetModifiers(modifiers);
        MouseWheel(token, delta);
        Settle();
        SetModifiers(0);
    }
};

// Far into a long definition, laid out only where it was shown, the first character of the
// line at the top stays where it was as the text grows.
TEST_F(TextZoomTest, ZoomingKeepsTheTopLineFarIntoALongDefinition) {
    StartWithSources();
    std::string definition;
    // Each 150th word ends a line (words 149, 299 and so on), so the text has long paragraphs that
    // wrap anew when the font grows.
    for (int word = 0; definition.size() < 200000; word++)
        definition += "word" + std::to_string(word) + (word % 150 == 149 ? "\n" : " ");
    ShowDefinitions({definition}, "nothing");
    FocusResults();
    const auto [top, shown] = Locked([&] {
        BTextView* view = window->textView;
        view->ScrollTo(0, view->TextRect().Height() * 0.7f);
        // The offset names the character at the left of the top line; shown is how far that line
        // starts from the view's top, below zero when it is partly scrolled away.
        const int32 offset = view->OffsetAt(BPoint(0, view->Bounds().top));
        return std::make_pair(offset, view->PointAt(offset).y - view->Bounds().top);
    });
    Type("+", B_CONTROL_KEY);
    // C++17 does not let a lambda capture structured bindings directly, so both are copied under
    // their own names.
    Locked([&, top = top, shown = shown] {
        BTextView* view = window->textView;
        EXPECT_GT(view->Bounds().top, 0);
        EXPECT_FLOAT_EQ(view->PointAt(top).y - view->Bounds().top, shown);
    });
}

// The zoom goes 100, 110, 125, 110, 100 by keys and then 110, 110, 100, 90 by the wheel; the last
// value is the one looked for in the file.
TEST_F(TextZoomTest, KeysAndTheWheelWithControlZoomTheTextAndTheFileKeepsIt) {
    StartWithSources();
    ShowDefinitions({"a word and {link} here"}, "word");
    const float plain = be_plain_font->Size();
    FocusResults();

    Type("+", B_CONTROL_KEY);
    EXPECT_FLOAT_EQ(SizeAt(0), plain * 1.1f);
    Locked([&] {
        BFont font;
        rgb_color colour;
        // Offset 3 is the "o" of "word", which starts at 2. Offset 12 falls in "link" whether or
        // not the braces are shown.
        window->textView->GetFontAndColor(3, &font, nullptr);
        EXPECT_EQ(font.Face(), B_BOLD_FACE) << "the searched word stays bold";
        window->textView->GetFontAndColor(12, &font, &colour);
        EXPECT_EQ(colour.blue, 255) << "the link stays blue";
        EXPECT_FLOAT_EQ(font.Size(), plain * 1.1f);
    });
    Type("=", B_CONTROL_KEY);
    EXPECT_FLOAT_EQ(SizeAt(0), plain * 1.25f);
    Type("-", B_CONTROL_KEY);
    EXPECT_FLOAT_EQ(SizeAt(0), plain * 1.1f);
    Type("0", B_CONTROL_KEY);
    EXPECT_FLOAT_EQ(SizeAt(0), plain);

    // A negative turn enlarges the text and a positive one shrinks it.
    Wheel(-1, B_CONTROL_KEY);
    EXPECT_FLOAT_EQ(SizeAt(0), plain * 1.1f);
    Wheel(1, 0);
    EXPECT_FLOAT_EQ(SizeAt(0), plain * 1.1f) << "the wheel alone scrolls";
    Wheel(1, B_CONTROL_KEY);
    Wheel(1, B_CONTROL_KEY);
    EXPECT_FLOAT_EQ(SizeAt(0), plain * 0.9f);

    Quit();
    // The whole file is compared, so keeping the zoom may add its line but not alter the other
    // settings.
    EXPECT_EQ(ReadFileText(SettingsPath()), SettingsText() + "TextZoom: 90\n");
}

TEST_F(TextZoomTest, TheZoomOfTheSettingsFileSizesTheFirstDefinition) {
    // No key or wheel turn follows, so the size of 1.5 can come only from the file's 150.
    Start(SettingsText() + "TextZoom: 150\n",
          LibraryText({TestSource{"Only", "remote", FindFreePort()}}));
    ShowDefinitions({"a word"}, "word");
    EXPECT_FLOAT_EQ(SizeAt(0), be_plain_font->Size() * 1.5f);
}

} // namespace
