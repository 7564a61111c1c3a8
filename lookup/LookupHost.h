// LookupHost: the lookup engine's view of the main window. A lookup reports progress and
// errors through it, reads the word, the selected source and the proxy settings from it, and
// writes the lookup state it holds. The main window implements it; tests implement it in
// memory.
//
// The lookup state lives here, not in the engine, so that the window's members keep their
// names: the window derives from LookupHost and owns them as its own. The lookup thread
// writes them without the window lock, hence the atomics; the window reads the definitions
// only once searchState is SEARCH_SHOWN, which the thread sets after writing them. The window's
// lookup operations are then one line each: the thread entry runs SourceLookup(window).Run(), and
// SplitDefinitions, StripHTML, ConvertLinks and ChangeDefinition run
// DefinitionSplitter(*this).Split, HtmlStripper::StripDefinition, LinkConverter::ConvertDefinition
// and DefinitionNavigator::ChangeDefinition.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "OS.h"
#include "String.h"
#include "SupportDefs.h"

// The values of searchState.
enum SearchState : int32 {
    SEARCH_NONE = -1,   // no lookup yet
    SEARCH_IDLE = 0,    // cleared
    SEARCH_RUNNING = 1, // a lookup running, or failed
    SEARCH_SHOWN = 2,   // results shown
    SEARCH_ABOUT = 3,   // the About text shown
};

class LookupHost {
public:
    virtual ~LookupHost() = default;

    // The status line. With lock true the window lock is taken first (failing, when the
    // window is going away, with -1), with unlock true it is released again.
    virtual status_t SetStatus(const char* text, bool lock, bool unlock) = 0;
    // Shows a failure: status line, error title, lookup button "Clear", lookupFailed true,
    // searchThread 0. Takes the window lock.
    virtual status_t SetError(const char* text) = 0;

    // The steps of a lookup that the window owns. The engine reaches them through the host,
    // so a window may refine one without the engine knowing.
    virtual int32 SplitDefinitions(BString reply) = 0;
    virtual void StripHTML(int32 index) = 0;
    virtual void ConvertLinks(int32 index) = 0;
    virtual int32 ChangeDefinition(int32 index) = 0;

    // Parts of the window; each call takes the window lock and releases it.
    virtual void SetWindowTitle(const char* title) = 0;
    virtual BString GetWordText() = 0;
    virtual void SetLookupLabel(const char* label) = 0;
    // Shows a definition: the result view's text, the window title and the two arrow buttons.
    virtual void ShowDefinition(const BString& text, const char* title, bool previousEnabled,
                                bool nextEnabled) = 0;

    // Makes ready what showing definitions needs before there are any (the fonts of the result
    // view): the lookup calls it once, at the first moment the server has sent nothing new.
    // Takes no window lock.
    virtual void PrepareToShow() {}
    // Keeps room for the view's copy of a large definition: as large as the reply it came
    // with, and already resident, so that copying megabytes into it costs no page faults. The
    // next ShowDefinition of a large text copies into it. Takes the window lock; a host
    // without a view lets it go.
    virtual void KeepShownRoom(std::string room) { (void)room; }

    // Appends the 16 fields of the selected source to the 16 (empty) strings given.
    virtual void GetSourceFields(BString* fields) = 0;

    // The proxy settings; the address is a copy, safe from a concurrent change.
    virtual bool GetProxy() = 0;
    virtual BString GetProxyAddr() = 0;
    virtual int32 GetProxyPort() = 0;

    std::atomic<SearchState> searchState{SEARCH_NONE};
    // Index of the last definition slot; -1 or less when nothing usable was found.
    std::atomic<int32> lastDefinition{0};
    std::atomic<int32> currentDefinition{0};
    std::vector<BString> definitions;
    std::atomic<bool> lookupFailed{false};
    // The running lookup thread, 0 when none.
    std::atomic<thread_id> searchThread{0};
};
