// BTextControl: a label and a one-line editable field. The label takes the width up to the
// divider; the field, a BTextView (TextView()), fills the rest inside a sunken frame. The
// control's message, when it has one, is invoked on Return; its modification message on every
// change of the text.
#pragma once

#include "Control.h"

class BTextView;

namespace BPrivate {
class TextInput;
}

class BTextControl : public BControl {
public:
    BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
                 BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BTextControl() override;

    // Sets the text with the caret after it.
    virtual void SetText(const char* text);
    const char* Text() const;
    BTextView* TextView() const;

    virtual void SetDivider(float position);
    float Divider() const { return fDivider; }

    // Takes ownership of message (null: none).
    virtual void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return fModificationMessage; }

    void SetEnabled(bool enabled) override;
    // Focus goes to the field.
    void MakeFocus(bool focus = true) override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void AttachedToWindow() override;

private:
    friend class BPrivate::TextInput;
    BRect FieldFrame() const;

    BPrivate::TextInput* fText;
    BMessage* fModificationMessage = nullptr;
    float fDivider;
};
