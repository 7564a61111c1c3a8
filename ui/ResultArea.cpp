// The main window's result area: shown below the query row while there is something to read,
// the window growing by its height.
#include "ScrollView.h"
#include "ui/DView.h"
#include "ui/DWindow.h"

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
