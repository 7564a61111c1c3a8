// ProgressWindow: the small window that shows how far a download has come. The download
// posts it one 'prog' message per received piece of the body; until the expected size is
// known (ShowExpectedSize) there is no bar and the messages are ignored.
//
// The user may close it at any time, but the download that opened it still holds it: closing
// hides the window and marks it closed, the download ends at its next piece when it sees the
// mark, and the download's own Quit (from its thread) takes the window down. So the window is
// never deleted under the download's hands.
#pragma once

#include <atomic>

#include "String.h"
#include "Window.h"

class BStatusBar;
class FancyBox;

class ProgressWindow : public BWindow {
public:
    ProgressWindow();
    ~ProgressWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    // From the window's own thread (its close box): hide and mark closed. From any other
    // thread: close and delete the window.
    void Quit() override;
    bool IsClosed() const { return closed; }

    // Called by the download's thread once the reply announces a positive size: adds the bar
    // with the size text and retitles the window (nothing when the window has gone).
    void ShowExpectedSize(int64 size);
    // The size as the bar's trailing label shows it: "1.5K" below 1000 K, else "1.0M".
    static BString SizeText(int64 size);

    BStatusBar* statusBar = nullptr;
    FancyBox* box = nullptr;
    int32 totalSize = 0;

private:
    std::atomic<bool> closed = false;
};
