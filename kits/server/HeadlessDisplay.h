// The headless display's test API. With BPrivate::UseHeadlessDisplay() called before the
// first window, windows live in memory: tests find them, post input to them as the display
// server would, wait until they have drawn and read back what they presented.
//
// Input goes through the same routing as real events (a window that grabs the mouse gets
// it, presses are counted as clicks). "where" is in the window's coordinates. Key and mouse
// events carry the modifier state set with SetModifiers, which modifiers() also returns.
// Every call does nothing (or returns 0, false, an empty result) without the headless
// backend.
#pragma once

#include <memory>
#include <vector>

#include "GraphicsDefs.h"
#include "InputDefs.h"
#include "Rect.h"
#include "String.h"

namespace BPrivate {

struct CursorShape;

namespace Headless {

// Windows: the newest one with this title (0 when none), waiting up to timeout for it.
uint32 FindWindow(const char* title, bigtime_t timeout = 0);
// The topmost visible window at a point of the screen, 0 when none.
uint32 WindowAt(BPoint screenPoint);
BString WindowTitle(uint32 token);
BRect WindowFrame(uint32 token);
bool IsWindowVisible(uint32 token);
bool IsWindowMinimized(uint32 token);
// The window this one is a dialog of, 0 when none.
uint32 WindowOwner(uint32 token);
bool IsGrabbingMouse(uint32 token);
std::shared_ptr<const CursorShape> WindowCursor(uint32 token);

// Pixels per unit, as a HiDPI screen has more than 1: windows draw their images at it from
// their next update on. 1 unless set.
void SetScale(float scale);

// Input.
void SetModifiers(uint32 modifiers);
void MouseDown(uint32 token, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
void MouseUp(uint32 token, BPoint where);
void MouseMove(uint32 token, BPoint where);
// MouseDown and MouseUp at the same point.
void Click(uint32 token, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
void MouseWheel(uint32 token, float deltaY);
// A key: bytes as a B_KEY_DOWN carries them (text, or one of the key codes of
// InterfaceDefs.h such as B_RETURN).
void KeyDown(uint32 token, const char* bytes, int32 key = 0);
void KeyUp(uint32 token, const char* bytes, int32 key = 0);
// KeyDown and KeyUp.
void TypeKey(uint32 token, const char* bytes, int32 key = 0);
// One TypeKey per UTF-8 character.
void TypeText(uint32 token, const char* text);

// What the user does to a window through the window manager.
void PressCloseBox(uint32 token);
void UserResize(uint32 token, float width, float height);
void UserMove(uint32 token, BPoint where);

// Waits until the window has handled everything posted to it so far and drawn everything
// that was invalid; false when the window went away or the timeout passed first.
bool WaitForUpdate(uint32 token, bigtime_t timeout = 5000000);

// What the window presented last, in pixels (its size in units times the scale).
struct Image {
    int32 width = 0;
    int32 height = 0;
    // ARGB32 pixels, width per row.
    std::vector<uint32> pixels;
};
Image LastImage(uint32 token);
rgb_color PixelAt(uint32 token, int32 x, int32 y);
status_t WritePNG(uint32 token, const char* path);
int32 PresentCount(uint32 token);

int32 BeepCount();

} // namespace Headless
} // namespace BPrivate
