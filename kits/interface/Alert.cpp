#include "Alert.h"

#include <algorithm>
#include <cmath>

#include "AlertView.h"
#include "AppDefs.h"
#include "Button.h"
#include "DisplayServer.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "WaitCondition.h"

namespace BPrivate {

// What Go waits for. Shared, because the alert deletes itself once it is done.
struct AlertOutcome {
    WaitCondition condition;
    bool done = false;
    int32 index = -1;
};

} // namespace BPrivate

using BPrivate::AlertOutcome;
using BPrivate::WaitLocker;

namespace {

constexpr uint32 kButtonPressed = '_ALB';
constexpr float kAlertWidth = 320;
constexpr float kMargin = 10;
constexpr float kButtonGap = 10;
constexpr float kButtonsBelowText = 12;
constexpr float kUsualButtonWidth = 75;
constexpr float kLabelPadding = 20;
constexpr float kButtonPadding = 9;

constexpr uint32 kAlertFlags =
    B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE;

// When the waiting thread is killed, the alert goes away instead of waiting for nobody.
struct QuitUnlessDone {
    AlertOutcome& outcome;
    BLooper* alert;
    ~QuitUnlessDone() {
        WaitLocker locker(outcome.condition);
        // Not done means the alert has not quit yet.
        if (!outcome.done)
            alert->PostMessage(B_QUIT_REQUESTED);
    }
};

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BAlert(title, text, button0, button1, button2, width, B_EVEN_SPACING, type) {}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, button_spacing spacing, alert_type type)
    : BWindow(BRect(0, 0, kAlertWidth, 100), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
              kAlertFlags),
      fOutcome(std::make_shared<AlertOutcome>()), fType(type) {
    const char* const labels[kMaxButtons] = {button0, button1, button2};
    LayOut(text, labels, width, spacing);
}

BAlert::~BAlert() {
    // Also when the alert goes without a button pressed, nobody may be left waiting.
    Finish(-1);
}

void BAlert::LayOut(const char* text, const char* const labels[], button_width width,
                    button_spacing spacing) {
    auto* face = new BPrivate::AlertView(Bounds(), fType, text);
    AddChild(face);

    float widths[kMaxButtons] = {};
    float widest = 0;
    while (fButtonCount < kMaxButtons && labels[fButtonCount] != nullptr) {
        const float needed = std::ceil(face->StringWidth(labels[fButtonCount])) + kLabelPadding;
        widths[fButtonCount] =
            width == B_WIDTH_AS_USUAL ? std::max(needed, kUsualButtonWidth) : needed;
        widest = std::max(widest, widths[fButtonCount]);
        fButtonCount++;
    }
    if (width == B_WIDTH_FROM_WIDEST)
        std::fill(widths, widths + fButtonCount, widest);

    const float height = face->LineHeight() + kButtonPadding;
    const float top = std::ceil(face->ContentBottom()) + kButtonsBelowText;

    // Right to left from the right margin; an offset leftmost button goes to the left margin
    // when the others leave room for that.
    BRect frames[kMaxButtons];
    float right = kAlertWidth - 1 - kMargin;
    for (int32 index = fButtonCount - 1; index >= 0; index--) {
        const float left = right - widths[index] + 1;
        frames[index] = BRect(left, top, right, top + height - 1);
        right = left - kButtonGap - 1;
    }
    if (spacing == B_OFFSET_SPACING && fButtonCount > 1 && kMargin < frames[0].left)
        frames[0].OffsetTo(kMargin, top);
    // Buttons that do not fit widen the alert.
    const float extra = fButtonCount > 0 ? std::max(0.0f, kMargin - frames[0].left) : 0;
    ResizeTo(kAlertWidth + extra, top + height + kMargin);
    for (int32 index = 0; index < fButtonCount; index++) {
        auto* message = new BMessage(kButtonPressed);
        message->AddInt32("which", index);
        fButtons[index] = new BButton(frames[index].OffsetByCopy(extra, 0), "alert button",
                                      labels[index], message);
        face->AddChild(fButtons[index]);
    }
    if (fButtonCount > 0)
        fButtons[fButtonCount - 1]->MakeDefault(true);

    const BRect screen = BPrivate::DisplayServer::Default()->ScreenFrame();
    MoveTo(std::floor((screen.left + screen.right - Frame().Width()) / 2),
           std::floor((screen.top + screen.bottom - Frame().Height()) / 2));
}

void BAlert::SetShortcut(int32 index, char key) {
    if (index >= 0 && index < fButtonCount)
        fShortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const {
    return index >= 0 && index < fButtonCount ? fShortcuts[index] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const {
    return index >= 0 && index < fButtonCount ? fButtons[index] : nullptr;
}

int32 BAlert::Go() {
    if (fButtonCount == 0) {
        // Nothing could ever end the wait.
        Lock();
        Quit();
        return -1;
    }
    std::shared_ptr<AlertOutcome> outcome = fOutcome;
    Show();
    // From here on the alert may delete itself at any time: only outcome is used.
    QuitUnlessDone quitUnlessDone{*outcome, this};
    WaitLocker locker(outcome->condition);
    outcome->condition.WaitUntil([&] { return outcome->done; });
    return outcome->index;
}

void BAlert::DispatchMessage(BMessage* message, BHandler* target) {
    if (message->what == B_KEY_DOWN) {
        const char key = message->GetString("bytes", "")[0];
        for (int32 index = 0; key != '\0' && index < fButtonCount; index++) {
            if (fShortcuts[index] == key) {
                Finish(index);
                return;
            }
        }
        // Return is the default button's, whichever button has the focus.
        if (key == B_RETURN && fButtonCount > 0) {
            Finish(fButtonCount - 1);
            return;
        }
    }
    BWindow::DispatchMessage(message, target);
}

void BAlert::MessageReceived(BMessage* message) {
    if (message->what == kButtonPressed)
        Finish(message->GetInt32("which", -1));
    else
        BWindow::MessageReceived(message);
}

bool BAlert::QuitRequested() {
    Finish(-1);
    return true;
}

void BAlert::Finish(int32 index) {
    {
        WaitLocker locker(fOutcome->condition);
        if (fOutcome->done)
            return;
        fOutcome->done = true;
        fOutcome->index = index;
        fOutcome->condition.Broadcast();
    }
    PostMessage(B_QUIT_REQUESTED);
}
