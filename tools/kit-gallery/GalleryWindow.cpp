/*
 * Lays out one window of controls and turns what the user does with them into one-line reports.
 * The constructor adds the menu bar, the controls, the boxes and the text in turn; their messages
 * come back to MessageReceived, which hands the outcome to Report. The alert and the text view
 * print by themselves, so the bottom line shows neither.
 */
#include "GalleryWindow.h"

#include <cmath>
#include <cstdio>

#include "Alert.h"
#include "AppDefs.h"
#include "Application.h"
#include "Box.h"
#include "Button.h"
#include "GalleryLayout.h"
#include "GalleryMenus.h"
#include "GalleryTextView.h"
#include "HandCursorView.h"
#include "MenuBar.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "Message.h"
#include "OS.h"
#include "ScrollView.h"
#include "StatusBar.h"
#include "StringView.h"
#include "TextControl.h"

namespace gallery {

namespace {

enum : uint32 {
    kButtonClicked = 'gbtn',
    kWordEntered = 'gwrd',
    kOpenAlert = 'galt',
    kAdvance = 'gadv',
};

constexpr float kAdvanceStep = 10;

// A frame given in the window's coordinates, in those of the box it goes into.
BRect InBox(BRect frame, BRect box) {
    // The status bar at (20, 150) in the progress box at (10, 130) lands at (10, 20); its size
    // stays the same.
    return frame.OffsetByCopy(-box.left, -box.top);
}

BButton* NewButton(BRect frame, const char* label, uint32 what) {
    return new BButton(frame, label, label, new BMessage(what));
}

// The answer is printed here rather than posted to the window, which may be gone by the time
// the alert ends (quitting the application closes the alert too, with -1).
int32 RunAlert(void*) {
    auto* alert = new BAlert(kAlertTitle, "An alert with three buttons. Which one will it be?",
                             "One", "Two", "Three", B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    // Blocks this thread until a button is pressed. Buttons count from 0, so "Two" prints "alert:
    // 1".
    const int32 index = alert->Go();
    if (index >= 0)
        printf("alert: %d\n", int(index));
    return 0;
}

} // namespace

GalleryWindow::GalleryWindow()
    : BWindow(kWindowFrame, kWindowTitle, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE) {
    AddChild(BuildMenuBar(BRect(0, 0, Bounds().Width(), 18)));
    AddControls();
    AddBoxes();
    AddText();
    // Comes last because a view can take the focus only once it is attached to the window.
    fWord->MakeFocus(true);
}

// Added in the order that Tab goes through them: from the word field to the Okay button.
void GalleryWindow::AddControls() {
    fWord = new BTextControl(kWordFrame, "word", "Word:", "", new BMessage(kWordEntered));
    fWord->SetDivider(kDivider);
    AddChild(fWord);
    BButton* okay = NewButton(kOkayFrame, "Okay", kButtonClicked);
    AddChild(okay);
    // Done after AddChild, since the button needs its window to become the one that Return
    // presses.
    okay->MakeDefault(true);
    BButton* disabled = NewButton(kDisabledFrame, "Disabled", kButtonClicked);
    disabled->SetEnabled(false);
    AddChild(disabled);
    AddChild(NewButton(kAlertFrame, "Alert…", kOpenAlert));
    fSource = BuildSourceField(kSourceFrame);
    AddChild(fSource);
}

void GalleryWindow::AddBoxes() {
    auto* progressBox = new BBox(kProgressBoxFrame, "progress box");
    progressBox->SetLabel("Progress");
    AddChild(progressBox);
    fProgress =
        new BStatusBar(InBox(kStatusBarFrame, kProgressBoxFrame), "progress", "Done: ", " of 100");
    progressBox->AddChild(fProgress);
    progressBox->AddChild(NewButton(InBox(kAdvanceFrame, kProgressBoxFrame), "Advance", kAdvance));

    auto* labelBox = new BBox(kLabelBoxFrame, "label box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                              B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_PLAIN_BORDER);
    auto* label = new BStringView(BRect(0, 0, 0, 16), "box label", "A view as label");
    label->SetFont(be_bold_font);
    // The label starts with no width and gets it from its text. The bold font has to be set first,
    // or the plain font would be measured; rounding up keeps the last letter whole.
    label->ResizeTo(std::ceil(label->StringWidth(label->Text())), 16);
    labelBox->SetLabel(label);
    labelBox->AddChild(new HandCursorView(InBox(kHandFrame, kLabelBoxFrame)));
    AddChild(labelBox);
}

void GalleryWindow::AddText() {
    // The scroll view puts its border and bar around the text view, so both are taken off here.
    // The inset gives (292, 34, 547, 348), then the right edge gives up the bar's width.
    BRect textFrame = kScrollFrame.InsetByCopy(kScrollBorder, kScrollBorder);
    textFrame.right -= B_V_SCROLL_BAR_WIDTH;
    AddChild(new BScrollView("styled text scroll", new GalleryTextView(textFrame),
                             B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));

    auto* right = new BStringView(kRightStringFrame, "right string", "A right-aligned string");
    right->SetAlignment(B_ALIGN_RIGHT);
    AddChild(right);
    fLastAction = new BStringView(kLastActionFrame, "last action", "Last action: none");
    AddChild(fLastAction);
}

void GalleryWindow::OpenAlert() {
    // A spawned thread stays suspended until it is resumed; an error comes back as a negative
    // number.
    thread_id thread = spawn_thread(RunAlert, "gallery alert", B_NORMAL_PRIORITY, nullptr);
    if (thread > 0)
        resume_thread(thread);
}

void GalleryWindow::Report(const char* what, const char* text) {
    printf("%s: %s\n", what, text);
    BString line("Last action: ");
    line << what << ": " << text;
    fLastAction->SetText(line.String());
}

void GalleryWindow::MessageReceived(BMessage* message) {
    // Stays null when a message carries no source. The cases that cast it rely on the message
    // coming from a menu item or a button.
    void* source = nullptr;
    message->FindPointer("source", &source);
    switch (message->what) {
    case kMenuChosen:
        Report("menu", static_cast<BMenuItem*>(source)->Label());
        break;
    case kSizeChosen: {
        // Asks the menu for its marked item instead of naming the chosen one, so the report shows
        // what radio mode made of the choice.
        BMenuItem* marked = static_cast<BMenuItem*>(source)->Menu()->FindMarked();
        Report("size", marked != nullptr ? marked->Label() : "none");
        break;
    }
    case kSourceChosen:
        // What the field shows, which follows the marked item.
        Report("popup", fSource->MenuItem()->Label());
        break;
    case kWordEntered:
        Report("text", fWord->Text());
        break;
    case kButtonClicked:
        Report("clicked", static_cast<BButton*>(source)->Label());
        break;
    case kOpenAlert:
        OpenAlert();
        break;
    case kAdvance: {
        // Adds to the current value, so the first click reports "status: 10" and the second
        // "status: 20".
        fProgress->Update(kAdvanceStep);
        BString value;
        value << int32(fProgress->CurrentValue());
        Report("status", value.String());
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

bool GalleryWindow::QuitRequested() {
    // Without this the application would keep running after its only window has closed.
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

} // namespace gallery
