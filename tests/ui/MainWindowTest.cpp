// The main window's commands: the lookup states and what the window shows in each, stopping a
// running lookup, word lookups from the results, the source menu, the history ring, the
// options, paging through definitions, the proxy window, and what the window stores on
// quitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <thread>
#include <tuple>

#include "Alert.h"
#include "AppDefs.h"
#include "Button.h"
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "ProgramTest.h"
#include "ScrollView.h"
#include "StdoutCapture.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "settings/DProxyWindow.h"
#include "settings/Settings.h"
#include "ui/DTextView.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

// Heights here are differences between frame edges. The starting frame used further down runs from
// top 327 to bottom 444, which gives 117.
constexpr float kIdleHeight = 117;
// The height with the result area open. Growth is added to the idle height once, however many
// lookups follow one another before the area is cleared.
constexpr float kGrownHeight = kIdleHeight + kResultAreaHeight;

// What the window shows of its state.
struct Shown {
    int32 searchState;
    float height;
    // The label of the one button that posts FIND_TERM. It changes with the state because the same
    // command starts a lookup, stops it, clears results or closes the about text.
    std::string button;
    // How many of the six controls that SetControl switches are enabled.
    int enabledControls;
    std::string title;
    std::string status;
    bool resultsShown;

    // The defaulted comparison goes member by member, so a field added to Shown is compared
    // without further work. The printing operator below has to be extended by hand.
    bool operator==(const Shown&) const = default;
};

// Google Test uses this operator to print both sides of a failed comparison. Without it a Shown
// would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << "{state " << shown.searchState << ", height " << shown.height << ", button \""
               << shown.button << "\", " << shown.enabledControls << " controls, title \""
               << shown.title << "\", status \"" << shown.status << "\", results "
               << shown.resultsShown << "}";
}

class MainWindowTest : public ProgramTest {
public:
    // Reads all the fields inside a single Locked call rather than one call each, so that a
    // command handled in between cannot mix two states in one snapshot. Call it after Settle when
    // the state follows from a posted message.
    Shown WindowShows() {
        return Locked([&] {
            DView* view = window->mainView;
            // The six are counted instead of reported singly. The states in the table expect 6 or
            // 0, so a number in between means that the controls were not switched together.
            const bool enabled[] = {
                window->reloadItem->IsEnabled(),        window->xmlUpdateItem->IsEnabled(),
                window->programUpdateItem->IsEnabled(), view->sourceMenu->IsEnabled(),
                view->historyMenu->IsEnabled(),         view->termControl->IsEnabled()};
            return Shown{window->searchState,
                         window->Frame().Height(),
                         view->lookupButton->Label(),
                         int(std::count(std::begin(enabled), std::end(enabled), true)),
                         window->Title(),
                         window->statusView->Text(),
                         !window->scrollView->IsHidden()};
        });
    }

    // Returns the label and shortcut character of each history item in menu order, which lets a
    // test check the order of the words and their slot digits in one comparison.
    std::vector<std::pair<std::string, char>> HistoryMenu() {
        return Locked([&] {
            std::vector<std::pair<std::string, char>> entries;
            BPopUpMenu* menu = window->mainView->historyMenu;
            for (int32 index = 0; index < menu->CountItems(); index++) {
                // Starts at 0 so that an item which reports no modifiers fails the check below
                // instead of passing with a value left from the item before.
                uint32 modifiers = 0;
                const char shortcut = menu->ItemAt(index)->Shortcut(&modifiers);
                EXPECT_EQ(modifiers, B_COMMAND_KEY | B_CONTROL_KEY);
                entries.emplace_back(menu->ItemAt(index)->Label(), shortcut);
            }
            return entries;
        });
    }
};

// A lookup that fails at once: nothing listens at the "Refused" source's port.
void FailALookup(MainWindowTest& test) {
    // The source has to be chosen before FIND_TERM, since the lookup goes to the source that is
    // current when it starts. Number 2 is the third source, as the numbers count from 0.
    test.Post(SourceMessage(2));
    test.Post(FIND_TERM);
    // A failed assertion returns from this helper and not from the calling test. The caller then
    // goes on, and its own comparison of the window reports the wrong state.
    ASSERT_TRUE(test.WaitUntil([&] { return test.window->lookupFailed.load(); }));
}

// A status of "*" is the lookup's progress, whatever it reads.
struct StateCase {
    const char* name;
    std::function<void(MainWindowTest&)> enter;
    Shown shown;
};

class StateTable : public MainWindowTest, public testing::WithParamInterface<StateCase> {};

// The searchState values seen here are -1 before anything was done, 0 after a return to idle, 1
// for a lookup, 2 for results and 3 for the about text. The first idle window and a later one look
// the same and differ just in -1 against 0.
const StateCase kStates[] = {
    {"Constructed",
     [](MainWindowTest&) {},
     {-1, kIdleHeight, "Lookup", 6, "Verbarium", "Waiting...", false}},
    {"Searching",
     [](MainWindowTest& test) {
         // The lookup goes to the source that is current at the start, whose server holds back its
         // answer. The window therefore stays in the searching state long enough to be looked at.
         test.Post(FIND_TERM);
         test.Settle();
     },
     {1, kGrownHeight, "Stop", 0, "Verbarium... Searching", "*", true}},
    {"ResultsShown",
     [](MainWindowTest& test) { test.ShowResults(); },
     {2, kGrownHeight, "Clear", 0, "Verbarium: 1 of 3", "Done", true}},
    {"About",
     [](MainWindowTest& test) {
         test.Post(SHOW_ABOUT);
         test.Settle();
     },
     {3, kGrownHeight, "Enough.", 0, "Verbarium... About", "About Verbarium", true}},
    {"EnoughAfterAbout",
     [](MainWindowTest& test) {
         // Both commands are posted without settling in between. The window handles its messages
         // in order, so FIND_TERM meets the about text and closes it instead of starting a lookup.
         test.Post(SHOW_ABOUT);
         test.Post(FIND_TERM);
         test.Settle();
     },
     {0, kIdleHeight, "Lookup", 6, "Verbarium", "Waiting...", false}},
    {"Failed",
     [](MainWindowTest& test) {
         // A failed lookup keeps searchState 1, the value of a running one. The button, title and
         // status tell the two apart, so code that must know whether a lookup failed cannot go by
         // searchState alone.
         FailALookup(test);
         test.Settle();
     },
     {1, kGrownHeight, "Clear", 0, "Verbarium... Error", "Error connecting to source", true}},
    {"ClearAfterFailure",
     [](MainWindowTest& test) {
         FailALookup(test);
         // After a failure the button reads Clear, and the same command that would stop a running
         // lookup takes the window back to idle.
         test.Post(FIND_TERM);
         test.Settle();
     },
     {0, kIdleHeight, "Lookup", 6, "Verbarium", "Waiting...", false}},
    {"ClearAfterResults",
     [](MainWindowTest& test) {
         test.ShowResults();
         test.Post(FIND_TERM);
         test.Settle();
     },
     {0, kIdleHeight, "Lookup", 6, "Verbarium", "Waiting...", false}},
};

} // namespace

TEST_P(StateTable, WindowShowsTheState) {
    StartWithSources();
    GetParam().enter(*this);
    // A copy, because the parameter is constant and the status may have to be filled in below.
    Shown expected = GetParam().shown;
    const Shown shown = WindowShows();
    if (expected.status == "*")
        expected.status = shown.status;
    EXPECT_EQ(shown, expected);
}

// The last argument builds the test's name from the row's name. Google Test accepts letters,
// digits and underscores there and wants each name once per suite, which a new row has to respect.
INSTANTIATE_TEST_SUITE_P(States, StateTable, testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopping has to end the thread, close its connection and put the window back to idle. The test
// first makes sure that the request has reached the server, so that the stop hits a lookup in the
// middle of its network work.
TEST_F(MainWindowTest, StopKillsARunningLookup) {
    StartWithSources();
    Locked([&] { window->mainView->termControl->SetText("house"); });
    // The wait for the request sits inside the captured part, since the lookup prints its lines
    // while it runs and the capture has to last until then.
    const std::string printed = PrintedBy([&] {
        Post(FIND_TERM);
        const bigtime_t deadline = system_time() + kWaitLimit;
        // Polls every 2 milliseconds. The loop also ends at the deadline, so a request that never
        // came is reported by the assertion on its text further down and does not hang the test.
        while (slowServer->Request().empty() && system_time() < deadline)
            snooze(2000);
    });
    EXPECT_NE(printed.find("Is searching\nThis one?\n"), std::string::npos) << printed;
    ASSERT_NE(slowServer->Request().find("DEFINE gcide \"house\""), std::string::npos);
    // The id has to be taken before the stop, because stopping sets searchThread back to 0 and the
    // thread could not be asked for afterwards.
    const thread_id lookup = Locked([&] { return window->searchThread.load(); });
    ASSERT_GT(lookup, 0);

    Post(FIND_TERM);
    Settle();
    thread_info info;
    EXPECT_NE(get_thread_info(lookup, &info), B_OK) << "the lookup thread has ended";
    // Seen from the server's end, this shows that the socket did not stay open after the thread
    // was gone.
    EXPECT_TRUE(slowServer->WaitForClientClose(2000)) << "the killed lookup closed its connection";
    EXPECT_EQ(WindowShows(),
              (Shown{0, kIdleHeight, "Lookup", 6, "Verbarium", "Waiting...", false}));
    Locked([&] {
        EXPECT_EQ(window->searchThread, 0);
        EXPECT_STREQ(window->mainView->termControl->Text(), "") << "the input is cleared";
        // The focus is on the text view inside the control, as that is the view which takes the
        // typing. Comparing with the control itself would fail.
        EXPECT_EQ(window->CurrentFocus(), window->mainView->termControl->TextView());
    });
}

TEST_F(MainWindowTest, ASourceOfTypeLocalInAnyCaseIsNotAskedOverTheNetwork) {
    // The server really listens at the source's port and would answer. An empty request at the end
    // therefore means that no request was sent, and not that a connection was refused.
    server = std::make_unique<FaultServer>(FaultServer::Behaviour::kReply);
    ASSERT_EQ(server->Start(), "");
    Start(SettingsText(), LibraryText({{"Offline", "LoCaL", server->Port()}}));
    Post(FIND_TERM);
    ASSERT_TRUE(WaitUntil([&] { return window->searchThread == 0; }));
    EXPECT_EQ(server->Request(), "");
}

// A word chosen in the results starts a new lookup while the result area is already open. The
// height must stay at one growth, and the source, the marked item, the settings and the history
// must all follow the word.
TEST_F(MainWindowTest, AWordFromTheResultsIsLookedUpWithoutGrowingAgain) {
    StartWithSources();
    ShowResults();
    BMessage word(GET_WORD);
    word.AddString("term", "hide");
    // ShowResults leaves source 1 selected, so number 0 makes the message change the source as
    // well as the term. Source 0 holds back its answer, which keeps the searching state in view
    // for the checks.
    word.AddInt8("sourceNumber", 0);
    Post(word);
    Settle();

    const Shown shown = WindowShows();
    EXPECT_EQ(shown.searchState, 1);
    EXPECT_EQ(shown.height, kGrownHeight);
    EXPECT_EQ(shown.title, "Verbarium... Searching");
    Locked([&] {
        EXPECT_STREQ(window->mainView->termControl->Text(), "hide");
        EXPECT_EQ(window->sourceNumber, 0);
        EXPECT_TRUE(window->mainView->sourceMenu->ItemAt(0)->IsMarked());
        EXPECT_EQ(app->settings->GetDatabase(), 0);
        // The flag must be down again once the new lookup runs, so that the pending word is not
        // taken up a second time.
        EXPECT_FALSE(window->wordSearchPending);
        EXPECT_EQ(window->searchTerm, "hide");
    });
    EXPECT_EQ(HistoryMenu(),
              (std::vector<std::pair<std::string, char>>{{"house", '1'}, {"hide", '2'}}));

    // Stopping shrinks the window by the growth it had once.
    Post(FIND_TERM);
    Settle();
    EXPECT_EQ(WindowShows().height, kIdleHeight);
}

TEST_F(MainWindowTest, AWordFromOutsideIsLookedUpWhateverTheWindowShows) {
    StartWithSources();
    // Posts the word and settles, so that each call below finds its effect already in the window.
    auto giveWord = [&](const char* word) {
        BMessage given(LOOK_UP_WORD);
        given.AddString("term", word);
        Post(given);
        Settle();
    };
    // The word is trimmed before it is judged. Three blanks leave nothing, so no lookup starts,
    // searchState stays at -1 and no entry reaches the history.
    giveWord(" \t ");
    EXPECT_EQ(WindowShows().searchState, -1) << "blanks alone are no word";

    // A running lookup stops; the word's lookup then runs at the current source.
    Locked([&] { window->mainView->termControl->SetText("house"); });
    Post(FIND_TERM);
    // Waits for a thread id above 0, so that the next word surely arrives while a lookup is
    // running and the case of stopping it is the one tested.
    ASSERT_TRUE(WaitUntil([&] { return window->searchThread > 0; }));
    const thread_id running = Locked([&] { return window->searchThread.load(); });
    giveWord("  ice cream\n");
    thread_info info;
    EXPECT_NE(get_thread_info(running, &info), B_OK) << "the running lookup has ended";
    Locked([&] {
        EXPECT_EQ(window->searchState, 1);
        // Blanks and the line end are cut from both ends, while the blank between the two words
        // stays.
        EXPECT_EQ(window->searchTerm, "ice cream");
        EXPECT_NE(window->searchThread, running);
    });
    // Stops the lookup of the second word, so that ShowResults starts from an idle window.
    Post(FIND_TERM);
    Settle();

    // Shown results are cleared first.
    ShowResults();
    giveWord("hide");
    // ShowResults left source 1 selected, and that source answers. The new lookup thus runs
    // through to state 2 instead of staying at 1.
    ASSERT_TRUE(WaitUntil([&] { return window->searchState == 2; }));
    Locked([&] {
        EXPECT_EQ(window->searchTerm, "hide");
        EXPECT_EQ(window->sourceNumber, 1);
    });
    EXPECT_EQ(WindowShows().height, kGrownHeight);
    // The same word looked up twice gets two entries, each in its own slot. The history does not
    // merge duplicates.
    EXPECT_EQ(HistoryMenu(),
              (std::vector<std::pair<std::string, char>>{
                  {"house", '1'}, {"ice cream", '2'}, {"house", '3'}, {"hide", '4'}}));
}

// The selected source is kept in three places: the window's number, the settings and the mark in
// the menu. They have to change together by each way of choosing a source.
TEST_F(MainWindowTest, ChangeSourceMarksTheItemAndStoresIt) {
    StartWithSources();
    Post(SourceMessage(1));
    Settle();
    Locked([&] {
        EXPECT_EQ(window->sourceNumber, 1);
        EXPECT_EQ(app->settings->GetDatabase(), 1);
        EXPECT_EQ(window->mainView->sourceMenu->FindMarkedIndex(), 1);
    });

    // The third source's item has the shortcut Command+3.
    Type("3", B_COMMAND_KEY);
    Locked([&] {
        EXPECT_EQ(window->sourceNumber, 2);
        EXPECT_EQ(window->mainView->sourceMenu->FindMarkedIndex(), 2);
    });

    // A bare message without the number. Source 2 is selected at this point, so the fall back to 0
    // is a visible change in all three places.
    Post(CHANGE_SOURCE);
    Settle();
    Locked([&] {
        EXPECT_EQ(window->sourceNumber, 0) << "a missing sourceNumber selects source 0";
        EXPECT_EQ(app->settings->GetDatabase(), 0);
        EXPECT_EQ(window->mainView->sourceMenu->FindMarkedIndex(), 0);
    });
}

// The history is a ring of ten slots. A word keeps the digit of its slot, so after the ring has
// wrapped the digits no longer match the positions in the menu.
TEST_F(MainWindowTest, TheHistoryKeepsTheLastTenWordsWithTheirSlotDigits) {
    StartWithSources();
    for (int i = 1; i <= 11; i++)
        LookUpAndStop(("w" + std::to_string(i)).c_str());

    // The eleventh word took the first slot, whose digit is 1; the menu lists oldest first.
    EXPECT_EQ(HistoryMenu(), (std::vector<std::pair<std::string, char>>{{"w2", '2'},
                                                                        {"w3", '3'},
                                                                        {"w4", '4'},
                                                                        {"w5", '5'},
                                                                        {"w6", '6'},
                                                                        {"w7", '7'},
                                                                        {"w8", '8'},
                                                                        {"w9", '9'},
                                                                        {"w10", '0'},
                                                                        {"w11", '1'}}));
    Locked([&] {
        // The next word goes to slot 1, which holds w2, the oldest word. The eleventh word went to
        // slot 0 because ten slots were full, and slot 0 carries the digit 1.
        EXPECT_EQ(window->historyNext, 1);
        EXPECT_STREQ(window->historyItems[0]->Label(), "w11");
    });

    // Command+Control+0 looks the word of slot 9 up again.
    Type("0", B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(WindowShows().searchState, 1);
    Locked([&] { EXPECT_EQ(window->searchTerm, "w10"); });
}

// One option of the menu, described by pointers to members, so that a single test body serves them
// all. A row has to pair the command with the menu item, the window's flag and the settings getter
// of the same option.
struct OptionCase {
    const char* name;
    uint32 what;
    BMenuItem* DWindow::*item;
    bool DWindow::*flag;
    bool (Settings::*stored)() const;
};

class OptionToggles : public MainWindowTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(OptionToggles, AreStoredInTheSettingsAtOnce) {
    StartWithSources();
    const OptionCase& option = GetParam();
    // Toggling twice tests both directions whatever value the option starts with, and leaves it as
    // it was.
    for (int toggle = 0; toggle < 2; toggle++) {
        const bool before = Locked([&] { return window->*option.flag; });
        Post(option.what);
        Settle();
        Locked([&] {
            // The flag, the mark and the stored value are compared with the same negated value, so
            // one that lags behind the others is caught. The settings are asked while the program
            // runs, which shows that storing does not wait for quitting.
            EXPECT_EQ(window->*option.flag, !before);
            EXPECT_EQ((window->*option.item)->IsMarked(), !before);
            EXPECT_EQ((app->settings->*option.stored)(), !before);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionToggles,
    testing::Values(OptionCase{"Keep", KEEP_POSITION, &DWindow::keepItem, &DWindow::keepPosition,
                               &Settings::GetSaveWindow},
                    OptionCase{"Colour", COLOUR_RESULTS, &DWindow::colourItem,
                               &DWindow::colourResults, &Settings::GetColour},
                    OptionCase{"ClearInput", CLEAR_INPUT, &DWindow::clearInputItem,
                               &DWindow::clearInput, &Settings::GetClearInput},
                    OptionCase{"Predict", PREDICT_TEXT, &DWindow::predictItem,
                               &DWindow::predictText, &Settings::GetPredictText},
                    OptionCase{"StartupUpdate", STARTUP_UPDATE, &DWindow::checkUpdateItem,
                               &DWindow::checkUpdate, &Settings::GetCheckUpdate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AboutShowsTheVersionAndTheReadmeNote) {
    StartWithSources();
    Post(SHOW_ABOUT);
    Settle();
    const std::string text = Locked([&] { return std::string(window->textView->Text()); });
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the text begins with the version line.
    EXPECT_EQ(text.rfind("Verbarium v0.9.5\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("Read the 'readme' file, for more information. Not alot\tto say here.\n\n"),
              std::string::npos)
        << text;
    // Compared as the tail of the text, so nothing may follow this line.
    const std::string last = "Modified \"Swapling\" source code included in distribution.\n";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

// While results show, the update command and both about commands must leave the window alone. The
// title and state prove that the results stayed, and an updateThread of 0 that no update check was
// started.
TEST_F(MainWindowTest, CommandsOfTheIdleWindowAreIgnoredWhileResultsShow) {
    StartWithSources();
    ShowResults();
    BMessage update(CHECK_UPDATE);
    Post(update);
    Post(SHOW_ABOUT);
    Post(B_ABOUT_REQUESTED);
    Settle();
    EXPECT_EQ(WindowShows().title, "Verbarium: 1 of 3");
    EXPECT_EQ(WindowShows().searchState, 2);
    EXPECT_EQ(Locked([&] { return window->updateThread; }), 0);
}

TEST_F(MainWindowTest, NextAndPreviousPageOnlyThroughShownResults) {
    StartWithSources();
    // Returns the title and whether the previous and next buttons are enabled, read together since
    // paging has to change all three in step.
    auto page = [&] {
        return Locked([&] {
            return std::make_tuple(std::string(window->Title()),
                                   window->mainView->prevButton->IsEnabled(),
                                   window->mainView->nextButton->IsEnabled());
        });
    };
    // Paging commands are sent to the idle window and to the about text, neither of which has
    // definitions to page through. The about title must survive them.
    Post(NEXT_DEF);
    Post(SHOW_ABOUT);
    Post(NEXT_DEF);
    Post(PREV_DEF);
    Settle();
    EXPECT_EQ(WindowShows().title, "Verbarium... About");
    // Closes the about text, as ShowResults needs the idle window to start its lookup from.
    Post(FIND_TERM);
    Settle();

    ShowResults();
    EXPECT_EQ(page(), std::make_tuple(std::string("Verbarium: 1 of 3"), false, true));
    // At the first definition, going back does nothing. Paging does not wrap round to the last
    // one.
    Post(PREV_DEF);
    Settle();
    EXPECT_EQ(page(), std::make_tuple(std::string("Verbarium: 1 of 3"), false, true));
    // Command+Right arrow is the window's shortcut for the next definition.
    Type(std::string(1, B_RIGHT_ARROW), B_COMMAND_KEY);
    EXPECT_EQ(page(), std::make_tuple(std::string("Verbarium: 2 of 3"), true, true));
    // From the second of three, the first command reaches the third and the other is ignored at
    // the end.
    Post(NEXT_DEF);
    Post(NEXT_DEF);
    Settle();
    EXPECT_EQ(page(), std::make_tuple(std::string("Verbarium: 3 of 3"), true, false));
    Locked([&] {
        // The index counts from 0 while the title counts from 1, so index 2 goes with "3 of 3".
        EXPECT_EQ(window->currentDefinition, 2);
        EXPECT_EQ(BString(window->textView->Text()), window->definitions[2]);
    });
    // The arrow goes from 3 to 2, the next command from 2 to 1, and the last one finds nothing
    // before the first definition.
    Type(std::string(1, B_LEFT_ARROW), B_COMMAND_KEY);
    Post(PREV_DEF);
    Post(PREV_DEF);
    Settle();
    EXPECT_EQ(page(), std::make_tuple(std::string("Verbarium: 1 of 3"), false, true));
}

TEST_F(MainWindowTest, TheProxyCommandOpensOneWindowAndBringsItForward) {
    StartWithSources();
    Post(USE_PROXY);
    const uint32 proxy = FindWindow("Proxy Settings", kWaitLimit);
    ASSERT_NE(proxy, 0u);
    ASSERT_TRUE(WaitForUpdate(proxy));
    DProxyWindow* opened = Locked([&] { return window->proxyWindow; });
    ASSERT_NE(opened, nullptr);
    // The stored frame moved by 18 and 18, 205 wide.
    EXPECT_EQ(WindowFrame(proxy).LeftTop(), BPoint(253, 345));
    EXPECT_EQ(WindowFrame(proxy).Width(), 205);

    // The proxy window runs its own thread, so its lock is taken around the call and given back
    // before waiting for the update.
    ASSERT_TRUE(opened->Lock());
    opened->Minimize(true);
    opened->Unlock();
    ASSERT_TRUE(WaitForUpdate(proxy));
    ASSERT_TRUE(IsWindowMinimized(proxy));
    // The second command has to find the window that is already open. The same window id and the
    // same object afterwards show that it was restored and not replaced, and the count of 2 is the
    // main window and this one.
    Post(USE_PROXY);
    Settle();
    ASSERT_TRUE(WaitForUpdate(proxy));
    EXPECT_FALSE(IsWindowMinimized(proxy));
    EXPECT_EQ(FindWindow("Proxy Settings"), proxy);
    EXPECT_EQ(Locked([&] { return window->proxyWindow; }), opened);
    EXPECT_EQ(app->CountWindows(), 2);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWithTheProxyWindowOpen) {
    StartWithSources();
    Post(USE_PROXY);
    ASSERT_NE(FindWindow("Proxy Settings", kWaitLimit), 0u);
    // The proxy window quits after the main window has gone, and must not post to it then.
    Quit();
    EXPECT_EQ(FindWindow("Proxy Settings"), 0u);
    // Quitting with the second window open must still write the settings file.
    EXPECT_NE(ReadFileText(SettingsPath()).find("SaveWindow: true\n"), std::string::npos);
}

// A null button closes the window with its close box.
struct ProxyCase {
    const char* name;
    const char* button;
    const char* port;
    bool proxyOn;
    int32 storedPort;
};

class ProxyButtons : public MainWindowTest, public testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyButtons, StoreTheChoiceAndClose) {
    // Known old values make it visible whether closing the window stored anything. The proxy has
    // to be off here, because with it on the command would turn it off and open no window.
    StartWithSources({{"ProxyAddr", "old.example"}, {"ProxyPort", "3128"}});
    Post(USE_PROXY);
    const uint32 proxy = FindWindow("Proxy Settings", kWaitLimit);
    ASSERT_NE(proxy, 0u);
    ASSERT_TRUE(WaitForUpdate(proxy));
    DProxyWindow* opened = Locked([&] { return window->proxyWindow; });
    // Nothing here may fail with the proxy window locked.
    ASSERT_TRUE(opened->Lock());
    // A failed assertion returns from the test at once and would leave the window locked. Missing
    // views are therefore noted as null here and asserted after Unlock.
    BView* background = opened->FindView("Whee");
    auto* address =
        background != nullptr ? dynamic_cast<BTextControl*>(background->ChildAt(0)) : nullptr;
    auto* port =
        background != nullptr ? dynamic_cast<BTextControl*>(background->ChildAt(1)) : nullptr;
    // The texts are copied before SetText, since Text returns a pointer into the control's own
    // buffer, which the new text replaces.
    const std::string shownAddress = address != nullptr ? address->Text() : "";
    const std::string shownPort = port != nullptr ? port->Text() : "";
    if (address != nullptr && port != nullptr) {
        address->SetText("proxy.example");
        port->SetText(GetParam().port);
    }
    BView* button = GetParam().button != nullptr ? opened->FindView(GetParam().button) : nullptr;
    // The button's bounds are in its own coordinates, so the middle is converted to the window's,
    // which is what the click below takes.
    const BPoint middle = button != nullptr
                              ? button->ConvertToWindow(BPoint(button->Bounds().Width() / 2,
                                                               button->Bounds().Height() / 2))
                              : BPoint();
    opened->Unlock();
    ASSERT_NE(address, nullptr);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(shownAddress, "old.example");
    EXPECT_EQ(shownPort, "3128");

    if (GetParam().button != nullptr) {
        ASSERT_NE(button, nullptr);
        Click(proxy, middle);
    } else {
        PressCloseBox(proxy);
    }
    // The window closes on its own thread some time after the click. The main window's pointer
    // becoming null is the sign that the choice has been dealt with.
    ASSERT_TRUE(WaitUntil([&] { return window->proxyWindow == nullptr; }));
    Locked([&] {
        EXPECT_EQ(app->settings->GetProxy(), GetParam().proxyOn);
        EXPECT_EQ(window->proxyItem->IsMarked(), GetParam().proxyOn);
        EXPECT_EQ(app->settings->GetProxyPort(), GetParam().storedPort);
        // Only Okay takes over the typed address. The other two ways leave the old one, although
        // the new text was already in the control.
        EXPECT_STREQ(app->settings->GetProxyAddr(),
                     GetParam().proxyOn ? "proxy.example" : "old.example");
    });

    // With the proxy on, the command turns it off without opening the window.
    if (GetParam().proxyOn) {
        Post(USE_PROXY);
        Settle();
        EXPECT_FALSE(app->settings->GetProxy());
        EXPECT_FALSE(Locked([&] { return window->proxyItem->IsMarked(); }));
        EXPECT_EQ(Locked([&] { return window->proxyWindow; }), nullptr);
    }
}

// The port is read as far as its digits go: "81abc" gives 81, and "abc" gives 0 without being
// refused. The last two rows differ in how the window is closed, and both keep the old port 3128.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ProxyButtons,
    testing::Values(ProxyCase{"OkayReadsTheLeadingDigits", "okay", "81abc", true, 81},
                    ProxyCase{"OkayWithoutDigitsStoresZero", "okay", "abc", true, 0},
                    ProxyCase{"CancelStoresOnlyProxyOff", "cancel", "81", false, 3128},
                    ProxyCase{"CloseBoxStoresNothing", nullptr, "81", false, 3128}),
    [](const auto& info) { return std::string(info.param.name); });

// The bottom edge is given as text because it is looked up in the settings file, where coordinates
// are written with two decimals.
struct QuitCase {
    const char* name;
    bool keepPosition;
    bool resultsShown;
    const char* bottom;
};

class QuitStores : public MainWindowTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitStores, TheIdleFrameAndTheFlags) {
    StartWithSources({{"SaveWindow", GetParam().keepPosition ? "true" : "false"}});
    // Settling after the move lets the window learn its new position before it is asked to quit
    // and store it.
    UserMove(token, BPoint(100, 50));
    Settle();
    if (GetParam().resultsShown)
        ShowResults();
    // Each option is toggled once from its starting value, so the file must show Colour false and
    // CheckUpdate true. They are expected in each case, also when the position is not kept.
    Post(COLOUR_RESULTS);
    Post(STARTUP_UPDATE);
    Post(SourceMessage(1));
    Settle();
    Quit();

    const std::string stored = ReadFileText(SettingsPath());
    // The window is 379 wide, so moved to left 100 it ends at 479, and its idle bottom is 50 + 117
    // = 167 even with results open. When the position is not kept, the frame from before the move
    // stays in the file.
    const std::string frame = GetParam().keepPosition
                                  ? std::string("Left: 100.00\nRight: 479.00\nTop: 50.00\n")
                                  : std::string("Left: 235.00\nRight: 614.00\nTop: 327.00\n");
    EXPECT_NE(stored.find(frame + "Bottom: " + GetParam().bottom + "\n"), std::string::npos)
        << stored;
    for (const char* line : {"Database: 1\n", "Colour: false\n", "CheckUpdate: true\n"})
        EXPECT_NE(stored.find(line), std::string::npos) << line << stored;
    EXPECT_NE(stored.find(GetParam().keepPosition ? "SaveWindow: true\n" : "SaveWindow: false\n"),
              std::string::npos)
        << stored;
}

// The frame stored is always that of the idle window.
INSTANTIATE_TEST_SUITE_P(Cases, QuitStores,
                         testing::Values(QuitCase{"Idle", true, false, "167.00"},
                                         QuitCase{"WithResults", true, true, "167.00"},
                                         QuitCase{"PositionNotKept", false, true, "444.00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window is never smaller than its idle layout, and never opens where no screen shows it
// (the headless screen is 1024 by 768).
struct StoredFrameCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> frame;
    BRect opened;
};

class StoredFrames : public MainWindowTest, public testing::WithParamInterface<StoredFrameCase> {};

TEST_P(StoredFrames, OpenInViewAndAtTheMinimumSize) {
    StartWithSources(GetParam().frame);
    // The frame is checked twice, on the screen after opening and in the file after quitting, so a
    // corrected frame also replaces the bad one in the settings.
    EXPECT_EQ(WindowFrame(token), GetParam().opened);
    Quit();
    const BRect opened = GetParam().opened;
    char expected[200];
    std::snprintf(expected, sizeof expected, "Left: %.2f\nRight: %.2f\nTop: %.2f\nBottom: %.2f\n",
                  opened.left, opened.right, opened.top, opened.bottom);
    EXPECT_NE(ReadFileText(SettingsPath()).find(expected), std::string::npos)
        << ReadFileText(SettingsPath());
}

// The small frame is 65 by 1 and grows to 379 by 117 with its left top corner in place. The one
// off the screen keeps its size and moves to the nearest spot: left becomes 1023 - 379 = 644 and
// top -900 becomes 0. The last one reaches past 1023 but stays, since part of it is visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredFrames,
    testing::Values(
        StoredFrameCase{"InViewAsStored", {}, BRect(235, 327, 614, 444)},
        StoredFrameCase{"OneRowHighGrowsToTheIdleSize",
                        {{"Right", "300.00"}, {"Bottom", "328.00"}},
                        BRect(235, 327, 614, 444)},
        StoredFrameCase{
            "OffEveryScreenMovesOntoTheScreen",
            {{"Left", "5000.00"}, {"Right", "5379.00"}, {"Top", "-900.00"}, {"Bottom", "-783.00"}},
            BRect(644, 0, 1023, 117)},
        StoredFrameCase{"PartlyShownStaysWhereItIs",
                        {{"Left", "900.00"}, {"Right", "1279.00"}},
                        BRect(900, 327, 1279, 444)}),
    [](const auto& info) { return std::string(info.param.name); });

// A result area made smaller than the growth: clearing it leaves the idle layout, and that is
// the frame stored.
TEST_F(MainWindowTest, ClearingASmallResultWindowKeepsTheMinimumSize) {
    StartWithSources();
    ShowResults();
    // A height of 150 is just 33 above the idle height. Taking the whole growth off again would
    // make the window smaller than its idle layout, so the shrinking has to stop at 117.
    UserResize(token, 379, 150);
    Settle();
    Post(FIND_TERM);
    Settle();
    // The height is checked as the screen has it and as the window itself believes it to be, since
    // the two could differ after a resize that was limited.
    EXPECT_EQ(WindowFrame(token).Height(), kIdleHeight);
    EXPECT_EQ(WindowShows().height, kIdleHeight);
    Quit();
    EXPECT_NE(ReadFileText(SettingsPath()).find("Top: 327.00\nBottom: 444.00\n"), std::string::npos)
        << ReadFileText(SettingsPath());
}

// Tab goes round the window's controls and reaches the result view, where the keys scroll.
TEST_F(MainWindowTest, TabReachesTheResultView) {
    StartWithSources();
    ShowResults();
    auto focused = [&] { return Locked([&] { return window->CurrentFocus(); }); };
    // The pointer is used for comparing alone, so the view is not touched outside the lock.
    BView* results = window->textView;
    ASSERT_EQ(focused(), results);
    Type("\t");
    EXPECT_NE(focused(), results);
    int tabs = 1;
    // The number of stops on the way is left open, so a new control does not break the test. The
    // limit of 20 ends the loop if the focus never comes back.
    for (; tabs < 20 && focused() != results; tabs++)
        Type("\t");
    EXPECT_EQ(focused(), results) << "after " << tabs << " tabs";
}

// The window manager keeps alerts and the proxy window above the main window, as its dialogs.
TEST_F(MainWindowTest, AlertsAndTheProxyWindowAreDialogsOfTheMainWindow) {
    StartWithSources();
    Post(USE_PROXY);
    const uint32 proxy = FindWindow("Proxy Settings", kWaitLimit);
    ASSERT_NE(proxy, 0u);
    EXPECT_EQ(WindowOwner(proxy), token);

    BAlert* alert = new BAlert("Owned", "An alert while the window is open.", "Okay");
    // Go blocks until a button of the alert is pressed, so it needs a thread of its own while the
    // test looks at the window. The alert deletes itself when Go ends, and the test must not
    // delete it.
    std::thread go([alert] { alert->Go(); });
    const uint32 shown = FindWindow("Owned", kWaitLimit);
    EXPECT_NE(shown, 0u);
    EXPECT_EQ(WindowOwner(shown), token);
    // The main window itself has no owner, which is reported as 0.
    EXPECT_EQ(WindowOwner(token), 0u);
    ASSERT_TRUE(WaitForUpdate(shown));
    // The Enter key presses the alert's default button. That lets Go return, and without it the
    // join below would wait forever.
    TypeKey(shown, "\n");
    go.join();
}
