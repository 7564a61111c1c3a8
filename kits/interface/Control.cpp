/*
 * Holds the state that controls share and delivers their message. The setters for label, value and
 * enabled state redraw only on a real change. Invoke posts to the looper of the target, so the
 * receiver handles the message in its own loop rather than inside the call.
 */
#include "Control.h"

#include "ControlLook.h"
#include "Looper.h"
#include "Message.h"
#include "Window.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label), fMessage(message) {}

BControl::~BControl() {
    delete fMessage;
}

void BControl::SetLabel(const char* label) {
    if (fLabel == (label ? label : ""))
        return;
    fLabel = label;
    Invalidate();
}

void BControl::SetValue(int32 value) {
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled) {
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    Invalidate();
}

status_t BControl::SetMessage(BMessage* message) {
    // Setting the message the control already holds must not delete it, as the pointer is stored
    // again below.
    if (message != fMessage)
        delete fMessage;
    fMessage = message;
    return B_OK;
}

uint32 BControl::Command() const {
    return fMessage ? fMessage->what : 0;
}

status_t BControl::SetTarget(BHandler* target) {
    fTarget = target;
    return B_OK;
}

BHandler* BControl::Target() const {
    return fTarget ? fTarget : Window();
}

status_t BControl::Invoke(BMessage* message) {
    if (!message)
        message = fMessage;
    if (!message)
        return B_BAD_VALUE;
    BHandler* target = Target();
    // A target may be a looper itself, such as a window, or a handler that belongs to one. With
    // neither, as for a control without a target outside a window, nothing is posted.
    BLooper* looper = dynamic_cast<BLooper*>(target);
    if (!looper && target)
        looper = target->Looper();
    if (!looper)
        return B_BAD_HANDLER;
    // The fields go into a copy; added to the stored message, they would pile up with each Invoke.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    return looper->PostMessage(&copy, target);
}

void BControl::AttachedToWindow() {
    BView::AttachedToWindow();
    BPrivate::AdoptParentColors(this);
}
