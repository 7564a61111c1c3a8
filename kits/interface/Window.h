// BWindow: a real window with its own looper thread (from Show on), a view tree, the focus
// view and keyboard shortcuts. Events from the display server arrive as messages; the window
// routes mouse events to the view under the pointer (or the view that holds the mouse while a
// button is down) and keys to the focus view, after its shortcuts and those of its menu bar.
#pragma once

#include <vector>

#include "Looper.h"
#include "Rect.h"
#include "String.h"

class BButton;
class BMenuBar;
class BMessage;
class BView;
// The drawing library's image type, as it declares it.
typedef struct _cairo_surface cairo_surface_t;

enum window_type {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
};

enum window_look {
    B_BORDERED_WINDOW_LOOK = 20,
    B_NO_BORDER_WINDOW_LOOK = 19,
    B_TITLED_WINDOW_LOOK = 1,
    B_DOCUMENT_WINDOW_LOOK = 11,
    B_MODAL_WINDOW_LOOK = 3,
    B_FLOATING_WINDOW_LOOK = 7,
};

enum window_feel {
    B_NORMAL_WINDOW_FEEL = 0,
    B_MODAL_SUBSET_WINDOW_FEEL = 2,
    B_MODAL_APP_WINDOW_FEEL = 1,
    B_MODAL_ALL_WINDOW_FEEL = 3,
    B_FLOATING_SUBSET_WINDOW_FEEL = 5,
    B_FLOATING_APP_WINDOW_FEEL = 4,
    B_FLOATING_ALL_WINDOW_FEEL = 6,
};

enum : uint32 {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_RESIZABLE = 0x00000002,
    B_NOT_H_RESIZABLE = 0x00000004,
    B_NOT_V_RESIZABLE = 0x00000008,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_AVOID_FRONT = 0x00000080,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_OUTLINE_RESIZE = 0x00001000,
    B_AVOID_FOCUS = 0x00002000,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

enum : uint32 {
    B_CURRENT_WORKSPACE = 0,
    B_ALL_WORKSPACES = 0xffffffff,
};

namespace BPrivate {
// Something besides the window's own shortcut table that may claim a key press with
// modifiers before the focus view sees it; a menu bar registers one for its items.
class ShortcutHandler {
public:
    virtual ~ShortcutHandler() = default;
    // key is the lower-cased first byte of the key, modifiers as ShortcutModifiers gives
    // them; true when the key was taken.
    virtual bool HandleShortcut(uint32 key, uint32 modifiers) = 0;
};

// The modifiers that tell shortcuts apart: B_COMMAND_KEY, B_CONTROL_KEY, B_OPTION_KEY, and
// B_SHIFT_KEY for letters only (other characters may need Shift to be typed at all, as the
// colon does).
uint32 ShortcutModifiers(uint32 key, uint32 modifiers);
} // namespace BPrivate

class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    // The first Show starts the window's thread; Show and Hide nest like a view's.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    // Closes the window and deletes it (see BLooper::Quit).
    void Quit() override;
    bool QuitRequested() override;
    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;

    void SetTitle(const char* title);
    const char* Title() const;
    window_look Look() const;
    window_feel Feel() const;
    uint32 Flags() const;
    status_t SetFlags(uint32 flags);

    // The content area in screen coordinates, and in the window's own (origin at 0, 0).
    BRect Frame() const;
    BRect Bounds() const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    virtual void Minimize(bool minimize);
    bool IsMinimized() const;
    void Activate(bool active = true);
    virtual void Zoom();

    // The view tree: the window's top view holds the children added here.
    // A window of a subset feel belongs to the windows of its subset: shown, the window
    // manager keeps it above the first of them as its dialog.
    status_t AddToSubset(BWindow* window);
    status_t SetFeel(window_feel feel);

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    BView* FindView(BPoint point) const;
    BView* CurrentFocus() const;

    // Window shortcuts: key (the first byte of the key, compared without case) with
    // B_COMMAND_KEY plus the given modifiers posts the message to target (the window
    // when null). The window owns the message.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
    void RemoveShortcut(uint32 key, uint32 modifiers);
    void AddShortcutHandler(BPrivate::ShortcutHandler* handler);
    void RemoveShortcutHandler(BPrivate::ShortcutHandler* handler);

    void SetKeyMenuBar(BMenuBar* bar);
    BMenuBar* KeyMenuBar() const;
    void SetDefaultButton(BButton* button);
    BButton* DefaultButton() const;

    void SetPulseRate(bigtime_t rate);

    BPoint ConvertToScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BPoint ConvertFromScreen(BPoint point) const;

    // Draws what is invalid now instead of at the end of the current message.
    void UpdateIfNeeded();
    void Flush() const;
    void Sync() const;

    // Hooks.
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WindowActivated(bool active);
    virtual void MenusBeginning();
    virtual void MenusEnded();

    // Kit-private: the display server's handle of this window, 0 before the first Show.
    uint32 ServerToken() const;
    // Kit-private: an invalidated area of a view, to be drawn at the next update.
    void InvalidateView(BView* view, BRect rect);
    void SetFocusView(BView* view, bool focus);
    void ViewCursorChanged(BView* view);
    void ViewEventMaskChanged(BView* view);
    void ViewRemoved(BView* view);
    // Kit-private: a key that view's KeyDown left alone (Return for the default button,
    // Tab to the next navigable view).
    void KeyNotTaken(BView* view, const char* bytes, int32 numBytes);
    // Kit-private: while grabbed, this window gets every mouse and key event of the
    // process's windows, in its own coordinates (a menu tracks the mouse that way).
    void SetMouseGrab(bool grab);
    // Kit-private: posts a copy of message to handler, a view of this window, after delay:
    // a view's timer, which never makes the window's thread wait.
    void PostAfter(bigtime_t delay, const BMessage& message, BHandler* handler);

protected:
    void QueueEmptied() override;

private:
    uint32 OwnerToken() const;
    void BecomeVisible();
    void BecomeHidden();
    void SetContentSize(float width, float height, bool tellServer);
    void DispatchWindowEvent(BMessage* message);
    void DispatchMouse(BMessage* message);
    void DeliverMouse(BMessage* message, BView* view, BPoint where, int32 transit);
    void DispatchKey(BMessage* message);
    bool TakeShortcut(const char* bytes, uint32 modifiers);
    void PulseViews();
    void ShowCursorOf(BView* view);
    void Update(bool now);
    void DrawInvalid();
    // Draws the invalid areas into the window's image.
    void DrawDirty(cairo_surface_t* surface);
    void AnswerSyncs();

    struct Data;
    Data* fData;
};
