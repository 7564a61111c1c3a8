// MemoryHost: a lookup host without a window. It keeps the window's side in memory (status
// line, title, lookup button label, the definition shown and the arrow buttons) and records
// every change in order, runs the engine's own steps for the window's operations, and behaves
// as the main window does in SetStatus and SetError. Its lock is taken only around these short
// updates, none of which can be cancelled, so a test may kill a lookup thread at any time.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "library/SourceFields.h"
#include "lookup/LookupHost.h"

class MemoryHost : public LookupHost {
public:
    MemoryHost();

    status_t SetStatus(const char* text, bool lock, bool unlock) override;
    status_t SetError(const char* text) override;
    int32 SplitDefinitions(BString reply) override;
    void StripHTML(int32 index) override;
    void ConvertLinks(int32 index) override;
    int32 ChangeDefinition(int32 index) override;
    void SetWindowTitle(const char* title) override;
    BString GetWordText() override;
    void SetLookupLabel(const char* label) override;
    void ShowDefinition(const BString& text, const char* title, bool previousEnabled,
                        bool nextEnabled) override;
    void GetSourceFields(BString* fields) override;
    bool GetProxy() override;
    BString GetProxyAddr() override;
    int32 GetProxyPort() override;

    // What the test sets up.
    BString fields[SourceField::COUNT];
    BString word;
    bool proxy = false;
    BString proxyAddress;
    int32 proxyPort = 0;

    // The window as the lookup left it, and every change in order: "status: ", "error: ",
    // "title: ", "label: " and "show: " each followed by the text.
    std::vector<std::string> Events();
    std::vector<std::string> Statuses();
    // The status line now, read safely while a lookup runs.
    std::string CurrentStatus();
    // The definitions in use: slots 0 to lastDefinition.
    std::vector<std::string> UsedDefinitions() const;
    std::string status;
    std::string title;
    std::string label;
    std::string shownText;
    bool previousEnabled = false;
    bool nextEnabled = false;

private:
    void Record(const std::string& kind, const std::string& text);

    std::mutex fLock;
    std::vector<std::string> fEvents;
};
