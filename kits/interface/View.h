// BView: a rectangle of a window that draws itself and takes input. Views form a tree; a
// view's frame is in its parent's coordinates and its bounds in its own. Drawing happens in
// the window's thread, inside Draw, clipped to the view.
#pragma once

#include <vector>

#include "Font.h"
#include "GraphicsDefs.h"
#include "Handler.h"
#include "InterfaceDefs.h"
#include "Rect.h"

class BCursor;
class BMessage;
class BWindow;
typedef struct _cairo cairo_t;

// SetMouseEventMask: the events a view keeps getting wherever the pointer is.
enum : uint32 {
    B_POINTER_EVENTS = 0x00000001,
    B_KEYBOARD_EVENTS = 0x00000002,
};

// SetMouseEventMask options.
enum : uint32 {
    B_LOCK_WINDOW_FOCUS = 0x00000001,
    B_SUSPEND_VIEW_FOCUS = 0x00000002,
    B_NO_POINTER_HISTORY = 0x00000004,
};

// Fill patterns: the high colour, the low colour, or the two mixed.
struct pattern {
    uint8 data[8];
};
inline constexpr pattern B_SOLID_HIGH{{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW{{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS{{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~BView() override;

    // Hierarchy.
    virtual void AddChild(BView* child, BView* before = nullptr);
    virtual bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    // Null for the views added to the window itself.
    BView* Parent() const;
    BWindow* Window() const { return fWindow; }
    BView* FindView(const char* name) const;

    // Geometry.
    BRect Frame() const;
    BRect Bounds() const;
    void MoveBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void ResizeBy(float dx, float dy);
    void ResizeTo(float width, float height);
    // Moves the bounds' left top to where; the view's content scrolls the other way.
    virtual void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    BPoint ConvertToScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BPoint ConvertFromScreen(BPoint point) const;
    BRect ConvertFromScreen(BRect rect) const;
    BPoint ConvertToParent(BPoint point) const;
    // Kit-private: the window's coordinates (origin at its content area's left top).
    BPoint ConvertToWindow(BPoint point) const;
    BRect ConvertToWindow(BRect rect) const;
    BPoint ConvertFromWindow(BPoint point) const;
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();
    uint32 ResizingMode() const { return fResizingMode; }
    void SetResizingMode(uint32 mode) { fResizingMode = mode; }
    uint32 Flags() const { return fFlags; }
    void SetFlags(uint32 flags);

    virtual void Show();
    virtual void Hide();
    // True when this view or one of its parents is hidden, or its window is.
    bool IsHidden() const;

    // Colours and font.
    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetViewColor({r, g, b, a}); }
    rgb_color ViewColor() const { return fViewColor; }
    void SetHighColor(rgb_color color);
    void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetHighColor({r, g, b, a}); }
    rgb_color HighColor() const { return fHighColor; }
    void SetLowColor(rgb_color color);
    void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) { SetLowColor({r, g, b, a}); }
    rgb_color LowColor() const { return fLowColor; }
    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void GetFontHeight(font_height* height) const;
    float StringWidth(const char* text) const;
    float StringWidth(const char* text, int32 length) const;

    // Drawing, only inside Draw (or a hook the window calls while drawing).
    void StrokeLine(BPoint start, BPoint end);
    void StrokeLine(BPoint end);
    void StrokeRect(BRect rect);
    void FillRect(BRect rect, ::pattern fill = B_SOLID_HIGH);
    void FillTriangle(BPoint first, BPoint second, BPoint third, ::pattern fill = B_SOLID_HIGH);
    void FillEllipse(BRect rect, ::pattern fill = B_SOLID_HIGH);
    // The baseline's left end at where (or the pen); the pen moves to the text's end.
    void DrawString(const char* text, BPoint where);
    void DrawString(const char* text);
    void DrawString(const char* text, int32 length, BPoint where);
    void MovePenTo(BPoint where);
    void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
    BPoint PenLocation() const { return fPen; }

    void Invalidate();
    void Invalidate(BRect rect);

    // Hooks.
    virtual void Draw(BRect updateRect);
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void FrameMoved(BPoint newPosition);
    virtual void Pulse();
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void WindowActivated(bool active);
    void MessageReceived(BMessage* message) override;
    // Whether Tab may move the focus to this view or into the views it holds: a disabled
    // control says no. Tab still needs B_NAVIGABLE on the view itself.
    virtual bool TakesFocus() const { return true; }

    bool IsFocus() const;
    // Mouse position in view coordinates and the buttons held.
    void GetMouse(BPoint* where, uint32* buttons, bool checkMessageQueue = true);
    // Keeps mouse events coming to this view while a button is held.
    void SetMouseEventMask(uint32 mask, uint32 options = 0);

    // The cursor shown while the pointer is over the view.
    void SetViewCursor(const BCursor* cursor, bool sync = true);

    // Kit-private: the cairo context of the drawing in progress (null outside drawing), in
    // this view's coordinates and clipped to it. Used by the kit's own text drawing. Colours
    // are opaque there, as in the other drawing calls (alpha is ignored).
    cairo_t* DrawingContext() const;

private:
    friend class BWindow;
    friend struct ViewDrawing;

    void AttachTo(BWindow* window);
    void DetachFromWindow();
    void CallAllAttached();
    void FollowParentResize(float dx, float dy);
    void InvalidateInParent();
    void SetSourceColor(::pattern fill) const;

    BRect fFrame;
    BPoint fScroll{0, 0};
    uint32 fResizingMode;
    uint32 fFlags;
    BView* fParent = nullptr;
    BWindow* fWindow = nullptr;
    std::vector<BView*> fChildren;
    int32 fHideLevel = 0;
    rgb_color fViewColor{255, 255, 255, 255};
    rgb_color fHighColor{0, 0, 0, 255};
    rgb_color fLowColor{255, 255, 255, 255};
    BFont fFont;
    BPoint fPen{0, 0};
    const BCursor* fCursor = nullptr;
    uint32 fEventMask = 0;
    bool fIsTopView = false;
    // Set while the window draws this view.
    cairo_t* fContext = nullptr;
};
