/*
 * Builds the sample dictionary for each test, turns a list of sources into library text and drives
 * lookups through the main window. StartWith has to come first, as LookUp and PointOver work on
 * the window it opens. PointOver also needs a result already shown.
 */
#include "OfflineWindowTest.h"

#include "SampleDictionary.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "ui/DTextView.h"
#include "ui/DView.h"

void OfflineWindowTest::SetUp() {
    ASSERT_EQ(BuildSampleDictionary(home.Path()), "");
}

std::string OfflineWindowTest::LibraryOf(const std::vector<LibrarySource>& sources) {
    std::string text;
    for (const LibrarySource& source : sources) {
        std::string one = LibraryText({{source.name, source.type, 0}});
        // Overwrites the nine characters of the default host; without them in the text, replace
        // would throw.
        one.replace(one.find("127.0.0.1"), 9, source.location);
        text += one;
    }
    return text;
}

void OfflineWindowTest::StartWith(
    const std::vector<LibrarySource>& sources,
    const std::vector<std::pair<std::string, std::string>>& settings) {
    Start(SettingsText(settings), LibraryOf(sources));
}

void OfflineWindowTest::LookUp(const char* word) {
    Locked([&] { window->mainView->termControl->SetText(word); });
    Post(FIND_TERM);
    Settle();
    ASSERT_TRUE(WaitUntil([&] { return window->searchThread == 0; }));
    Settle();
}

BPoint OfflineWindowTest::PointOver(int32 offset) {
    return Locked([&] {
        DTextView* view = window->textView;
        float height = 0;
        // One pixel right and half a line down lies inside the character, not on its edge.
        const BPoint point = view->PointAt(offset, &height) + BPoint(1, height / 2);
        EXPECT_EQ(view->OffsetAt(point), offset);
        return view->ConvertToWindow(point);
    });
}
