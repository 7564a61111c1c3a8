// Lookups at a local source in the main window: what the window shows at the end, stopping a
// lookup, and the colour switch of the result view.
#include <gtest/gtest.h>

#include <ostream>

#include "Button.h"
#include "Font.h"
#include "OfflineWindowTest.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "ui/DTextView.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

struct WindowCase {
    const char* name;
    const char* word;
    // True points the source at a path where nothing was built, instead of the sample.
    bool missingDatabase;
    int32 searchState;
    const char* title;
    const char* status;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class LocalLookupInTheWindow : public OfflineWindowTest,
                               public testing::WithParamInterface<WindowCase> {};

// The link colour.
bool IsBlue(rgb_color colour) {
    // An exact match of pure blue; alpha is left out.
    return colour.red == 0 && colour.green == 0 && colour.blue == 255;
}

} // namespace

TEST_P(LocalLookupInTheWindow, EndsWithTheWindowShowingIt) {
    const WindowCase& c = GetParam();
    // The type is matched without regard to letter case.
    StartWith({{"Offline", "LoCaL", c.missingDatabase ? home.Path() + "/missing" : Sample()}});
    LookUp(c.word);
    Locked([&] {
        EXPECT_EQ(window->searchState, c.searchState);
        EXPECT_STREQ(window->Title(), c.title);
        EXPECT_STREQ(window->statusView->Text(), c.status);
        EXPECT_STREQ(window->mainView->lookupButton->Label(), "Clear");
        // Just the cases that end in state 2 have a definition to compare with; for the others
        // definitions[0] is not looked at.
        if (c.searchState == 2) {
            EXPECT_EQ(BString(window->textView->Text()), window->definitions[0]);
        }
    });

    // The message that started the lookup now clears it, as the button's "Clear" label says, and
    // brings the window back to its idle state 0.
    Post(FIND_TERM);
    Settle();
    Locked([&] {
        EXPECT_EQ(window->searchState, 0);
        EXPECT_STREQ(window->Title(), "Verbarium");
        EXPECT_STREQ(window->statusView->Text(), "Waiting...");
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalLookupInTheWindow,
    testing::Values(WindowCase{"Found", "bank", false, 2, "Verbarium: 1 of 2", "Done"},
                    WindowCase{"NearWords", "wrod", false, 2, "Verbarium: 1 of 1",
                               "No exact match for 'wrod'; similar words shown"},
                    WindowCase{"NotFound", "xyzzy", false, 1, "Verbarium... No Results",
                               "No matches found"},
                    WindowCase{"MissingDatabase", "bank", true, 1, "Verbarium... Error",
                               "Dictionary not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineWindowTest, StoppingALocalLookupLeavesTheWindowWorking) {
    StartWith({{"Offline", "local", Sample()}});
    // The stop lands wherever the lookup has got to: before, inside or after the read.
    for (int round = 0; round < 5; round++) {
        Locked([&] { window->mainView->termControl->SetText("bank"); });
        Post(FIND_TERM);
        // Sent without settling first, so it can meet a running lookup and stop it; had that
        // already ended, the same message would clear the result. Both ways lead to state 0.
        Post(FIND_TERM);
        Settle();
        Locked([&] {
            EXPECT_EQ(window->searchState, 0);
            EXPECT_EQ(window->searchThread, 0);
            EXPECT_STREQ(window->mainView->lookupButton->Label(), "Lookup");
        });
    }
    LookUp("bank");
    Locked([&] { EXPECT_STREQ(window->Title(), "Verbarium: 1 of 2"); });
}

TEST_F(OfflineWindowTest, ColourResultsSwitchesTheStylingButNotTheLinks) {
    StartWith({{"Offline", "local", Sample()}}, {{"Colour", "true"}});
    LookUp("bank");
    const BString text = Locked([&] { return BString(window->textView->Text()); });
    // FindFirst gives the space before the word, and adding one moves to its first letter. The
    // spaces skip the quoted and the headword "bank" at the top and find the one in "a bank of the
    // river". A text not found gives -1 + 1 = 0, which the checks below catch.
    const int32 word = text.FindFirst(" bank ") + 1;
    const int32 link = text.FindFirst("{shore}") + 1;
    ASSERT_GT(word, 0);
    ASSERT_GT(link, 0);
    Locked([&] {
        BFont font;
        rgb_color colour;
        window->textView->GetFontAndColor(word, &font, &colour);
        EXPECT_EQ(font, *be_bold_font);
        window->textView->GetFontAndColor(link, &font, &colour);
        EXPECT_EQ(font, *be_plain_font);
        EXPECT_TRUE(IsBlue(colour));
    });

    // Switched off, the definition shown next is plain throughout.
    Post(COLOUR_RESULTS);
    // Going to the second definition and back shows the first one afresh, so the offsets taken
    // above still fit.
    Post(NEXT_DEF);
    Post(PREV_DEF);
    Settle();
    Locked([&] {
        ASSERT_FALSE(window->colourResults);
        DTextView* view = window->textView;
        text_run_array* runs = view->RunArray(0, view->TextLength());
        for (int32 i = 0; i < runs->count; i++) {
            EXPECT_EQ(runs->runs[i].font, *be_plain_font) << "run " << i;
            EXPECT_FALSE(IsBlue(runs->runs[i].color)) << "run " << i;
        }
        // RunArray hands over an allocated array, which the caller has to free.
        BTextView::FreeRunArray(runs);
        EXPECT_EQ(window->linkTable[0].start, link);
        // The end is exclusive: "shore" has five letters, and the braces are outside the range.
        EXPECT_EQ(window->linkTable[0].end, link + 5);
    });

    // A click on the link still looks it up.
    Click(token, PointOver(link + 1));
    // Waited for first, because searchState is still 2 from the lookup of "bank" and could pass at
    // once, before the click has been handled.
    ASSERT_TRUE(WaitUntil([&] { return window->searchTerm == "shore"; }));
    ASSERT_TRUE(WaitUntil([&] { return window->searchState == 2; }));
    Locked([&] { EXPECT_STREQ(window->Title(), "Verbarium: 1 of 1"); });
}
