// DisplayServer: the one narrow interface between windows and the display. A window asks it
// to create, change and destroy its native window and hands it the images it has drawn; the
// server answers with the platform's messages posted to the window's looper (mouse, keys,
// resized, moved, activated, B_QUIT_REQUESTED from the close box).
//
// Two backends implement it: sdl (real windows, the default) and headless (windows that live
// in memory, driven by tests through HeadlessDisplay.h). The backend is chosen once, on first
// use: UseHeadlessDisplay() before the first window, else VERBARIUM_DISPLAY=headless in the
// environment, else sdl.
//
// Frames, points and sizes at this interface are in the kits' units; the server turns them
// into the display's pixels with its scale factor (DisplayScale.h). Only the images that
// windows present are in pixels.
#pragma once

#include <memory>
#include <string>

#include "Rect.h"
#include "String.h"
#include "SupportDefs.h"

class BLooper;

namespace BPrivate {

struct CursorShape;

// The desktop's two shared texts: the clipboard (copy and paste) and, on X11 and Wayland, the
// primary selection (the text selected last, which a middle click pastes).
enum class Selection { Clipboard, Primary };

struct NativeWindowSpec {
    // The content area in screen coordinates; its size is Width() by Height() units.
    BRect frame;
    BString title;
    // False for borderless windows (menus): no decoration, above the others, placed exactly.
    bool decorated = true;
    bool resizable = true;
    // The window this one belongs to (its token), 0 for none: a dialog, which the window
    // manager keeps above its owner.
    uint32 owner = 0;
};

class DisplayServer {
public:
    virtual ~DisplayServer() = default;

    // The process's server, started by the first call.
    static DisplayServer* Default();

    // Events for the window are posted to target until DestroyWindow. Returns the token.
    virtual uint32 CreateWindow(BLooper* target, const NativeWindowSpec& request) = 0;
    virtual void DestroyWindow(uint32 token) = 0;
    virtual void SetTitle(uint32 token, const char* title) = 0;
    virtual void SetFrame(uint32 token, BRect frame) = 0;
    // Limits of the content size; a window that is not resizable keeps its size.
    virtual void SetSizeLimits(uint32 token, bool resizable, BPoint minimum, BPoint maximum) = 0;
    virtual void SetVisible(uint32 token, bool visible) = 0;
    virtual void Minimize(uint32 token, bool minimize) = 0;
    virtual void Activate(uint32 token) = 0;
    // The cursor shown while the pointer is over the window; null for the default arrow.
    virtual void SetCursor(uint32 token, std::shared_ptr<const CursorShape> cursor) = 0;
    // While grabbed, every mouse and key event of the process's windows goes to this window
    // (in its coordinates): a menu tracks the mouse that way.
    virtual void SetMouseGrab(uint32 token, bool grab) = 0;
    // Copies an ARGB32 (premultiplied, cairo's) image of the content area to the screen: its
    // size is the window's in pixels, units times Scale().
    virtual void Present(uint32 token, const uint8* pixels, int32 width, int32 height,
                         int32 stride) = 0;
    // The window has drawn everything that was invalid when the sync request syncId came
    // (see PrivateMessages.h); tests wait for this.
    virtual void UpdateSynced(uint32 token, int64 syncId) = 0;
    // The icon of every window: width × height RGBA pixels.
    virtual void SetIcon(const uint8* rgba, int32 width, int32 height) = 0;

    // Pixels per unit, the same for every window; fixed once the display is open.
    virtual float Scale() = 0;
    // Offers text (UTF-8) to every client of the display as the selection's content.
    virtual void SetSelectionText(Selection selection, std::string text) = 0;
    // The text that the selection's owner, this process or another, holds; "" when nobody
    // holds text. Waits for the owner's answer (a second at most).
    virtual std::string SelectionText(Selection selection) = 0;

    virtual void Beep() = 0;
    virtual uint32 Modifiers() = 0;
    virtual BRect ScreenFrame() = 0;
    // The pointer in the window's coordinates and the buttons held, as last seen.
    virtual void GetMouse(uint32 token, BPoint* where, uint32* buttons) = 0;
};

// Starts the server, as BApplication's constructor does.
void StartDisplayServer();

// Chooses the headless backend; effective only before the server has started.
void UseHeadlessDisplay();

} // namespace BPrivate
