/*
 * Joins a label to a one-line text view and leaves the text, caret and focus to that child, while
 * the control draws the label and the frame around the field. The divider is measured before the
 * field is created, because it sets the field's left edge. Edits come back through the field,
 * which asks this control for its modification message at each change.
 */
#include "TextControl.h"

#include "ControlLook.h"
#include "Message.h"
#include "TextInput.h"

BTextControl::BTextControl(BRect frame, const char* name, const char* label,
                           const char* initialText, BMessage* message, uint32 resizingMode,
                           uint32 flags)
    // The field, not the control, is what keyboard navigation reaches.
    : BControl(frame, name, label, message, resizingMode, flags & ~B_NAVIGABLE),
      fDivider(BPrivate::LabelDivider(this, label)) {
    fText = new BPrivate::TextInput(FieldFrame(), this, B_FOLLOW_ALL_SIDES,
                                    B_WILL_DRAW | (flags & B_NAVIGABLE));
    AddChild(fText);
    // No modification message can be set yet, so the initial text invokes none.
    if (initialText)
        SetText(initialText);
}

BTextControl::~BTextControl() {
    delete fModificationMessage;
}

BRect BTextControl::FieldFrame() const {
    BRect frame = Frame();
    // In the control's own coordinates, with one pixel left around the field for the line Draw
    // puts there. Width() 200, Height() 20 and a divider at 80 give a field from (81, 1) to (199,
    // 19).
    return BRect(fDivider + 1, 1, frame.Width() - 1, frame.Height() - 1);
}

void BTextControl::SetText(const char* text) {
    fText->SetText(text);
    fText->Select(fText->TextLength(), fText->TextLength());
    fText->ScrollToSelection();
}

const char* BTextControl::Text() const {
    return fText->Text();
}

BTextView* BTextControl::TextView() const {
    return fText;
}

void BTextControl::SetDivider(float position) {
    fDivider = position;
    BRect field = FieldFrame();
    fText->MoveTo(field.LeftTop());
    fText->ResizeTo(field.Width(), field.Height());
    Invalidate();
}

void BTextControl::SetModificationMessage(BMessage* message) {
    // Setting the same message again must not delete it.
    if (message != fModificationMessage)
        delete fModificationMessage;
    fModificationMessage = message;
}

void BTextControl::SetEnabled(bool enabled) {
    if (enabled == IsEnabled())
        return;
    BControl::SetEnabled(enabled);
    fText->MakeEditable(enabled);
    fText->MakeSelectable(enabled);
    if (!enabled && fText->IsFocus())
        fText->MakeFocus(false);
    // The field paints its own veil when the control is disabled, so it needs redrawing too.
    fText->Invalidate();
}

void BTextControl::MakeFocus(bool focus) {
    fText->MakeFocus(focus);
}

void BTextControl::Draw(BRect) {
    const rgb_color base = BPrivate::Tint(ViewColor(), 1);
    SetHighColor(IsEnabled() ? rgb_color{0, 0, 0, 255} : BPrivate::Tint(base, 0.6f));
    BRect bounds = Bounds();
    DrawString(Label(), BPoint(bounds.left + BPrivate::kLabelInset,
                               BPrivate::CentredBaseline(this, bounds.top, bounds.bottom)));

    BRect frame = fText->Frame().InsetByCopy(-1, -1);
    if (fText->IsFocus()) {
        SetHighColor(BPrivate::kFocusColor);
        StrokeRect(frame);
    } else {
        BPrivate::StrokeFrame(this, frame, BPrivate::Tint(base, 0.6f), BPrivate::Tint(base, 1.6f));
    }
}

void BTextControl::MouseDown(BPoint) {
    // A click beside the field counts as coming to it, which selects its text if it had no focus.
    if (IsEnabled())
        fText->MakeFocus(true);
}

void BTextControl::AttachedToWindow() {
    BControl::AttachedToWindow();
    // Centres the line again from the field's size and line height once the control is attached.
    fText->PlaceTextRect();
}
