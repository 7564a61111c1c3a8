// Reloading the source library from its file: the new sources in the source menu and the
// result view's pop-up, the selected source kept valid, and the old library kept when the
// file is unusable or the window is busy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>

#include "MenuItem.h"
#include "OfflineWindowTest.h"
#include "PopUpMenu.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "library/XMLPrefs.h"
#include "settings/Settings.h"
#include "ui/DTextView.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

using Names = std::vector<std::string>;

std::vector<LibrarySource> Remote(const Names& names) {
    std::vector<LibrarySource> sources;
    for (const std::string& name : names)
        sources.push_back({name, "remote"});
    return sources;
}

const char kKept[] = "Could not reload the source library; the old one is kept";

struct ReloadCase {
    const char* name;
    Names before;
    int32 selected;
    // The library file's new text; null removes the file.
    const char* file;
    // Whether the About text is shown when the reload arrives.
    bool busy;
    Names menu;
    int32 sourceNumber;
    const char* status;
};

void PrintTo(const ReloadCase& c, std::ostream* out) {
    *out << c.name;
}

class Reload : public OfflineWindowTest, public testing::WithParamInterface<ReloadCase> {
public:
    Names MenuNames() {
        return Locked([&] {
            Names names;
            BPopUpMenu* menu = window->mainView->sourceMenu;
            for (int32 i = 0; i < menu->CountItems(); i++)
                names.push_back(menu->ItemAt(i)->Label());
            return names;
        });
    }
};

const std::string kThree = OfflineWindowTest::LibraryOf(Remote({"One", "Two", "Three"}));
const std::string kOne = OfflineWindowTest::LibraryOf(Remote({"Only"}));

// clang-format off
const ReloadCase kReloadCases[] = {
    {"MoreSourcesKeepTheSelection", {"One", "Two"}, 1, kThree.c_str(), false,
     {"One", "Two", "Three"}, 1, "Source library reloaded: 3 sources"},
    {"FewerSourcesSelectTheFirst", {"One", "Two", "Three"}, 2, kOne.c_str(), false,
     {"Only"}, 0, "Source library reloaded: 1 source"},
    {"MissingFileKeepsTheOld", {"One", "Two"}, 1, nullptr, false,
     {"One", "Two"}, 1, kKept},
    {"NoSourcesKeepTheOld", {"One", "Two"}, 1, "no sources here\n", false,
     {"One", "Two"}, 1, kKept},
    {"IgnoredWhileBusy", {"One", "Two"}, 1, kOne.c_str(), true,
     {"One", "Two"}, 1, "About Verbarium"},
};
// clang-format on

} // namespace

TEST_P(Reload, ReplacesTheLibraryOnlyWithAUsableOne) {
    const ReloadCase& c = GetParam();
    StartWith(Remote(c.before), {{"Database", std::to_string(c.selected)}});
    const XMLPrefs* old = Locked([&] { return window->prefs; });
    if (c.file == nullptr)
        ASSERT_EQ(unlink(LibraryPath().c_str()), 0);
    else
        ASSERT_TRUE(WriteFileText(LibraryPath(), c.file));
    if (c.busy)
        Post(SHOW_ABOUT);
    Post(Reload_XML);
    Settle();

    EXPECT_EQ(MenuNames(), c.menu);
    Locked([&] {
        EXPECT_EQ(window->prefs, app->prefs);
        EXPECT_EQ(window->prefs == old, c.menu == c.before);
        EXPECT_EQ(window->prefs->GetNumberOfSources(), int32(c.menu.size()));
        EXPECT_EQ(window->sourceNumber, c.sourceNumber);
        EXPECT_EQ(app->settings->GetDatabase(), c.sourceNumber);
        EXPECT_EQ(window->mainView->sourceMenu->FindMarkedIndex(), c.sourceNumber);
        EXPECT_STREQ(window->statusView->Text(), c.status);
        // The controls are disabled only while the window is busy.
        EXPECT_EQ(window->reloadItem->IsEnabled(), !c.busy);
        EXPECT_EQ(window->mainView->sourceMenu->IsEnabled(), !c.busy);
        EXPECT_EQ(window->mainView->termControl->IsEnabled(), !c.busy);
    });
    if (c.busy)
        return;
    // The Word field has its focus back: typed keys land in it.
    Locked([&] { window->mainView->termControl->SetText(""); });
    Type("ab");
    Locked([&] { EXPECT_STREQ(window->mainView->termControl->Text(), "ab"); });
}

INSTANTIATE_TEST_SUITE_P(Cases, Reload, testing::ValuesIn(kReloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reloaded library serves the next lookup, and the result view's pop-up offers its
// sources.
TEST_F(OfflineWindowTest, TheReloadedSourcesAreLookedUpAndOfferedInThePopUp) {
    StartWith(Remote({"Old"}));
    ASSERT_TRUE(WriteFileText(
        LibraryPath(),
        LibraryOf({{"Offline", "local", Sample()}, {"Second", "remote"}, {"Third", "remote"}})));
    Post(Reload_XML);
    Settle();
    LookUp("bank");
    ASSERT_EQ(Locked([&] { return std::string(window->Title()); }), "Verbarium: 1 of 2");

    const int32 offset =
        Locked([&] { return BString(window->textView->Text()).FindFirst("land"); });
    const BPoint point = PointOver(offset + 1);
    const BPoint screenPoint = point + WindowFrame(token).LeftTop() + BPoint(4, 4);
    MouseDown(token, point, B_SECONDARY_MOUSE_BUTTON);
    uint32 menu = 0;
    for (const bigtime_t deadline = system_time() + kWaitLimit;
         menu == 0 && system_time() < deadline; snooze(2000)) {
        const uint32 found = WindowAt(screenPoint);
        menu = found != token ? found : 0;
    }
    ASSERT_NE(menu, 0u) << "the pop-up opened";
    MouseUp(token, point);
    ASSERT_TRUE(WaitForUpdate(menu));
    TypeText(menu, "\x1f\x1f\x1f\n");
    // The choice looks the word up at the third source.
    ASSERT_TRUE(
        WaitUntil([&] { return window->sourceNumber == 2 && window->searchTerm == "land"; }));
}
