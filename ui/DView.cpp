/*
 * Builds the query panel: a box whose border carries the source menu and which holds the word
 * field, the history menu and the three buttons. The controls act by message: the buttons and
 * source items carry their codes, and the filter on the word field posts FIND_TERM just as the
 * Lookup button does. The constructor lays the row out from left to right, so the source menu must
 * exist before its field, and each button before the one placed after it.
 */
#include "ui/DView.h"
#include "Message.h"

#include <cstdio>

#include "Box.h"
#include "Button.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "PopUpMenu.h"
#include "TextControl.h"
#include "TextView.h"
#include "app/Constants.h"
#include "library/XMLPrefs.h"
#include "ui/DFilter.h"
#include "ui/HostApplication.h"

namespace {

// A typical source name: the source menu field is made wide enough for it.
constexpr const char* kSampleSourceLabel = "WordNet (dict)";

constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
// The controls keep their place and size when the window is resized; only the box around them
// stretches sideways.
constexpr uint32 kTopLeft = B_FOLLOW_LEFT | B_FOLLOW_TOP;

// The button is returned so that the caller can place the next one from its right edge.
BButton* AddButton(BView* box, float left, float width, const char* name, const char* label,
                   uint32 what) {
    BButton* button = new BButton(BRect(left, 28, left + width, 43), name, label,
                                  new BMessage(what), kTopLeft, kControlFlags);
    box->AddChild(button);
    return button;
}

} // namespace

DView::DView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {
    SetViewColor(216, 216, 216, 0);
    SetLowColor(216, 216, 216, 0);
    SetHighColor(0, 0, 0, 255);

    // Children are placed in this view's own coordinates, so the frame's offset in the parent is
    // dropped first. A 500 by 300 frame gives a box from (10, 10) to (490, 290).
    BRect bounds = frame.OffsetToCopy(0, 0);
    BRect boxFrame = bounds.InsetByCopy(10, 10);

    sourceMenu = new BPopUpMenu("Database", true, true, B_ITEMS_IN_COLUMN);
    XMLPrefs* library = HostApplication::Current()->prefs;
    if (library->GetOkay() != 0) {
        // This item has no message, so choosing it changes no source.
        libraryFailedItem = new BMenuItem("XML Library failed", nullptr);
        sourceMenu->AddItem(libraryFailedItem);
    } else {
        BuildSourceMenu(library);
    }
    BMenuField* sourceField = new BMenuField(BRect(0, 0, StringWidth(kSampleSourceLabel) + 40, 13),
                                             "Field", nullptr, sourceMenu, kTopLeft, kControlFlags);
    // The field has no label, so a divider of 0 leaves its whole width to the menu.
    sourceField->SetDivider(0);

    BBox* box = new BBox(boxFrame, "Query", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS, B_FANCY_BORDER);
    box->SetLabel(sourceField);
    box->SetFont(be_plain_font, B_FONT_ALL);
    AddChild(box);

    termControl = new BTextControl(BRect(10, 30, 200, 45), "Term", "Word: ", nullptr, nullptr,
                                   kTopLeft, kControlFlags);
    termControl->SetDivider(termControl->StringWidth("Word: ") + 5);
    box->AddChild(termControl);
    keyFilter = new DFilter(termControl);
    termControl->TextView()->AddFilter(keyFilter);

    historyMenu = new BPopUpMenu("", true, true, B_ITEMS_IN_COLUMN);
    // Choosing a word marks it but does not put it in the menu field, which is only 20 wide.
    historyMenu->SetLabelFromMarked(false);
    BMenuField* historyField = new BMenuField(BRect(205, 28, 225, 43), "history", nullptr,
                                              historyMenu, kTopLeft, kControlFlags);
    historyField->SetDivider(0);
    box->AddChild(historyField);

    prevButton = AddButton(box, 230, StringWidth("<<") + 10, "prevDef", "<<", PREV_DEF);
    const float lookupLeft = prevButton->Frame().right + 5;
    lookupButton = AddButton(box, lookupLeft, termControl->StringWidth("Lookup") + 20, "Button",
                             "Lookup", FIND_TERM);
    const float nextLeft = lookupButton->Frame().right + 5;
    nextButton =
        AddButton(box, nextLeft, termControl->StringWidth(">>") + 10, "nextDef", ">>", NEXT_DEF);

    // Nothing has been looked up yet, so there is no definition to step to.
    nextButton->SetEnabled(false);
    prevButton->SetEnabled(false);
}

// The base class destroys the child views only after this body, so termControl is still valid
// here. The filter is deleted only once the text view has let go of it.
DView::~DView() {
    if (termControl->TextView()->RemoveFilter(keyFilter))
        delete keyFilter;
}

// These colours replace the constructor's once the view is in a window, so a change to the lasting
// look belongs here.
void DView::AttachedToWindow() {
    SetLowColor(222, 219, 222, 0);
    SetHighColor(0, 0, 0, 0);
    SetViewColor(222, 219, 222, 0);
    SetFont(be_plain_font, B_FONT_ALL);
}

// Appends without emptying the menu, so it expects an empty one. An item's position equals its
// source number, which travels as an int8 and so must not exceed 127.
void DView::BuildSourceMenu(XMLPrefs* library) {
    for (int32 index = 0; index < library->GetNumberOfSources(); ++index) {
        const BString name = library->GetSourceName(index);
        std::printf("BuildMenu:\tAdding menu %i as %s\n", static_cast<int>(index), name.String());
        BMessage* message = new BMessage(CHANGE_SOURCE);
        message->AddInt8("sourceNumber", static_cast<int8>(index));
        // The shortcut counts up from "1" through the character table: the tenth is ':'.
        const char shortcut = static_cast<char>('1' + index);
        sourceMenu->AddItem(new BMenuItem(name.String(), message, shortcut, B_COMMAND_KEY), index);
    }
}
