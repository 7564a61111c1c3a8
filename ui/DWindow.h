// DWindow: the main window. It owns the lookup state that the lookup engine, the result view
// and the input filter share; they read and write the state members directly, and touch the
// window's views only with the window locked.
#pragma once

#include <string>
#include <vector>

#include "OS.h"
#include "String.h"
#include "Window.h"
#include "lookup/LocalDictionaries.h"
#include "lookup/LookupHost.h"

class BMenuItem;
class BScrollView;
class BStringView;
class DProxyWindow;
class DTextView;
class DView;
class Settings;
class XMLPrefs;

// The extent of one link of the shown definition: the first byte of the link text and the
// closing brace.
struct LinkExtent {
    int32 start = 0;
    int32 end = 0;
};

// The window grows by this much to show the result area.
inline constexpr float kResultAreaHeight = 216;
// The idle layout's own size, that of the default frame: the menu bar, the query row with
// all its controls, and the status strip. The window is never smaller.
inline constexpr float kMinimumWidth = 379;
inline constexpr float kMinimumHeight = 117;
inline constexpr int32 kHistorySize = 10;

// The frame grown, where it is smaller, to the window's minimum size.
BRect AtLeastMinimumSize(BRect frame);

class DWindow : public BWindow, public LookupHost {
public:
    explicit DWindow(BRect frame);
    ~DWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    status_t SetStatus(const char* text, bool lock, bool unlock) override;
    virtual BString GetStatus();
    status_t SetError(const char* text) override;
    int32 SplitDefinitions(BString reply) override;
    void StripHTML(int32 i) override;
    void ConvertLinks(int32 i) override;
    int32 ChangeDefinition(int32 i) override;

    // The lookup engine's view of the window.
    void SetWindowTitle(const char* title) override;
    BString GetWordText() override;
    void SetLookupLabel(const char* label) override;
    void ShowDefinition(const BString& text, const char* title, bool previousEnabled,
                        bool nextEnabled) override;
    void KeepShownRoom(std::string room) override;
    void PrepareToShow() override;
    void GetSourceFields(BString* fields) override;
    bool GetProxy() override;
    BString GetProxyAddr() override;
    int32 GetProxyPort() override;

    void ResetSearch();
    bool SetControl(bool enabled);

    static int32 RemoteSearch(void* data);
    static int32 LocalSearch(void* data);
    static int32 WebSearch(void* data);
    static int32 CheckUpgrade(void* data);

    // The lookup state (searchState, lastDefinition, currentDefinition, definitions,
    // lookupFailed, searchThread) is the LookupHost part of the window.
    DView* mainView = nullptr;
    std::vector<LinkExtent> linkTable;
    DTextView* textView = nullptr;
    DProxyWindow* proxyWindow = nullptr;
    int32 sourceNumber = 0;
    BMenuItem* historyItems[kHistorySize] = {};
    int32 historyNext = 0;
    BMenuItem* keepItem = nullptr;
    BMenuItem* colourItem = nullptr;
    BMenuItem* clearInputItem = nullptr;
    BMenuItem* proxyItem = nullptr;
    BMenuItem* saveSearchItem = nullptr;
    BMenuItem* checkUpdateItem = nullptr;
    BMenuItem* predictItem = nullptr;
    BMenuItem* reloadItem = nullptr;
    BMenuItem* xmlUpdateItem = nullptr;
    BMenuItem* programUpdateItem = nullptr;
    BString searchTerm;
    BStringView* statusView = nullptr;
    bool wordSearchPending = false;
    thread_id updateThread = 0;
    XMLPrefs* prefs = nullptr;
    Settings* settings = nullptr;
    BScrollView* scrollView = nullptr;
    int32 updateMode = 0;
    bool checkUpdate = false;
    bool keepPosition = false;
    bool colourResults = false;
    bool clearInput = false;
    bool predictText = false;
    // Offline dictionaries opened by local lookups, kept open between them.
    LocalDictionaries localDictionaries;

private:
    void BuildMenus(float width);
    bool IsBusy() const;
    void ShowResultArea(bool show);
    void FitResultArea();
    void StartLookup();
    void StopAndClear();
    void ClearResults();
    void AddToHistory(const char* word);
    void ChangeSource(int32 source);
    void LookUpWord(const char* word, int32 source);
    void LookUpGiven(const char* word);
    void StartUpdateCheck(int32 kind);
    void ReloadLibrary();
    void RestoreFocus(BView* view);
    void ShowAbout();
    void ToggleOption(bool& flag, BMenuItem* item, void (Settings::*store)(bool));
    void ProxyCommand();
    void KeepWorker(thread_id thread);
    // The view's copy of a definition: into the room kept for it, when the text is large.
    BString ShownCopy(const BString& text);

    // The lookup and update threads started that may still run. A lookup clears searchThread
    // itself as it hands over its results, and then still has its way out to go: the window
    // ends them all before it goes.
    std::vector<thread_id> workers;
    // See KeepShownRoom; guarded by the window lock.
    std::string shownRoom;
};
