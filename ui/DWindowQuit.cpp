// What the main window stores as it closes, and its workers ending before it goes.
#include <algorithm>

#include "AppDefs.h"
#include "Application.h"
#include "settings/Settings.h"
#include "ui/DWindow.h"
#include "ui/HostApplication.h"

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
