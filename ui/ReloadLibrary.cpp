// Reloading the source library while the window is idle.
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "StringView.h"
#include "View.h"
#include "app/Constants.h"
#include "library/XMLPrefs.h"
#include "settings/Settings.h"
#include "ui/DTextView.h"
#include "ui/DView.h"
#include "ui/DWindow.h"
#include "ui/HostApplication.h"

void DWindow::ReloadLibrary() {
    // A lookup reads the library without a lock, so it is only replaced while none runs; a
    // busy window has its controls disabled already and keeps them so until it is reset.
    if (IsBusy())
        return;
    // Disabling the controls takes the focus from the Word field; it goes back afterwards.
    BView* focus = CurrentFocus();
    SetControl(false);
    XMLPrefs* fresh = new XMLPrefs(LIBRARY_PATH);
    // The same test as at start-up: the file was read and lists sources.
    if (fresh->GetOkay() != 0 || fresh->GetNumberOfSources() <= 0) {
        delete fresh;
        statusView->SetText("Could not reload the source library; the old one is kept");
        SetControl(true);
        RestoreFocus(focus);
        return;
    }
    HostApplication* application = HostApplication::Current();
    XMLPrefs* old = prefs;
    prefs = application->prefs = fresh;
    delete old;

    BPopUpMenu* menu = mainView->sourceMenu;
    while (BMenuItem* item = menu->RemoveItem(static_cast<int32>(0)))
        delete item;
    mainView->BuildSourceMenu(prefs);
    const int32 count = prefs->GetNumberOfSources();
    if (sourceNumber < 0 || sourceNumber >= count) {
        sourceNumber = 0;
        settings->SetDatabase(0);
    }
    if (BMenuItem* item = menu->ItemAt(sourceNumber))
        item->SetMarked(true);
    textView->RebuildSourcePopUp();

    BString status("Source library reloaded: ");
    status << count << (count == 1 ? " source" : " sources");
    statusView->SetText(status.String());
    SetControl(true);
    RestoreFocus(focus);
}

void DWindow::RestoreFocus(BView* view) {
    if (view != nullptr && view->Window() == this)
        view->MakeFocus(true);
}
