// The result view's text zoom: the steps that Ctrl+plus and Ctrl+minus go through, and the
// keys and wheel turns that ask for them.
#pragma once

#include "SupportDefs.h"

class BMessage;

enum class ZoomStep { In, Out, Reset };

// The zoom in percent after a step from any zoom: the next step of the list up or down, or
// 100 %; it stays within the settings file's range.
int32 NextZoom(int32 percent, ZoomStep step);

// The step a key press asks for: Control with "+" (or "=", the same key unshifted), "-" or
// "0". False for every other key.
bool ZoomStepOfKey(const char* bytes, uint32 modifiers, ZoomStep* step);

// The step a B_MOUSE_WHEEL_CHANGED asks for: with Control held, a turn away from the user
// zooms in and one towards the user zooms out. False without Control or without a turn.
bool ZoomStepOfWheel(const BMessage& message, ZoomStep* step);
