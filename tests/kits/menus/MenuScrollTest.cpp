// A menu taller than the screen: its window is at most the screen's height, and it scrolls
// with the wheel, with the pointer resting on a band at either end and with the keys, which
// keep the selected item in view; it opens at the marked item, and items far down can be
// chosen. A menu of every source in a large library opens and draws.
#include <gtest/gtest.h>

#include <functional>

#include "MenuField.h"
#include "MenuItem.h"
#include "MenuMetrics.h"
#include "MenuTestSupport.h"
#include "OS.h"
#include "PopUpMenu.h"

using namespace BPrivate::Headless;
using BPrivate::MenuMetrics::kBorder;
using BPrivate::MenuMetrics::kScrollBand;

namespace {

constexpr uint32 kChosen = 'chsr';
constexpr const char* kUp = "\x1e";
constexpr const char* kHome = "\x01";
constexpr const char* kEnd = "\x04";
constexpr const char* kReturn = "\n";
// The headless screen's height.
constexpr float kScreenHeight = 768;

// Reads the open menu with its window locked.
template <typename Result> Result WithMenuLocked(BMenu* menu, std::function<Result()> read) {
    BWindow* window = menu->Window();
    const bool locked = window != nullptr && window->Lock();
    const Result result = read();
    if (locked)
        window->Unlock();
    return result;
}

float ScrollOf(BMenu* menu) {
    return WithMenuLocked<float>(menu, [menu] { return menu->Bounds().top; });
}

bool WaitForScroll(BMenu* menu, const std::function<bool(float)>& reached) {
    const bigtime_t deadline = system_time() + 3000000;
    while (!reached(ScrollOf(menu))) {
        if (system_time() >= deadline)
            return false;
        snooze(5000);
    }
    return true;
}

// Whether the item shows whole between the scroll bands.
bool ItemShows(BMenu* menu, int32 index) {
    return WithMenuLocked<bool>(menu, [menu, index] {
        const BRect frame = menu->ItemAt(index)->Frame();
        const BRect bounds = menu->Bounds();
        return frame.top >= bounds.top + kScrollBand && frame.bottom <= bounds.bottom - kScrollBand;
    });
}

int32 SelectedIndex(BMenu* menu) {
    return WithMenuLocked<int32>(menu, [menu] { return menu->IndexOf(menu->SelectedItem()); });
}

class MenuScrollTest : public testing::Test {
protected:
    void SetUp() override { UseHeadless(); }
    void TearDown() override {
        if (window != nullptr)
            Close(window);
    }

    // A window with a field whose menu holds count sources, the one at marked marked.
    void ShowField(int32 count, int32 marked = 0) {
        window = new MessageWindow(BRect(100, 100, 399, 299));
        sources = new BPopUpMenu("Database");
        for (int32 index = 0; index < count; index++) {
            auto* message = new BMessage(kChosen);
            message->AddInt32("index", index);
            BString label("Source ");
            label << index + 1;
            sources->AddItem(new BMenuItem(label.String(), message));
        }
        sources->ItemAt(marked)->SetMarked(true);
        field = new BMenuField(BRect(10, 40, 130, 53), "Field", nullptr, sources);
        window->AddChild(field);
        token = ShowAndWait(window);
    }

    // Opens the field's menu with a click; returns its window's token.
    uint32 OpenMenu() {
        Click(token, BPoint(30, 45));
        const uint32 menuToken = WaitForWindowAt(BPoint(115, 160), token);
        EXPECT_NE(menuToken, 0u);
        EXPECT_TRUE(WaitForUpdate(menuToken));
        return menuToken;
    }

    int32 TakeChosen() {
        BMessage chosen;
        if (!window->Take(kChosen, &chosen))
            return -1;
        return chosen.GetInt32("index", -1);
    }

    MessageWindow* window = nullptr;
    BPopUpMenu* sources = nullptr;
    BMenuField* field = nullptr;
    uint32 token = 0;
};

} // namespace

TEST_F(MenuScrollTest, ATallMenuFitsTheScreenAndScrollsWithTheWheelAndTheBands) {
    ShowField(200);
    const uint32 menuToken = OpenMenu();
    const BRect frame = WindowFrame(menuToken);
    EXPECT_GE(frame.top, 0);
    EXPECT_LE(frame.bottom, kScreenHeight - 1);
    EXPECT_LE(LastImage(menuToken).height, kScreenHeight);
    EXPECT_EQ(ScrollOf(sources), kBorder - kScrollBand) << "opens at its start, below the top band";
    EXPECT_TRUE(ItemShows(sources, 0));
    EXPECT_FALSE(ItemShows(sources, 199));

    MouseMove(menuToken, BPoint(20, frame.Height() / 2));
    MouseWheel(menuToken, 2);
    ASSERT_TRUE(WaitForScroll(sources, [](float top) { return top > 0; }));
    const float afterWheel = ScrollOf(sources);

    // Resting on the bottom band scrolls on without further moves; leaving it stops.
    MouseMove(menuToken, BPoint(20, frame.Height() - 4));
    ASSERT_TRUE(WaitForScroll(sources, [afterWheel](float top) { return top > afterWheel + 60; }));
    MouseMove(menuToken, BPoint(20, frame.Height() / 2));
    const float stopped = ScrollOf(sources);
    snooze(200000);
    EXPECT_LE(ScrollOf(sources), stopped + 40) << "at most a tick already on its way";

    MouseMove(menuToken, BPoint(20, 4));
    ASSERT_TRUE(WaitForScroll(sources, [stopped](float top) { return top < stopped - 60; }));
    MouseMove(menuToken, BPoint(20, frame.Height() / 2));

    // The wheel goes no further than the end, where the last item can be chosen.
    MouseWheel(menuToken, 1000);
    ASSERT_TRUE(WaitForScroll(sources, [](float top) { return top > 3000; }));
    EXPECT_TRUE(ItemShows(sources, 199));
    EXPECT_FALSE(ItemShows(sources, 0));
    Click(menuToken, ItemPoint(sources, 198));
    EXPECT_EQ(TakeChosen(), 198);
    EXPECT_TRUE(WaitUntilGone(menuToken));
    EXPECT_STREQ(field->MenuItem()->Label(), "Source 199");
}

TEST_F(MenuScrollTest, KeysKeepTheSelectedItemInView) {
    ShowField(200);
    const uint32 menuToken = OpenMenu();
    struct Step {
        const char* key;
        int32 selected;
    };
    // Up from the first item wraps around to the last one.
    for (const Step& step : {Step{kEnd, 199}, Step{kHome, 0}, Step{kUp, 199}, Step{kUp, 198}}) {
        TypeKey(menuToken, step.key);
        ASSERT_TRUE(
            WaitForScroll(sources, [&](float) { return SelectedIndex(sources) == step.selected; }));
        EXPECT_TRUE(ItemShows(sources, step.selected)) << "item " << step.selected;
    }
    TypeKey(menuToken, kReturn);
    EXPECT_EQ(TakeChosen(), 198);
}

TEST_F(MenuScrollTest, AFieldsMenuOpensAtItsMarkedItem) {
    ShowField(300, 250);
    OpenMenu();
    EXPECT_TRUE(ItemShows(sources, 250));
    EXPECT_FALSE(ItemShows(sources, 0));
}

TEST_F(MenuScrollTest, AMenuOfFiftyThousandItemsOpensDrawsAndChoosesItsLast) {
    ShowField(50000);
    const uint32 menuToken = OpenMenu();
    EXPECT_LE(WindowFrame(menuToken).Height(), kScreenHeight - 1);
    const Image image = LastImage(menuToken);
    EXPECT_GT(image.height, 0);
    EXPECT_LE(image.height, kScreenHeight);
    TypeKey(menuToken, kEnd);
    ASSERT_TRUE(WaitForScroll(sources, [&](float) { return SelectedIndex(sources) == 49999; }));
    EXPECT_TRUE(ItemShows(sources, 49999));
    TypeKey(menuToken, kReturn);
    EXPECT_EQ(TakeChosen(), 49999);
    EXPECT_STREQ(field->MenuItem()->Label(), "Source 50000");
}
