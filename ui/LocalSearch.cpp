/*
 * Thread entry that runs an offline lookup for the window passed as data, with the dictionaries
 * that window keeps open.
 */
#include "lookup/SourceLookup.h"
#include "ui/DWindow.h"

int32 DWindow::LocalSearch(void* data) {
    DWindow* window = static_cast<DWindow*>(data);
    return SourceLookup(*window).RunLocal(window->localDictionaries);
}
