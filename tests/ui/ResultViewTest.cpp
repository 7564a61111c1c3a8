// The result view on fixed definitions: the searched word in bold, the links in blue and in the
// window's link table, the hint for a hovered link, and the lookups that clicks, Control-clicks
// and the secondary button's pop-up start.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "CursorShape.h"
#include "Font.h"
#include "MessageRecorder.h"
#include "ProgramTest.h"
#include "StdoutCapture.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "ui/DTextView.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

// "p" plain, "b" bold, "l" plain in the link colour, "?" anything else, one letter a byte.
std::string Styles(BTextView* view) {
    const int32 length = view->TextLength();
    // A byte that no run covers keeps its '?', so it cannot match an expected string by chance.
    std::string styles(size_t(length), '?');
    text_run_array* runs = view->RunArray(0, length);
    for (int32 i = 0; i < runs->count; i++) {
        const text_run& run = runs->runs[i];
        // A run lasts until the next one begins, and the last until the end of the text. For "a
        // cat cat b" the runs at 0, 1 and 6 fill bytes 0, 1 to 5 and 6 to 10, which gives
        // "pbbbbbppppp".
        const int32 end = i + 1 < runs->count ? runs->runs[i + 1].offset : length;
        const bool blue = run.color.red == 0 && run.color.green == 0 && run.color.blue == 255;
        char style = '?';
        // Bold text in the link colour matches neither branch and stays '?', so a link that was
        // also made bold shows up as a mismatch.
        if (run.font == *be_bold_font && !blue)
            style = 'b';
        else if (run.font == *be_plain_font)
            style = blue ? 'l' : 'p';
        for (int32 at = run.offset; at < end; at++)
            styles[size_t(at)] = style;
    }
    // The array from RunArray belongs to the caller and has to be released with this call.
    BTextView::FreeRunArray(runs);
    return styles;
}

class ResultViewTest : public ProgramTest {
public:
    // The window point over the left part of the byte at offset, checked to hit it.
    BPoint PointOver(int32 offset) {
        return Locked([&] {
            DTextView* view = window->textView;
            float height = 0;
            BPoint point = view->PointAt(offset, &height);
            // One pixel to the right and half a line down moves the point off the edges of the
            // character, where the neighbouring byte or line could be hit instead. The check below
            // confirms it for the font in use.
            point += BPoint(1, height / 2);
            EXPECT_EQ(view->OffsetAt(point), offset);
            return view->ConvertToWindow(point);
        });
    }

    // A press of another spot first, so that the next click is a single one whatever
    // clicked before it. The modifiers are held until the window has handled the click, as
    // the view asks for the keys held at that moment.
    void ClickAt(int32 offset, uint32 modifiers = 0) {
        const BPoint point = PointOver(offset);
        Click(token, BPoint(5, WindowFrame(token).Height() - 4));
        SetModifiers(modifiers);
        Click(token, point);
        Settle();
        SetModifiers(0);
    }

    // The pixels of the row through point, 10 to each side of it.
    static std::vector<uint32> WordPixels(const Image& image, BPoint point) {
        // The pixels are stored row by row, so the row starts at y times the width. Nothing is
        // clipped: the point must lie at least 10 pixels from the left and right edges of the
        // image. Twenty pixels are returned, from x - 10 up to but not including x + 10.
        const int32 row = int32(point.y) * image.width;
        return std::vector<uint32>(image.pixels.begin() + row + int32(point.x) - 10,
                                   image.pixels.begin() + row + int32(point.x) + 10);
    }

    std::pair<int32, int32> Selection() {
        return Locked([&] {
            // The -1 values cannot pass for a real selection if the view leaves them unset. Equal
            // start and end mean a caret with nothing selected.
            int32 start = -1, end = -1;
            window->textView->GetSelection(&start, &end);
            return std::make_pair(start, end);
        });
    }

    std::string Status() {
        return Locked([&] { return std::string(window->statusView->Text()); });
    }

    // Offsets of the text between the braces, with the end at the closing one: "{ab}" gives 1 and
    // 3. Entries with both values 0 count as unused; a real link cannot have them, because its
    // brace takes at least byte 0. An empty link such as "{}" is kept, as 1 and 1.
    std::vector<std::pair<int32, int32>> Links() {
        return Locked([&] {
            std::vector<std::pair<int32, int32>> links;
            for (const LinkExtent& link : window->linkTable) {
                if (link.start != 0 || link.end != 0)
                    links.emplace_back(link.start, link.end);
            }
            return links;
        });
    }

    // The words that reached the window in 'gwrd' messages, with their source.
    std::vector<std::pair<std::string, int>> Words(MessageRecorder* recorder) {
        std::vector<std::pair<std::string, int>> words;
        // The defaults stand for a missing field, so that an incomplete message fails the
        // comparison instead of being dropped.
        for (const BMessage& message : recorder->Messages())
            words.emplace_back(message.GetString("term", "?"), message.GetInt8("sourceNumber", -1));
        return words;
    }
};

struct StyleCase {
    const char* name;
    const char* definition;
    // The text of the word field when the definition is shown, which decides what is set in bold.
    const char* word;
    // The letters of Styles, so this is as long as the definition.
    const char* styles;
    std::vector<std::pair<int32, int32>> links;
};

class StyleTable : public ResultViewTest, public testing::WithParamInterface<StyleCase> {};

// The bold part takes in the blank on each side of the word. In "a cat cat b" it covers bytes 1 to
// 5, and the second word, whose leading blank is byte 5, stays plain. A word at either edge of the
// text lacks one of its blanks and stays plain too. With an empty word the two blanks alone match,
// hence the bold pairs in "a  b  c". Inside braces the link style wins over bold.
const StyleCase kStyleCases[] = {
    {"WordBetweenSpacesOnlyFirstOfTwo", "a cat cat b", "cat", "pbbbbbppppp", {}},
    {"WordAtTheEdgesStaysPlain", "cat x cat", "cat", "ppppppppp", {}},
    {"CaseIsIgnored", "x word y", "Word", "pbbbbbbp", {}},
    {"EmptyWordBoldsDoubleSpaces", "a  b  c", "", "pbbpbbp", {}},
    {"LinksInBlueBracesPlain", "{ab} {cd}", "", "pllpppllp", {{1, 3}, {6, 8}}},
    {"OneLetterLink", "{a}", "", "plp", {{1, 2}}},
    {"UnclosedBraceIsNoLink", "x {ab", "", "ppppp", {}},
    {"WordAndLink", "the {cat} and cat here", "cat", "ppppplllpppppbbbbbpppp", {{5, 8}}},
    {"LinksSideBySide", "{a}{b}", "", "plpplp", {{1, 2}, {4, 5}}},
    {"EmptyLinkThenLink", "{}x{y}", "", "pppplp", {{1, 1}, {4, 5}}},
    {"WordInsideALinkIsALink", "{a cat b} cat ", "cat", "plllllllpbbbbb", {{1, 8}}},
};

} // namespace

TEST_P(StyleTable, SetDefinitionStylesAndRecordsLinks) {
    StartWithSources();
    const StyleCase& c = GetParam();
    ShowDefinitions({c.definition}, c.word);
    Locked([&] {
        EXPECT_STREQ(window->textView->Text(), c.definition);
        EXPECT_EQ(Styles(window->textView), c.styles);
    });
    EXPECT_EQ(Links(), c.links);
}

INSTANTIATE_TEST_SUITE_P(Cases, StyleTable, testing::ValuesIn(kStyleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Long entries have far more than 60 links: the last is coloured and registered as the first.
TEST_F(ResultViewTest, EveryLinkIsRecordedAndColoured) {
    StartWithSources();
    std::string definition;
    // Each piece is 4 bytes long, so link n has its letter at 4n + 1: the last, number 99, runs
    // from 397 to 398.
    for (int i = 0; i < 100; i++)
        definition += "{x} ";
    const std::string printed = PrintedBy([&] { ShowDefinitions({definition}); });
    const auto links = Links();
    ASSERT_EQ(links.size(), 100u);
    EXPECT_EQ(links.front(), std::make_pair(1, 2));
    EXPECT_EQ(links.back(), std::make_pair(397, 398));
    // The printed line counts from the opening brace, at 396, while the table entry starts one
    // byte later.
    EXPECT_NE(printed.find("LinkDefs:\tLink 99 is 396 to 398\n"), std::string::npos);
    // Byte 392 is the brace of link 98, so the remaining 8 bytes are the last two links, each with
    // its trailing blank.
    Locked([&] { EXPECT_EQ(Styles(window->textView).substr(392), std::string("plppplpp")); });
}

// A large reply's definition is copied for the view into room the lookup made ready while the
// server was silent. Shown from a real reply, the large definition and a short one beside it
// (first or second) read and are styled as the same definitions set directly, bold word and
// links included, and so again after paging away and back.
TEST_F(ResultViewTest, ALargeReplyShowsAsItsDefinitionsSetDirectly) {
    std::string large;
    for (int i = 0; large.size() < 1500000; i++)
        large += "a line with the word house and {link " + std::to_string(i) + "} in it\r\n";
    const std::string small = "a short house entry\r\n";
    // Both texts must end in a line break, because the dot that closes a definition has to stand
    // alone on its line.
    auto reply = [](const std::string& first, const std::string& second) {
        return "220 ready\r\n150 2 definitions\r\n151 \"house\" gcide\r\n" + first +
               ".\r\n151 \"house\" gcide\r\n" + second + ".\r\n250 ok\r\n";
    };
    FaultServer largeFirst(FaultServer::Behaviour::kReply, reply(large, small));
    FaultServer smallFirst(FaultServer::Behaviour::kReply, reply(small, large));
    ASSERT_EQ(largeFirst.Start(), "");
    ASSERT_EQ(smallFirst.Start(), "");
    Start(SettingsText(), LibraryText({{"LargeFirst", "remote", largeFirst.Port()},
                                       {"SmallFirst", "remote", smallFirst.Port()}}));
    using Page = std::tuple<std::string, std::string, std::vector<std::pair<int32, int32>>>;
    auto shown = [&] {
        return Locked([&] { return Page{window->textView->Text(), Styles(window->textView), {}}; });
    };
    // Visits the first page, the second and the first again; the 0 marks the last stop, after
    // which nothing is posted. The view thus ends on the page where it began, and each visit
    // records text, styles and links.
    auto pages = [&] {
        std::vector<Page> seen;
        for (uint32 move : {uint32(NEXT_DEF), uint32(PREV_DEF), 0u}) {
            seen.push_back(shown());
            // Filled in here because shown leaves the links empty.
            std::get<2>(seen.back()) = Links();
            if (move != 0) {
                Post(move);
                Settle();
            }
        }
        return seen;
    };
    for (int8 source : {0, 1}) {
        Locked([&] { window->mainView->termControl->SetText("house"); });
        Post(SourceMessage(source));
        Post(FIND_TERM);
        ASSERT_TRUE(WaitUntil([&] { return window->searchState == SEARCH_SHOWN; }));
        Settle();
        const std::vector<Page> looked = pages();
        // The texts are taken from the window after the real lookup and handed back to
        // ShowDefinitions, so that both ways of showing start from the same bytes.
        const std::vector<std::string> definitions = Locked([&] {
            return std::vector<std::string>{window->definitions[0].String(),
                                            window->definitions[1].String()};
        });
        // The source index is also the place of the large text: LargeFirst is source 0 and has it
        // at 0, SmallFirst is source 1 and has it at 1.
        const std::string& largeOne = definitions[size_t(source)];
        EXPECT_GT(largeOne.size(), 1000000u);
        // The reply's line ends are CR LF, but the stored definition keeps only the LF. This makes
        // it shorter than the text sent, so the size above is checked against a lower limit.
        EXPECT_EQ(largeOne.find('\r'), std::string::npos);
        // The rest of the 151 line, without its code, becomes the first line of the definition: 14
        // bytes with the line break, then the first 2 of the text.
        EXPECT_EQ(largeOne.substr(0, 16), "\"house\" gcide\na ");

        ShowDefinitions(definitions, "house");
        const std::vector<Page> set = pages();
        ASSERT_EQ(looked.size(), set.size());
        for (size_t i = 0; i < set.size(); i++)
            EXPECT_TRUE(looked[i] == set[i]) << "source " << int(source) << ", page " << i;
        // Compared, not printed: the texts are megabytes.
        EXPECT_TRUE(std::get<0>(looked[0]) == definitions[0]) << "source " << int(source);
        EXPECT_TRUE(std::get<0>(looked[1]) == definitions[1]) << "source " << int(source);
        // The next round waits for SEARCH_SHOWN. If the window were still in that state from this
        // round, the wait could end before the new lookup had begun.
        Post(FIND_TERM);
        Settle();
    }
}

struct HoverCase {
    int32 offset;
    // The whole status line; empty when no hint is expected.
    const char* status;
    bool hand;
};

class Hover : public ResultViewTest, public testing::WithParamInterface<HoverCase> {};

// "see {foot\nrace} now": the link runs from 5 to 14.
TEST_P(Hover, NamesTheLinkInTheStatusLine) {
    StartWithSources();
    ShowDefinitions({"see {foot\nrace} now"});
    MouseMove(token, PointOver(GetParam().offset));
    Settle();
    EXPECT_EQ(Status(), GetParam().status);
    const auto cursor = WindowCursor(token);
    // Stops the test here, as the lines below read through the pointer.
    ASSERT_NE(cursor, nullptr);
    if (GetParam().hand) {
        // The hand is a cursor with a shape of its own, so it has no system cursor and is known by
        // its hot spot. Elsewhere the text view's I-beam is expected.
        EXPECT_EQ(cursor->system, BPrivate::SystemCursor::None);
        EXPECT_EQ(cursor->hotX, 2);
        EXPECT_EQ(cursor->hotY, 2);
    } else {
        EXPECT_EQ(cursor->system, BPrivate::SystemCursor::IBeam);
    }
}

// Neither end of the link counts as inside it: the first letter at 5 and the closing brace at 14
// give no hint, while 6 and 12 do. The line break in the link is dropped from the word, hence
// 'footrace'.
INSTANTIATE_TEST_SUITE_P(Offsets, Hover,
                         testing::Values(HoverCase{6, "Search for 'footrace' at Slow", true},
                                         HoverCase{12, "Search for 'footrace' at Slow", true},
                                         HoverCase{5, "", false}, HoverCase{14, "", false},
                                         HoverCase{2, "", false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return test_names::Join({"Offset", test_names::Part(c.offset)});
                         });

TEST_F(ResultViewTest, HoveringTheFirstByteChangesNothing) {
    StartWithSources();
    ShowDefinitions({"{ab} cd"});
    MouseMove(token, PointOver(2));
    Settle();
    // The hint has to be there first, or the second check would not show that offset 0 left it
    // alone.
    ASSERT_EQ(Status(), "Search for 'ab' at Slow");
    MouseMove(token, PointOver(0));
    Settle();
    EXPECT_EQ(Status(), "Search for 'ab' at Slow");
}

struct ClickCase {
    const char* name;
    int32 offset;
    uint32 modifiers;
    // The word posted; null when nothing is.
    const char* word;
    // The selection after the click; equal offsets mean that nothing is selected.
    std::pair<int32, int32> selection;
};

class Clicks : public ResultViewTest, public testing::WithParamInterface<ClickCase> {};

// Offsets:        0         1         2         3
//                 0123456789012345678901234 5678901234567
const char kClickText[] = "Go (walk), see {the\nlink} or run; now";

// A plain click posts only inside a link, and then selects all of it: 16 to 24. With Control the
// word under the pointer is taken, even within a link, where 21 gives "link" and not "thelink". At
// 29 the selection 29 to 33 includes the semicolon, but the posted word does not. At 35 it ends at
// 37, the length of the text.
const ClickCase kClickCases[] = {
    {"LinkPostsItsTextWithoutNewlines", 18, 0, "thelink", {16, 24}},
    {"FirstByteOfALinkIsOutsideIt", 16, 0, nullptr, {16, 16}},
    {"PlainWordWithoutControl", 5, 0, nullptr, {5, 5}},
    {"ControlClickInParentheses", 5, B_CONTROL_KEY, "walk", {4, 8}},
    {"ControlClickCleansASemicolon", 29, B_CONTROL_KEY, "run", {29, 33}},
    {"ControlClickOnALink", 21, B_CONTROL_KEY, "link", {20, 24}},
    {"ControlClickAtTheEndStaysInTheText", 35, B_CONTROL_KEY, "now", {34, 37}},
    {"OffsetZeroPostsNothing", 0, B_CONTROL_KEY, nullptr, {0, 0}},
};

TEST_P(Clicks, PostTheWordToLookUp) {
    StartWithSources();
    ShowDefinitions({kClickText});
    // The recorder also keeps the window from acting on the word, so no lookup starts and the
    // definition and its selection remain for the checks.
    MessageRecorder* words = Record(GET_WORD);
    const std::string printed =
        PrintedBy([&] { ClickAt(GetParam().offset, GetParam().modifiers); });

    std::vector<std::pair<std::string, int>> expected;
    // Source 0, "Slow", is the one selected at the start.
    if (GetParam().word != nullptr)
        expected.emplace_back(GetParam().word, 0);
    EXPECT_EQ(Words(words), expected);
    EXPECT_EQ(Selection(), GetParam().selection);
    if (GetParam().modifiers == B_CONTROL_KEY && GetParam().word != nullptr) {
        EXPECT_NE(printed.find(std::string("MouseDown:\t:Parsed String is \"") + GetParam().word +
                               "\"\n"),
                  std::string::npos)
            << printed;
    }
}

// A link the server broke across lines and indented is looked up as it reads.
TEST_F(ResultViewTest, BrokenLinkIsLookedUpWithItsBlanksCollapsed) {
    StartWithSources();
    // A line break followed by blanks becomes a single blank in the word, whereas a line break
    // alone, as in kClickText, vanishes.
    ShowDefinitions({"see {atomic number\n        49} here"});
    MessageRecorder* words = Record(GET_WORD);
    ClickAt(8, 0);
    EXPECT_EQ(Words(words), (std::vector<std::pair<std::string, int>>{{"atomic number 49", 0}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Clicks, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultViewTest, ADoubleClickSelectsTheWordAndPostsNothing) {
    StartWithSources();
    ShowDefinitions({kClickText});
    MessageRecorder* words = Record(GET_WORD);
    const BPoint point = PointOver(5);
    // ClickAt would press another spot first and make each click a single one; here the two must
    // follow each other directly to count as a double click.
    Click(token, point);
    Click(token, point);
    Settle();
    EXPECT_TRUE(words->Messages().empty());
    EXPECT_EQ(Selection(), std::make_pair(4, 8));
}

struct PopUpCase {
    const char* name;
    // Keys typed into the open pop-up.
    const char* keys;
    std::vector<std::pair<std::string, int>> words;
};

class SourcePopUp : public ResultViewTest, public testing::WithParamInterface<PopUpCase> {};

TEST_P(SourcePopUp, PostsTheWordForTheChosenSource) {
    StartWithSources();
    ShowDefinitions({kClickText});
    MessageRecorder* words = Record(GET_WORD);
    const BPoint point = PointOver(29);
    // WindowAt takes screen coordinates, while the mouse calls take those of the window.
    const BPoint screenPoint = point + WindowFrame(token).LeftTop();

    // Taken before the press, to compare with the image that has the word selected.
    const Image before = LastImage(token);
    StdoutCapture capture;
    MouseDown(token, point, B_SECONDARY_MOUSE_BUTTON);
    uint32 menu = 0;
    for (const bigtime_t deadline = system_time() + kWaitLimit;
         menu == 0 && system_time() < deadline; snooze(2000)) {
        // The main window is found at this spot until the pop-up covers it, so its own token
        // counts as not yet open. A spot a little right of and below the press is probed, and menu
        // stays 0 if nothing opens in time.
        const uint32 found = WindowAt(screenPoint + BPoint(4, 4));
        menu = found != token ? found : 0;
    }
    ASSERT_NE(menu, 0u) << "the pop-up opened";
    // The window cannot draw while its pop-up is open: the selected word shows already.
    EXPECT_NE(WordPixels(before, point), WordPixels(LastImage(token), point));
    MouseUp(token, point);
    // The pop-up must have drawn before keys are sent to it.
    ASSERT_TRUE(WaitForUpdate(menu));
    TypeText(menu, GetParam().keys);
    for (const bigtime_t deadline = system_time() + kWaitLimit;
         WindowAt(screenPoint + BPoint(4, 4)) == menu && system_time() < deadline;)
        snooze(2000);
    Settle();
    const std::string printed = capture.Text();

    EXPECT_EQ(Words(words), GetParam().words);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    // The word is printed as selected, with its semicolon; the posted one is "run".
    EXPECT_NE(printed.find("MouseDown:\tSelected word is \"run;\"\n"), std::string::npos);
    // One comparison checks both ways: the source is printed when an item was chosen and is absent
    // when the pop-up was dismissed.
    EXPECT_EQ(printed.find("MouseDown:\tDatabase Dict\n") != std::string::npos,
              !GetParam().words.empty());
}

// The first down arrow marks the first item and the second marks "Dict", source 1, which Enter
// then chooses. Escape closes the pop-up without a choice.
INSTANTIATE_TEST_SUITE_P(Choices, SourcePopUp,
                         testing::Values(PopUpCase{"SecondItem", "\x1f\x1f\n", {{"run", 1}}},
                                         PopUpCase{"Dismissed", "\x1b", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultViewTest, ClickingALinkOfALookupLooksItUpWithoutGrowingAgain) {
    StartWithSources();
    ShowResults();
    // One byte past the start, since the first byte of a link counts as outside it.
    const int32 link = Locked([&] { return window->linkTable[0].start + 1; });
    const std::string word = Locked([&] {
        const LinkExtent first = window->linkTable[0];
        return std::string(window->textView->Text() + first.start, size_t(first.end - first.start));
    });
    ClickAt(link);
    ASSERT_TRUE(WaitUntil([&] { return window->searchTerm == word.c_str(); }));
    Locked([&] {
        EXPECT_EQ(window->sourceNumber, 1);
        // The height after growing once. The lookup started by the link must reuse the result area
        // that is already there.
        EXPECT_EQ(window->Frame().Height(), 117 + kResultAreaHeight);
    });
    ASSERT_TRUE(WaitUntil([&] { return window->searchState == 2; }));
}

TEST_F(ResultViewTest, TheAboutTextIsPlainAfterADefinitionThatBeganBold) {
    StartWithSources();
    // The leading blank belongs to the bold part, so bold starts at byte 0, where the next text is
    // set.
    ShowDefinitions({" cat {x}"}, "cat");
    Post(FIND_TERM);
    Post(SHOW_ABOUT);
    Settle();
    Locked([&] {
        const std::string styles = Styles(window->textView);
        EXPECT_EQ(styles, std::string(styles.size(), 'p'));
    });
}
