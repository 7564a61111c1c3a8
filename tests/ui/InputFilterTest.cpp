// The input field's key filter: Return and Escape as lookup commands, and, with predictive
// input on, completion from the history and stepping through the candidates.
#include <gtest/gtest.h>

#include "InterfaceDefs.h"
#include "MessageRecorder.h"
#include "ProgramTest.h"
#include "StdoutCapture.h"
#include "TextControl.h"
#include "TextView.h"
#include "app/Constants.h"
#include "ui/DTextView.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

// Each key is a one-character string, so that it can be joined with letters into a sequence: "c" +
// kDown + kDown is three key presses.
const std::string kDown(1, B_DOWN_ARROW);
const std::string kUp(1, B_UP_ARROW);
const std::string kBackspace(1, B_BACKSPACE);
const std::string kEscape(1, B_ESCAPE);

// Tests call StartWithHistory first; until then terms is null.
class InputFilterTest : public ProgramTest {
public:
    // Starts with these words in the history, slot 0 first, and an empty input field that has
    // the focus; lookup requests are recorded instead of handled from then on.
    void StartWithHistory(bool predictive, const std::vector<std::string>& history) {
        StartWithSources({{"PredictText", predictive ? "true" : "false"}});
        for (const std::string& word : history)
            LookUpAndStop(word.c_str());
        Locked([&] {
            window->mainView->termControl->SetText("");
            ASSERT_EQ(window->CurrentFocus(), window->mainView->termControl->TextView());
        });
        // Recording starts last, because the history is filled by real lookups that have to be
        // handled. The messages counted afterwards come from the test's own keys.
        terms = Record(FIND_TERM);
    }

    // The text is copied while the window is locked, so the result stays valid after the lock is
    // released.
    std::string FieldText() {
        return Locked([&] { return std::string(window->mainView->termControl->Text()); });
    }

    // Offsets count bytes and the end is exclusive: in "cab", {1, 3} selects "ab". Equal offsets
    // are a bare caret, as {2, 2} after the two bytes of one accented letter.
    std::pair<int32, int32> FieldSelection() {
        return Locked([&] {
            int32 start = -1, end = -1;
            window->mainView->termControl->TextView()->GetSelection(&start, &end);
            return std::make_pair(start, end);
        });
    }

    MessageRecorder* terms = nullptr;
};

// One key sequence typed into an empty field, and what must hold after its last key: the field's
// text and selection, the lookups requested and the beeps heard.
struct KeyCase {
    const char* name;
    bool predictive;
    std::vector<std::string> history;
    std::string keys;
    uint32 modifiers;
    const char* text;
    std::pair<int32, int32> selection;
    size_t terms;
    int32 beeps;
};

class KeySequences : public InputFilterTest, public testing::WithParamInterface<KeyCase> {};

// A completion is left selected so that the next letter overwrites it. With "cat" in the history,
// "c" shows "cat" with {1, 3} selected; "a" replaces "at", giving "ca", which completes to "cat"
// again with {2, 3}. The first Down after a completion shows the first candidate again, not the
// second. With "cab" and "cot", four Downs therefore give cab, cot, cot, cab.
const KeyCase kKeyCases[] = {
    {"CompletionCountsCase", true, {"cab", "Cat"}, "c", 0, "cab", {1, 3}, 0, 0},
    {"UpperCaseCompletesToo", true, {"cab", "Cat"}, "C", 0, "Cat", {1, 3}, 0, 0},
    {"ATypedLetterReplacesTheCompletion", true, {"cat"}, "ca", 0, "cat", {2, 3}, 0, 0},
    {"ReturnLooksTheCompletionUp", true, {"cat"}, "ca\n", 0, "cat", {2, 3}, 1, 0},
    {"CapitalANeverCompletes", true, {"Ab"}, "A", 0, "A", {1, 1}, 0, 0},
    {"ZNeverCompletes", true, {"zoo"}, "z", 0, "z", {1, 1}, 0, 0},
    {"DigitNeverCompletes", true, {"1a"}, "1", 0, "1", {1, 1}, 0, 0},
    {"SpaceNeverCompletes", true, {" x"}, " ", 0, " ", {1, 1}, 0, 0},
    {"MultiByteCharacterNeverCompletes",
     true,
     {"\xc3\xa9t\xc3\xa9"},
     "\xc3\xa9",
     0,
     "\xc3\xa9",
     {2, 2},
     0,
     0},
    {"ModifiedLetterGoesToTheField", true, {"cat"}, "c", B_OPTION_KEY, "c", {1, 1}, 0, 0},
    {"ReturnAfterBackspaceGoesToTheField",
     true,
     {},
     "ab" + kBackspace + "\n",
     0,
     "a",
     {1, 1},
     0,
     0},
    {"SecondReturnAfterBackspaceLooksUp",
     true,
     {},
     "ab" + kBackspace + "\n\n",
     0,
     "a",
     {1, 1},
     1,
     0},
    {"DownWithoutCandidateBeeps", true, {"dog"}, "c" + kDown, 0, "c", {1, 1}, 0, 1},
    {"EveryDownWithoutCandidateBeeps", true, {"dog"}, "c" + kDown + kDown, 0, "c", {1, 1}, 0, 2},
    {"DownShowsTheFirstCandidate", true, {"cab", "cot"}, "c" + kDown, 0, "cab", {1, 3}, 0, 0},
    {"SecondDownTheSecond", true, {"cab", "cot"}, "c" + kDown + kDown, 0, "cot", {1, 3}, 0, 0},
    {"ThirdDownStaysOnTheLast",
     true,
     {"cab", "cot"},
     "c" + kDown + kDown + kDown,
     0,
     "cot",
     {1, 3},
     0,
     0},
    {"FourthDownStartsOver",
     true,
     {"cab", "cot"},
     "c" + kDown + kDown + kDown + kDown,
     0,
     "cab",
     {1, 3},
     0,
     0},
    {"UpGoesBack", true, {"cab", "cot"}, "c" + kDown + kDown + kUp, 0, "cab", {1, 3}, 0, 0},
    {"DownInAnEmptyFieldSelectsTheFirstWord", true, {"cab", "dog"}, kDown, 0, "cab", {0, 3}, 0, 0},
    {"WithoutPredictionNothingCompletes", false, {"cat"}, "ca", 0, "ca", {2, 2}, 0, 0},
    {"WithoutPredictionArrowsGoToTheField", false, {"cat"}, "ca" + kDown, 0, "ca", {2, 2}, 0, 0},
    {"WithoutPredictionReturnLooksUp", false, {"cat"}, "ca\n", 0, "ca", {2, 2}, 1, 0},
    {"WithoutPredictionEscapeGoesToTheField", false, {}, "a" + kEscape, 0, "a", {1, 1}, 0, 0},
};

} // namespace

TEST_P(KeySequences, LeaveTheFieldAndPostLookups) {
    const KeyCase& c = GetParam();
    StartWithHistory(c.predictive, c.history);
    // With a result marked as shown, Escape would have something to clear. The zero lookups
    // expected of the Escape case then come from prediction being off, not from an idle window.
    if (!c.predictive)
        Locked([&] { window->searchState = SEARCH_SHOWN; });
    // The counter keeps running, so only the difference over the typed keys is compared.
    const int32 beepsBefore = BeepCount();
    Type(c.keys, c.modifiers);
    EXPECT_EQ(FieldText(), c.text);
    EXPECT_EQ(FieldSelection(), c.selection);
    EXPECT_EQ(terms->Messages().size(), c.terms);
    EXPECT_EQ(BeepCount() - beepsBefore, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeySequences, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is the raw searchState value, from -1 to 3.
class EscapeInState : public InputFilterTest, public testing::WithParamInterface<int32> {};

TEST_P(EscapeInState, StopsOnlyABusyWindow) {
    StartWithHistory(true, {});
    Locked([&] { window->searchState = static_cast<SearchState>(GetParam()); });
    const std::string printed = PrintedBy([&] { Type(kEscape); });
    // Busy means more than a running lookup: states 1, 2 and 3 all make Escape post one FIND_TERM,
    // while -1 and 0 post none.
    const bool busy = GetParam() != -1 && GetParam() != 0;
    EXPECT_EQ(terms->Messages().size(), busy ? 1u : 0u);
    // The state is printed whether or not anything is posted; only the "Posted" line checked next
    // depends on busy.
    EXPECT_NE(printed.find("HandleKeys:\tCaught a B_ESCAPE\nHandleKeys:\tCurrently Searching = " +
                           std::to_string(GetParam()) + "\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("HandleKeys:\tPosted FIND_TERM (Stop) message\n") != std::string::npos,
              busy);
}

namespace {

// The states start at -1, so the index is shifted by one: -1 gives "NothingYet" and 3 gives
// "About". A state added to the suite needs its name here too, or the index runs past the array.
std::string StateName(const testing::TestParamInfo<int32>& info) {
    const char* const names[] = {"NothingYet", "Reset", "Searching", "Results", "About"};
    return names[info.param + 1];
}

} // namespace

INSTANTIATE_TEST_SUITE_P(States, EscapeInState, testing::Values(-1, 0, 1, 2, 3), StateName);

TEST_F(InputFilterTest, ACompletionPrintsWhatItDid) {
    StartWithHistory(true, {"cat"});
    const std::string printed = PrintedBy([&] { Type("c"); });
    // Each fragment is searched for separately, so other lines may come between fragments, but the
    // lines inside one must be adjacent. The value 99 is the character code of "c".
    for (const char* line : {
             "HandleKeys:\tEntered\nHandleKeys:\tCharacter value = 99\n",
             "HandleKeys:\tNormal Character\nHandleKeys:\t\"c\" was caught\n",
             "HandleKeys:\tString is \"\" prior to editing (0 bytes)\n"
             "HandleKeys:\tString is \"c\" after editing (1 bytes)\n",
             "MatchWord:\tAsking for 1th match for \"c\"\nMatchWord:\tFound requested match\n"
             "HandleKeys:\tMatchWord returned 0\n",
             "HandleKeys:\tExiting\n",
         })
        EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
}

// While a lookup runs or its result shows, the result view has the focus and the Word field
// is disabled; Return and Escape still stop and clear by the filter's rules.
struct ResultKeyCase {
    const char* name;
    bool predictive;
    bool running;
    std::string key;
    // Whether the key brings searchState back to 0 and the focus back to the Word field.
    bool cleared;
};

// Built on ProgramTest rather than InputFilterTest, because the lookups must really run here
// instead of being recorded.
class KeysInTheResultView : public ProgramTest,
                            public testing::WithParamInterface<ResultKeyCase> {};

TEST_P(KeysInTheResultView, StopAndClearByTheFilterRules) {
    const ResultKeyCase& c = GetParam();
    StartWithSources({{"PredictText", c.predictive ? "true" : "false"}});
    if (c.running) {
        Locked([&] { window->mainView->termControl->SetText("slow"); });
        Post(FIND_TERM);
        // Posting does not wait for the lookup to begin. Without this wait the key could arrive
        // before there is anything to stop.
        ASSERT_TRUE(WaitUntil([&] { return window->searchThread > 0; }));
    } else {
        ShowResults();
    }
    // Checked before typing, so that the key is known to reach the result view and not the Word
    // field.
    Locked([&] {
        EXPECT_EQ(window->CurrentFocus(), static_cast<BView*>(window->textView));
        EXPECT_FALSE(window->mainView->termControl->IsEnabled());
    });
    Type(c.key);
    Locked([&] {
        // An ignored key must leave the state as it was: 1 for a running lookup, 2 for a shown
        // result.
        EXPECT_EQ(window->searchState, c.cleared ? 0 : (c.running ? 1 : 2));
        if (c.cleared) {
            EXPECT_EQ(window->CurrentFocus(), window->mainView->termControl->TextView());
        }
    });
}

// Prediction decides only what Escape does to a shown result; Return clears it either way.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysInTheResultView,
    testing::Values(ResultKeyCase{"ReturnClearsAResult", true, false, "\n", true},
                    ResultKeyCase{"EscapeClearsAResult", true, false, kEscape, true},
                    ResultKeyCase{"ReturnStopsALookup", true, true, "\n", true},
                    ResultKeyCase{"EscapeStopsALookup", true, true, kEscape, true},
                    ResultKeyCase{"WithoutPredictionReturnClears", false, false, "\n", true},
                    ResultKeyCase{"WithoutPredictionEscapeDoesNothing", false, false, kEscape,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });
