/*
 * Gathers a download's byte counts until a step is full, then posts their sum to the window and
 * starts counting again.
 */
#include "update/ProgressReport.h"

#include <algorithm>

#include "Message.h"
#include "app/Constants.h"
#include "update/ProgressWindow.h"

// A body of 1,000,000 bytes gives steps of 5,000; below 200 bytes the division yields 0, so the
// step is raised to 1.
ProgressReport::ProgressReport(ProgressWindow* window, int64 length)
    : fWindow(window), fStep(length > 0 ? std::max<int64>(length / kSteps, 1) : kUnknownSizeStep) {}

bool ProgressReport::Add(int32 count, bool last) {
    if (fWindow == nullptr)
        return true;
    if (fWindow->IsClosed())
        return false;
    fUnreported += count;
    if (fUnreported < fStep && !(last && fUnreported > 0))
        return true;
    BMessage progress(PROGRESS);
    progress.AddInt32("amount", static_cast<int32>(fUnreported));
    fUnreported = 0;
    return fWindow->PostMessage(&progress) == B_OK;
}
