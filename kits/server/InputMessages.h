// The platform's event messages as the display server posts them to a window. Both backends
// build their events here so that the field names and types exist once.
#pragma once

#include "Message.h"

namespace BPrivate {

// B_MOUSE_DOWN, B_MOUSE_UP, B_MOUSE_MOVED: "where" (window coordinates), "buttons", "clicks"
// (mouse down only), "modifiers", "when".
BMessage MouseMessage(uint32 what, BPoint where, uint32 buttons, int32 clicks, uint32 modifiers);
// B_MOUSE_MOVED for a pointer that has left the window: "be:transit" B_EXITED_VIEW.
BMessage MouseExitedMessage(BPoint where, uint32 buttons, uint32 modifiers);
// B_MOUSE_WHEEL_CHANGED: "be:wheel_delta_x", "be:wheel_delta_y" (positive: down and right).
BMessage WheelMessage(float deltaX, float deltaY, uint32 modifiers);
// B_KEY_DOWN, B_KEY_UP: "bytes", "key", "raw_char", "modifiers", "when".
BMessage KeyMessage(uint32 what, const char* bytes, int32 key, int32 rawChar, uint32 modifiers);
// B_WINDOW_RESIZED: "width", "height" (the content size, as Frame().Width() and Height()).
BMessage ResizedMessage(int32 width, int32 height);
// B_WINDOW_MOVED: "where" (the content area's left top on the screen).
BMessage MovedMessage(BPoint where);
// B_WINDOW_ACTIVATED: "active".
BMessage ActivatedMessage(bool active);

} // namespace BPrivate
