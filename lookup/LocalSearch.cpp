#include "ui/DWindow.h"

// A lookup at a source of TYPE "local" does nothing yet: the window stays busy until Stop.
int32 DWindow::LocalSearch(void* /*data*/) {
    return 0;
}
