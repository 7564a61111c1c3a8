// The main window's message handler: every command of the program arrives here.
#include <cctype>
#include <cstdio>

#include "AppDefs.h"
#include "Button.h"
#include "Font.h"
#include "MenuItem.h"
#include "Message.h"
#include "PopUpMenu.h"
#include "ScrollView.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "library/XMLPrefs.h"
#include "settings/DProxyWindow.h"
#include "settings/Settings.h"
#include "ui/AboutText.h"
#include "ui/DTextView.h"
#include "ui/DView.h"
#include "ui/DWindow.h"

void DWindow::MessageReceived(BMessage* message) {
    switch (message->what) {
    case FIND_TERM:
        // One command both starts and stops: while busy it stops or clears, unless LookUpWord has
        // set the pending flag to start a new lookup over the results on show.
        if (wordSearchPending || !IsBusy())
            StartLookup();
        else
            StopAndClear();
        break;
    case CHANGE_SOURCE:
        ChangeSource(message->GetInt8("sourceNumber", 0));
        break;
    case GET_WORD:
        LookUpWord(message->GetString("term", ""), message->GetInt8("sourceNumber", 0));
        break;
    case LOOK_UP_WORD:
        LookUpGiven(message->GetString("term", ""));
        break;
    case HISTORY_TERM:
        if (BMenuItem* item = mainView->historyMenu->FindMarked()) {
            mainView->termControl->SetText(item->Label());
            PostMessage(FIND_TERM);
        }
        break;
    case CHECK_UPDATE:
        if (!IsBusy() || wordSearchPending)
            StartUpdateCheck(message->GetInt8("UPDATE", 0));
        break;
    case Reload_XML:
        ReloadLibrary();
        break;
    case SHOW_ABOUT:
    case B_ABOUT_REQUESTED:
        if (!IsBusy() || wordSearchPending)
            ShowAbout();
        break;
    case KEEP_POSITION:
        ToggleOption(keepPosition, keepItem, &Settings::SetSaveWindow);
        break;
    case COLOUR_RESULTS:
        ToggleOption(colourResults, colourItem, &Settings::SetColour);
        break;
    case CLEAR_INPUT:
        ToggleOption(clearInput, clearInputItem, &Settings::SetClearInput);
        break;
    case PREDICT_TEXT:
        ToggleOption(predictText, predictItem, &Settings::SetPredictText);
        break;
    case STARTUP_UPDATE:
        ToggleOption(checkUpdate, checkUpdateItem, &Settings::SetCheckUpdate);
        break;
    case USE_PROXY:
        ProxyCommand();
        break;
    case PROXY_CLOSED:
        proxyWindow = nullptr;
        std::printf("MsgReceived:\tSetting proxy window to NULL\n");
        break;
    case NEXT_DEF:
        // The shortcuts can send this in any state, so both the state and the range are checked;
        // with lastDefinition at 2, a step on from 2 is refused.
        if (searchState == SEARCH_SHOWN && currentDefinition < lastDefinition)
            ChangeDefinition(currentDefinition + 1);
        break;
    case PREV_DEF:
        if (searchState == SEARCH_SHOWN && currentDefinition > 0)
            ChangeDefinition(currentDefinition - 1);
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

// A range test, so it depends on the order of the SearchState values. The state is read once
// because a worker may change it between two reads.
bool DWindow::IsBusy() const {
    const SearchState state = searchState;
    return state >= SEARCH_RUNNING && state <= SEARCH_ABOUT;
}

void DWindow::StartLookup() {
    std::printf("Is searching\n");
    textView->SetText("");
    mainView->lookupButton->SetLabel("Stop");
    searchTerm = mainView->termControl->Text();
    SetControl(false);
    // The window must not grow by another 216 units when the result area is already open, so a
    // pending word lookup skips this. The flag is cleared only afterwards.
    if (!wordSearchPending)
        ShowResultArea(true);
    wordSearchPending = false;
    SetTitle(TITLE_SEARCHING);
    statusView->SetText("Connecting...");
    // Set before the thread exists, so nothing the lookup later stores in the state is overwritten
    // here.
    searchState = SEARCH_RUNNING;

    const BString type = prefs->GetField(sourceNumber, SourceField::TYPE);
    std::printf("This one?\n");
    thread_func entry = RemoteSearch;
    // ICompare ignores case, so "Local" also matches; a type other than these two goes to
    // RemoteSearch.
    if (type.ICompare("local") == 0)
        entry = LocalSearch;
    else if (type.ICompare("web") == 0)
        entry = WebSearch;
    const BString name = prefs->GetSourceName(sourceNumber);
    searchThread = spawn_thread(entry, name.String(), WORKER_PRIORITY, this);
    if (searchThread > 0) {
        // A spawned thread stays suspended until it is resumed, so its id is in the workers list
        // before it can run or finish.
        KeepWorker(searchThread);
        resume_thread(searchThread);
    } else {
        std::printf("MsgReceived:\tError creating thread for search.\n");
        statusView->SetText("Error creating search thread.");
    }
    AddToHistory(mainView->termControl->Text());
    textView->MakeFocus(true);
}

// The items form a ring of kHistorySize slots: once it is full, each new word replaces the oldest.
// A repeated word takes a slot of its own.
void DWindow::AddToHistory(const char* word) {
    const int32 slot = historyNext;
    if (historyItems[slot] != nullptr) {
        mainView->historyMenu->RemoveItem(historyItems[slot]);
        delete historyItems[slot];
    }
    // Slot 0 gets the digit 1, slot 8 gets 9, and slot 9 wraps round to 0.
    const char digit = static_cast<char>('0' + (slot + 1) % kHistorySize);
    historyItems[slot] = new BMenuItem(word, new BMessage(HISTORY_TERM), digit, B_CONTROL_KEY);
    mainView->historyMenu->AddItem(historyItems[slot]);
    historyNext = (slot + 1) % kHistorySize;
}

void DWindow::StopAndClear() {
    mainView->termControl->MakeFocus(true);
    switch (searchState.load()) {
    case SEARCH_RUNNING: {
        const thread_id running = searchThread;
        // The id is zero after SetError and negative after a failed spawn; there is then no thread
        // to kill, only a window to reset.
        if (running > 0)
            kill_thread(running);
        ClearResults();
        break;
    }
    case SEARCH_SHOWN:
        ClearResults();
        break;
    case SEARCH_ABOUT:
        ResetSearch();
        break;
    case SEARCH_NONE:
    case SEARCH_IDLE:
        break;
    }
}

void DWindow::ClearResults() {
    ResetSearch();
    // The entries are emptied but stay in the container; after an error they are left as they are.
    if (!lookupFailed) {
        for (BString& definition : definitions)
            definition = BString();
    }
}

void DWindow::ChangeSource(int32 source) {
    if (BMenuItem* item = mainView->sourceMenu->ItemAt(source))
        item->SetMarked(true);
    sourceNumber = source;
    settings->SetDatabase(source);
}

// Both messages wait in the queue until the current handler returns, so the source changes before
// the lookup starts and the flag, though set last, is already up when FIND_TERM arrives.
void DWindow::LookUpWord(const char* word, int32 source) {
    mainView->termControl->SetText(word);
    BMessage change(CHANGE_SOURCE);
    change.AddInt8("sourceNumber", static_cast<int8>(source));
    PostMessage(&change);
    PostMessage(FIND_TERM);
    wordSearchPending = true;
}

// As if the user had typed the word and pressed Return, once a running lookup has stopped or
// the results shown have been cleared. Blanks around it (a selection often has them) go.
void DWindow::LookUpGiven(const char* word) {
    BString text(word);
    int32 start = 0, end = text.Length();
    while (start < end && isspace(static_cast<unsigned char>(text.ByteAt(start))))
        start++;
    while (end > start && isspace(static_cast<unsigned char>(text.ByteAt(end - 1))))
        end--;
    // A blank selection changes nothing, and a running lookup goes on.
    if (start == end)
        return;
    BString trimmed;
    // For "  word " start is 2 and end is 6, so four bytes are copied.
    text.CopyInto(trimmed, start, end - start);
    // FIND_TERM would stop rather than start a lookup in a busy window, so that is cleared first.
    // The text goes in afterwards because ResetSearch may empty the field.
    if (IsBusy())
        StopAndClear();
    mainView->termControl->SetText(trimmed.String());
    PostMessage(FIND_TERM);
}

void DWindow::StartUpdateCheck(int32 kind) {
    updateMode = kind;
    std::printf("MsgReceived:\tAttempting to allocate update thread\n");
    updateThread = spawn_thread(CheckUpgrade, UPDATE_THREAD_NAME, WORKER_PRIORITY, this);
    if (updateThread > 0) {
        std::printf("MsgReceived:\tUpdate thread allocated, starting\n");
        KeepWorker(updateThread);
        resume_thread(updateThread);
    } else {
        std::printf("MsgReceived:\tError allocating update thread\n");
        statusView->SetText("Error creating update thread.");
    }
}

// get_thread_info fails for a thread that has ended, so each call first drops those ids and the
// list does not grow with every lookup.
void DWindow::KeepWorker(thread_id thread) {
    thread_info info;
    std::erase_if(workers,
                  [&](thread_id worker) { return get_thread_info(worker, &info) != B_OK; });
    workers.push_back(thread);
}

void DWindow::ShowAbout() {
    lastDefinition = 0;
    // Set without runs, the text would take the style of the text it replaces: after a
    // definition that began with the searched word, the whole About text came out bold.
    const text_run_array plain = {1, {{0, *be_plain_font, {0, 0, 0, 255}}}};
    textView->SetText(AboutText().String(), &plain);
    mainView->lookupButton->SetLabel("Enough.");
    SetControl(false);
    if (!wordSearchPending)
        ShowResultArea(true);
    SetTitle(TITLE_ABOUT);
    statusView->SetText("About Verbarium");
    searchState = SEARCH_ABOUT;
    mainView->termControl->MakeFocus(true);
}

// Keeps the flag, the menu mark and the stored setting in step; store picks the Settings setter to
// call.
void DWindow::ToggleOption(bool& flag, BMenuItem* item, void (Settings::*store)(bool)) {
    flag = !flag;
    item->SetMarked(flag);
    (settings->*store)(flag);
}

void DWindow::ProxyCommand() {
    std::printf("MsgReceived:\tSetting up proxy en/disabling\n");
    // Switching off takes effect at once, while switching on goes through the proxy window, which
    // is handed the menu item since no mark is set here. A window already open is brought forward
    // instead of opening a second.
    if (settings->GetProxy()) {
        settings->SetProxy(false);
        proxyItem->SetMarked(false);
    } else if (proxyWindow != nullptr) {
        proxyWindow->Minimize(false);
        proxyWindow->Activate(true);
    } else {
        BRect frame = settings->GetRect();
        frame.OffsetBy(18, 18);
        frame.right = frame.left + 205;
        proxyWindow = new DProxyWindow(frame, settings->GetProxyAddr(), settings->GetProxyPort(),
                                       settings, proxyItem, this);
    }
}
