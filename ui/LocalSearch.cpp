#include "lookup/RemoteLookup.h"
#include "ui/DWindow.h"

int32 DWindow::LocalSearch(void* data) {
    DWindow* window = static_cast<DWindow*>(data);
    return RemoteLookup(*window).RunLocal(window->localDictionaries);
}
