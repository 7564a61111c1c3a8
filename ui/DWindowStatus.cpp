// The main window's lookup state as it shows: status line, errors, the lookup controls and
// the return to idle.
#include <cstdio>

#include "Button.h"
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "ui/DView.h"
#include "ui/DWindow.h"

// The two flags let a caller hold the lock across several calls: with lock set and unlock clear,
// the window is still locked on return. If the lock cannot be taken, the text is unchanged.
status_t DWindow::SetStatus(const char* text, bool lock, bool unlock) {
    if (lock && !Lock())
        return B_ERROR;
    statusView->SetText(text);
    if (unlock)
        Unlock();
    return B_OK;
}

BString DWindow::GetStatus() {
    return BString(statusView->Text());
}

status_t DWindow::SetError(const char* text) {
    if (!Lock())
        return B_ERROR;
    lookupFailed = true;
    SetStatus(text, false, false);
    mainView->lookupButton->SetLabel("Clear");
    mainView->lookupButton->SetEnabled(true);
    SetTitle(TITLE_ERROR);
    Unlock();
    // Zeroed so that StopAndClear does not try to kill a lookup that has already reported its
    // failure.
    if (searchThread > 0)
        searchThread = 0;
    return B_OK;
}

// The Lookup button is not among these, because it also has to stop a running lookup.
bool DWindow::SetControl(bool enabled) {
    reloadItem->SetEnabled(enabled);
    xmlUpdateItem->SetEnabled(enabled);
    programUpdateItem->SetEnabled(enabled);
    mainView->sourceMenu->SetEnabled(enabled);
    mainView->historyMenu->SetEnabled(enabled);
    mainView->termControl->SetEnabled(enabled);
    return true;
}

// A running lookup has to be killed before this call, because its id is lost here.
void DWindow::ResetSearch() {
    searchThread = 0;
    searchTerm = "";
    if (clearInput)
        mainView->termControl->SetText("");
    mainView->lookupButton->SetLabel("Lookup");
    SetControl(true);
    mainView->nextButton->SetEnabled(false);
    mainView->prevButton->SetEnabled(false);
    currentDefinition = 0;
    searchState = SEARCH_IDLE;
    SetTitle(TITLE_IDLE);
    statusView->SetText(STATUS_WAITING);
    if (!wordSearchPending)
        ShowResultArea(false);
}
