// BControl: a view with a label, a value and an enabled state that posts its message when
// invoked: to its target, or to its window when it has none.
#pragma once

#include "String.h"
#include "View.h"

class BControl : public BView {
public:
    // Takes ownership of message (which may be null).
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    ~BControl() override;
    BControl(const BControl&) = delete;
    BControl& operator=(const BControl&) = delete;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.String(); }
    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }
    // A disabled control looks grey and ignores the mouse.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    bool TakesFocus() const override { return fEnabled; }

    // Takes ownership of message, deleting the previous one.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage; }
    uint32 Command() const;
    // Null sends to the window the control is in.
    virtual status_t SetTarget(BHandler* target);
    BHandler* Target() const;

    // Posts a copy of message, or of the control's own, with "when" (system_time) and
    // "source" (this control) added.
    virtual status_t Invoke(BMessage* message = nullptr);

    void AttachedToWindow() override;

private:
    BString fLabel;
    BMessage* fMessage;
    BHandler* fTarget = nullptr;
    int32 fValue = 0;
    bool fEnabled = true;
};
