// The main window's visible state: status line, errors, the return to idle, the lookup
// controls, and what the window stores when it closes.
#include <algorithm>
#include <cstdio>

#include "AppDefs.h"
#include "Application.h"
#include "Button.h"
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "ScrollView.h"
#include "StringView.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "settings/Settings.h"
#include "ui/DView.h"
#include "ui/DWindow.h"
#include "ui/HostApplication.h"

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
    if (searchThread > 0)
        searchThread = 0;
    return B_OK;
}

bool DWindow::SetControl(bool enabled) {
    reloadItem->SetEnabled(enabled);
    xmlUpdateItem->SetEnabled(enabled);
    programUpdateItem->SetEnabled(enabled);
    mainView->sourceMenu->SetEnabled(enabled);
    mainView->historyMenu->SetEnabled(enabled);
    mainView->termControl->SetEnabled(enabled);
    return true;
}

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

void DWindow::ShowResultArea(bool show) {
    if (show) {
        ResizeBy(0, kResultAreaHeight);
        FitResultArea();
        scrollView->Show();
    } else {
        ResizeBy(0, -kResultAreaHeight);
        scrollView->Hide();
    }
}

// The result area is placed below the query row at the idle height, so growing the window
// alone would leave its bottom (the scroll bar's down arrow and the last lines of a long
// definition) below the window's edge; it ends as far above the main view's bottom as it
// starts below the query box.
void DWindow::FitResultArea() {
    const float gap = 5;
    const BRect frame = scrollView->Frame();
    const float bottom = mainView->Bounds().bottom - gap;
    if (bottom > frame.top)
        scrollView->ResizeTo(frame.Width(), bottom - frame.top);
}

BRect AtLeastMinimumSize(BRect frame) {
    frame.right = std::max(frame.right, frame.left + kMinimumWidth);
    frame.bottom = std::max(frame.bottom, frame.top + kMinimumHeight);
    return frame;
}

bool DWindow::QuitRequested() {
    if (keepPosition) {
        BRect frame = Frame();
        if (searchState > SEARCH_IDLE)
            frame.bottom -= kResultAreaHeight;
        // A result area made smaller than the growth would leave a frame the next start
        // could not show.
        settings->SetRect(AtLeastMinimumSize(frame));
    }
    settings->SetCheckUpdate(checkUpdate);
    settings->SetDatabase(sourceNumber);
    settings->SetColour(colourResults);
    settings->SetSaveWindow(keepPosition);
    // The workers go before the definitions do: a running lookup writes them.
    if (updateThread > 0)
        kill_thread(updateThread);
    if (searchThread > 0)
        kill_thread(searchThread);
    definitions.clear();
    definitions.shrink_to_fit();
    HostApplication::Current()->ForgetMainWindow();
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
