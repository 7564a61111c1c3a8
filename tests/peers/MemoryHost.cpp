/*
 * Stands in for the main window during a lookup, keeping in memory what the window would show. The
 * engine's steps are run with this object as their host, and their calls back change the state and
 * append to fEvents. fLock guards those updates, and tests read the events and the status through
 * copies taken under it.
 */
#include "MemoryHost.h"

#include "app/Constants.h"
#include "lookup/DefinitionNavigator.h"
#include "lookup/DefinitionSplitter.h"
#include "lookup/HtmlStripper.h"
#include "lookup/LinkConverter.h"

// Each field starts as the text "NULL", so a test sets just the fields its source uses.
MemoryHost::MemoryHost() {
    for (BString& field : fields)
        field = "NULL";
}

status_t MemoryHost::SetStatus(const char* text, bool lock, bool unlock) {
    // Locking and unlocking are separate, so a caller can keep fLock held between calls. The mutex
    // is not recursive: a caller that already holds it must pass false for lock.
    if (lock)
        fLock.lock();
    status = text;
    Record("status", status);
    if (unlock)
        fLock.unlock();
    return B_OK;
}

status_t MemoryHost::SetError(const char* text) {
    {
        std::lock_guard<std::mutex> guard(fLock);
        lookupFailed = true;
        // The guard already holds fLock, so neither flag is set. One error therefore records a
        // "status: " event and then an "error: " event with the same text.
        SetStatus(text, false, false);
        label = "Clear";
        title = TITLE_ERROR;
        Record("error", text);
    }
    if (searchThread > 0)
        searchThread = 0;
    return B_OK;
}

int32 MemoryHost::SplitDefinitions(BString reply) {
    // fLock is not held here, so the engine can call back into methods that take it.
    return DefinitionSplitter(*this).Split(reply);
}

void MemoryHost::StripHTML(int32 index) {
    HtmlStripper::StripDefinition(*this, index);
}

void MemoryHost::ConvertLinks(int32 index) {
    LinkConverter::ConvertDefinition(*this, index);
}

int32 MemoryHost::ChangeDefinition(int32 index) {
    return DefinitionNavigator::ChangeDefinition(*this, index);
}

void MemoryHost::SetWindowTitle(const char* text) {
    std::lock_guard<std::mutex> guard(fLock);
    title = text;
    Record("title", title);
}

BString MemoryHost::GetWordText() {
    std::lock_guard<std::mutex> guard(fLock);
    return word;
}

void MemoryHost::SetLookupLabel(const char* text) {
    std::lock_guard<std::mutex> guard(fLock);
    label = text;
    Record("label", label);
}

void MemoryHost::ShowDefinition(const BString& text, const char* newTitle, bool previous,
                                bool next) {
    std::lock_guard<std::mutex> guard(fLock);
    shownText = text.String();
    title = newTitle;
    previousEnabled = previous;
    nextEnabled = next;
    Record("show", title);
}

void MemoryHost::GetSourceFields(BString* into) {
    // The operator appends, so the caller's strings should be empty beforehand.
    for (int32 i = 0; i < SourceField::COUNT; i++)
        into[i] << fields[i];
}

bool MemoryHost::GetProxy() {
    return proxy;
}

BString MemoryHost::GetProxyAddr() {
    std::lock_guard<std::mutex> guard(fLock);
    return proxyAddress;
}

int32 MemoryHost::GetProxyPort() {
    return proxyPort;
}

std::vector<std::string> MemoryHost::Events() {
    std::lock_guard<std::mutex> guard(fLock);
    return fEvents;
}

std::string MemoryHost::CurrentStatus() {
    std::lock_guard<std::mutex> guard(fLock);
    return status;
}

std::vector<std::string> MemoryHost::Statuses() {
    std::vector<std::string> statuses;
    for (const std::string& event : Events()) {
        // Searching backwards from position 0 tests for a prefix, and 8 is the length of "status:
        // ".
        if (event.rfind("status: ", 0) == 0)
            statuses.push_back(event.substr(8));
    }
    return statuses;
}

std::vector<std::string> MemoryHost::UsedDefinitions() const {
    std::vector<std::string> used;
    // A lastDefinition of -1 gives an empty list, and one beyond the vector stops at its end.
    for (int32 i = 0; i <= lastDefinition && i < int32(definitions.size()); i++)
        used.push_back(definitions[i].String());
    return used;
}

// The caller must hold fLock.
void MemoryHost::Record(const std::string& kind, const std::string& text) {
    fEvents.push_back(kind + ": " + text);
}
