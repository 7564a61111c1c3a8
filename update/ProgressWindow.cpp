/*
 * Drives a status bar from posted byte counts. ShowExpectedSize creates the bar and sets totalSize
 * under the window's lock, and MessageReceived, which the window's loop runs with that lock held,
 * leaves the bar alone while totalSize is 0. Closing ends in Quit, whose effect depends on the
 * calling thread.
 */
#include "update/ProgressWindow.h"

#include <algorithm>
#include <cstdio>

#include "Message.h"
#include "OS.h"
#include "StatusBar.h"
#include "app/Constants.h"
#include "update/FancyBox.h"

ProgressWindow::ProgressWindow()
    : BWindow(BRect(100, 100, 300, 200), "Contacting server…", B_TITLED_WINDOW, B_NOT_RESIZABLE,
              B_CURRENT_WORKSPACE) {
    box = new FancyBox(BRect(0, 0, 10, 10), "");
    AddChild(box);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::MessageReceived(BMessage* message) {
    if (message->what != PROGRESS || totalSize == 0)
        return;
    int32 amount = 0;
    message->FindInt32("amount", &amount);
    // The bar does not hold the new amount yet, so it is added here: 300 of 1000 shown plus 200
    // gives 50%.
    const int32 percent =
        static_cast<int32>((statusBar->CurrentValue() + amount) * 100 / statusBar->MaxValue());
    char text[32];
    snprintf(text, sizeof(text), "%ld%%", static_cast<long>(percent));
    statusBar->Update(amount, text);
}

bool ProgressWindow::QuitRequested() {
    return true;
}

void ProgressWindow::Quit() {
    if (find_thread(nullptr) != Thread()) {
        BWindow::Quit();
        return;
    }
    closed = true;
    Hide();
}

void ProgressWindow::ShowExpectedSize(int64 size) {
    if (!Lock())
        return;
    // Capped because the member has 32 bits; the bar's maximum below takes the size uncapped.
    totalSize = static_cast<int32>(std::min<int64>(size, INT32_MAX));
    statusBar = new BStatusBar(Bounds().InsetByCopy(5, 5), "", "", SizeText(size).String());
    box->AddChild(statusBar);
    statusBar->SetMaxValue(static_cast<float>(size));
    SetTitle("Downloading…");
    Unlock();
}

BString ProgressWindow::SizeText(int64 size) {
    const double kilobytes = static_cast<double>(size) / 1024;
    char text[32];
    if (kilobytes < 1000)
        snprintf(text, sizeof(text), "%.1fK", kilobytes);
    else
        snprintf(text, sizeof(text), "%.1fM", kilobytes / 1024);
    return BString(text);
}
