// ProgressReport: a download's progress for its window, in steps of about 1/200 of the
// announced size (the bar cannot show finer ones) rather than one 'prog' message per
// receive, which would cost more than the receive itself. Each message's "amount" is the
// bytes since the one before, so the bar still ends at the whole body.
#pragma once

#include "SupportDefs.h"

class ProgressWindow;

class ProgressReport {
public:
    // The window may be null: nothing is reported then. length: the announced size, or a
    // value of 0 or less when unknown (the window ignores progress then).
    ProgressReport(ProgressWindow* window, int64 length);

    // Adds count bytes and tells the window once a step is full, or when last; false when
    // the window is gone (the user closed it).
    bool Add(int32 count, bool last);

    static constexpr int64 kSteps = 200;
    // The step when the size is unknown.
    static constexpr int64 kUnknownSizeStep = 256 * 1024;

private:
    ProgressWindow* fWindow;
    const int64 fStep;
    int64 fUnreported = 0;
};
