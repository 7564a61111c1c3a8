/*
 * Turns plain event values into BMessages, returned by value for the caller to post; no state is
 * kept between calls. Every message is stamped with system_time() as it is built, so "when" tells
 * when the message was made, not a time the caller supplies.
 */
#include "InputMessages.h"

#include "AppDefs.h"
#include "InputDefs.h"
#include "OS.h"

namespace BPrivate {

BMessage MouseMessage(uint32 what, BPoint where, uint32 buttons, int32 clicks, uint32 modifiers) {
    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddPoint("where", where);
    // The message field is signed: the cast keeps the button bits, and a reader casts back to
    // uint32.
    message.AddInt32("buttons", static_cast<int32>(buttons));
    // For other codes the clicks argument is dropped, so a reader finds no such field.
    if (what == B_MOUSE_DOWN)
        message.AddInt32("clicks", clicks);
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    return message;
}

BMessage MouseExitedMessage(BPoint where, uint32 buttons, uint32 modifiers) {
    // The 0 for clicks never reaches the message, as this is a move.
    BMessage message = MouseMessage(B_MOUSE_MOVED, where, buttons, 0, modifiers);
    message.AddInt32("be:transit", B_EXITED_VIEW);
    return message;
}

BMessage WheelMessage(float deltaX, float deltaY, uint32 modifiers) {
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddInt64("when", system_time());
    message.AddFloat("be:wheel_delta_x", deltaX);
    message.AddFloat("be:wheel_delta_y", deltaY);
    // No "where" is added: a receiver needing the pointer's position must get it elsewhere.
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    return message;
}

BMessage KeyMessage(uint32 what, const char* bytes, int32 key, int32 rawChar, uint32 modifiers) {
    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddString("bytes", bytes);
    message.AddInt32("key", key);
    message.AddInt32("raw_char", rawChar);
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    return message;
}

BMessage ResizedMessage(int32 width, int32 height) {
    BMessage message(B_WINDOW_RESIZED);
    message.AddInt64("when", system_time());
    message.AddInt32("width", width);
    message.AddInt32("height", height);
    return message;
}

BMessage MovedMessage(BPoint where) {
    BMessage message(B_WINDOW_MOVED);
    message.AddInt64("when", system_time());
    message.AddPoint("where", where);
    return message;
}

BMessage ActivatedMessage(bool active) {
    BMessage message(B_WINDOW_ACTIVATED);
    message.AddInt64("when", system_time());
    message.AddBool("active", active);
    return message;
}

} // namespace BPrivate
