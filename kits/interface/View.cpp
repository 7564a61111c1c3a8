/*
 * Keeps a tree of views, each placed by a frame in its parent's coordinates and scrolled by an
 * offset of its own. A parent deletes the children it still has; RemoveChild hands one back
 * instead. Attaching a subtree links it to a window, through which invalidation, focus and mouse
 * state then go; without a window those calls change nothing on screen. Incoming messages are
 * turned into hook calls, and the drawing calls paint through cairo only while a context is set.
 */
#include "View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

#include "AppDefs.h"
#include "Cursor.h"
#include "DisplayServer.h"
#include "Message.h"
#include "PangoText.h"
#include "Window.h"

namespace {

// Platform rectangles include their right and bottom edges: these are the pixel edges of
// the area they cover.
void AddPixelRect(cairo_t* cr, BRect rect) {
    double left = std::floor(rect.left);
    double top = std::floor(rect.top);
    // A rectangle from 2 to 4 covers pixels 2, 3 and 4, so its width here is 4 + 1 - 2 = 3.
    cairo_rectangle(cr, left, top, std::floor(rect.right) + 1 - left,
                    std::floor(rect.bottom) + 1 - top);
}

// The centre of the pixel a point lies in: 1-pixel lines through it are crisp.
double PixelCentre(float coordinate) {
    return std::floor(coordinate) + 0.5;
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags) {}

BView::~BView() {
    // The subclass part is already destroyed here, so the detach hook that runs for this view is
    // BView's own; a subclass that needs its hook must be removed from the parent before it is
    // deleted.
    if (fParent != nullptr)
        fParent->RemoveChild(this);
    for (BView* child : fChildren) {
        // With the parent cleared, the child's destructor does not call RemoveChild, which would
        // erase from fChildren while this loop walks it.
        child->fParent = nullptr;
        delete child;
    }
}

// Hierarchy.

void BView::AddChild(BView* child, BView* before) {
    // A view has one parent at a time: it must be removed from the old one before it can be added
    // here.
    if (child == nullptr || child->fParent != nullptr || child == this)
        return;
    // A null before, or one that is not a child of this view, is not found, so the new child goes
    // to the end.
    auto position = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(position, child);
    child->fParent = this;
    if (fWindow != nullptr) {
        child->AttachTo(fWindow);
        child->CallAllAttached();
        child->InvalidateInParent();
    }
}

bool BView::RemoveChild(BView* child) {
    if (child == nullptr || child->fParent != this)
        return false;
    // Both calls need the links that are cut below: the invalidation uses the child's window and
    // parent, and the detach hooks can still see the tree whole.
    if (fWindow != nullptr) {
        child->InvalidateInParent();
        child->DetachFromWindow();
    }
    std::erase(fChildren, child);
    // The child is not deleted; from here on it belongs to the caller.
    child->fParent = nullptr;
    return true;
}

int32 BView::CountChildren() const {
    return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const {
    if (index < 0 || index >= CountChildren())
        return nullptr;
    return fChildren[index];
}

// Children of the top view are told they have no parent. Code in here that must reach the window,
// such as the coordinate conversions, follows fParent instead.
BView* BView::Parent() const {
    return fParent != nullptr && fParent->fIsTopView ? nullptr : fParent;
}

// Searches depth first, this view before its children, so among equal names the first in child
// order wins.
BView* BView::FindView(const char* name) const {
    if (name == nullptr)
        return nullptr;
    if (strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

// Every view of the subtree knows the window before the first hook runs.
void BView::AttachTo(BWindow* window) {
    fWindow = window;
    window->AddHandler(this);
    // Messages a view does not handle climb from parent to parent, and from the outermost view to
    // the window.
    SetNextHandler(fParent != nullptr ? static_cast<BHandler*>(fParent) : window);
    for (BView* child : fChildren)
        child->fWindow = window;
    if (!fIsTopView)
        AttachedToWindow();
    for (BView* child : fChildren)
        child->AttachTo(window);
}

// Runs from the leaves upward, after AttachTo has gone through the whole subtree: when a view's
// AllAttached is called, those of its descendants have already run.
void BView::CallAllAttached() {
    for (BView* child : fChildren)
        child->CallAllAttached();
    if (!fIsTopView)
        AllAttached();
}

void BView::DetachFromWindow() {
    // The hook comes first, while the view still has its window and its children are still
    // attached.
    if (!fIsTopView)
        DetachedFromWindow();
    for (BView* child : fChildren)
        child->DetachFromWindow();
    // The window must be told before fWindow is cleared at the end, as these calls go through it.
    fWindow->ViewRemoved(this);
    fWindow->RemoveHandler(this);
    SetNextHandler(nullptr);
    fWindow = nullptr;
}

// Geometry.

BRect BView::Frame() const {
    return fFrame;
}

BRect BView::Bounds() const {
    // The scroll offset is the origin of the view's own coordinates: a view 100 wide scrolled to x
    // = 30 has bounds from 30 to 130.
    return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}

void BView::MoveBy(float dx, float dy) {
    if (dx == 0 && dy == 0)
        return;
    // Invalidated before and after the move, so that the parent repaints both the area left behind
    // and the one newly covered.
    InvalidateInParent();
    fFrame.OffsetBy(dx, dy);
    InvalidateInParent();
    if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0)
        FrameMoved(fFrame.LeftTop());
}

void BView::MoveTo(BPoint where) {
    MoveBy(where.x - fFrame.left, where.y - fFrame.top);
}

void BView::MoveTo(float x, float y) {
    MoveTo(BPoint(x, y));
}

void BView::ResizeBy(float dx, float dy) {
    if (dx == 0 && dy == 0)
        return;
    InvalidateInParent();
    fFrame.right += dx;
    fFrame.bottom += dy;
    // Children are adjusted before FrameResized is called, so that the hook finds them at their
    // new places. Each child that changes size passes its own change on to its children.
    for (BView* child : fChildren)
        child->FollowParentResize(dx, dy);
    InvalidateInParent();
    if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0)
        FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ResizeTo(float width, float height) {
    ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

// Moves and stretches the view as its resizing mode says when its parent changes size.
void BView::FollowParentResize(float dx, float dy) {
    // If the parent grows by 10, a view following the right edge moves by 10, one following both
    // edges grows by 10, and a centred one moves by 5. In any other mode it stays where it is.
    auto follow = [](uint32 mode, float delta, float* move, float* grow) {
        switch (mode) {
        case B_FOLLOW_RIGHT:
        case B_FOLLOW_BOTTOM:
            *move = delta;
            break;
        case B_FOLLOW_LEFT_RIGHT:
        case B_FOLLOW_TOP_BOTTOM:
            *grow = delta;
            break;
        case B_FOLLOW_H_CENTER:
        case B_FOLLOW_V_CENTER:
            *move = delta / 2;
            break;
        default:
            break;
        }
    };
    float moveX = 0, growX = 0, moveY = 0, growY = 0;
    // The low four bits hold the horizontal mode and the next four the vertical one.
    follow(fResizingMode & 0x0f, dx, &moveX, &growX);
    follow(fResizingMode & 0xf0, dy, &moveY, &growY);
    MoveBy(moveX, moveY);
    ResizeBy(growX, growY);
}

void BView::ScrollTo(BPoint where) {
    if (where == fScroll)
        return;
    // Must be set before Invalidate, which takes its rectangle from Bounds() and so from the new
    // origin.
    fScroll = where;
    Invalidate();
}

BPoint BView::ConvertToParent(BPoint point) const {
    // With the frame at (20, 10) and a scroll offset of (0, 50), the point (5, 60) becomes (25,
    // 20) in the parent.
    return point - fScroll + fFrame.LeftTop();
}

BPoint BView::ConvertToWindow(BPoint point) const {
    for (const BView* view = this; view != nullptr; view = view->fParent)
        point = view->ConvertToParent(point);
    return point;
}

BRect BView::ConvertToWindow(BRect rect) const {
    return BRect(ConvertToWindow(rect.LeftTop()), ConvertToWindow(rect.RightBottom()));
}

BPoint BView::ConvertFromWindow(BPoint point) const {
    // The conversion only shifts points, so taking away where the view's origin lands reverses it.
    // If that origin lands at (20, -40), the window point (25, 20) is (5, 60) in the view.
    return point - ConvertToWindow(BPoint(0, 0));
}

BPoint BView::ConvertToScreen(BPoint point) const {
    point = ConvertToWindow(point);
    // Without a window the result stays in the coordinates reached by climbing to the outermost
    // view.
    return fWindow != nullptr ? fWindow->ConvertToScreen(point) : point;
}

BRect BView::ConvertToScreen(BRect rect) const {
    return BRect(ConvertToScreen(rect.LeftTop()), ConvertToScreen(rect.RightBottom()));
}

BPoint BView::ConvertFromScreen(BPoint point) const {
    if (fWindow != nullptr)
        point = fWindow->ConvertFromScreen(point);
    return ConvertFromWindow(point);
}

BRect BView::ConvertFromScreen(BRect rect) const {
    return BRect(ConvertFromScreen(rect.LeftTop()), ConvertFromScreen(rect.RightBottom()));
}

// The default preference is the present size, so ResizeToPreferred changes nothing unless a
// subclass reports another. Either pointer may be null.
void BView::GetPreferredSize(float* width, float* height) {
    if (width != nullptr)
        *width = fFrame.Width();
    if (height != nullptr)
        *height = fFrame.Height();
}

void BView::ResizeToPreferred() {
    float width, height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::SetFlags(uint32 flags) {
    fFlags = flags;
}

void BView::Show() {
    // Hiding is counted: after two calls of Hide, one Show leaves the view hidden. A Show without
    // a matching Hide is ignored, so the level never drops below zero, and only the step to or
    // from zero repaints.
    if (fHideLevel > 0 && --fHideLevel == 0)
        InvalidateInParent();
}

void BView::Hide() {
    if (fHideLevel++ == 0)
        InvalidateInParent();
}

bool BView::IsHidden() const {
    // A hidden ancestor hides everything below it, so the whole chain is checked, then the window.
    for (const BView* view = this; view != nullptr; view = view->fParent) {
        if (view->fHideLevel > 0)
            return true;
    }
    return fWindow != nullptr && fWindow->IsHidden();
}

// Colours and font.

void BView::SetViewColor(rgb_color color) {
    if (color == fViewColor)
        return;
    fViewColor = color;
    Invalidate();
}

// Affects only later drawing calls; unlike SetViewColor it does not repaint.
void BView::SetHighColor(rgb_color color) {
    fHighColor = color;
}

void BView::SetLowColor(rgb_color color) {
    fLowColor = color;
}

void BView::SetFont(const BFont* font, uint32 mask) {
    if (font == nullptr)
        return;
    // Attributes that the mask leaves out keep their values. The style is carried over as the
    // face, set right after the family.
    if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
        fFont.SetFamilyAndStyle(font->Family(), nullptr);
        fFont.SetFace(font->Face());
    }
    if ((mask & B_FONT_SIZE) != 0)
        fFont.SetSize(font->Size());
    if ((mask & B_FONT_FACE) != 0)
        fFont.SetFace(font->Face());
}

void BView::GetFont(BFont* font) const {
    *font = fFont;
}

void BView::GetFontHeight(font_height* height) const {
    fFont.GetHeight(height);
}

float BView::StringWidth(const char* text) const {
    return fFont.StringWidth(text);
}

float BView::StringWidth(const char* text, int32 length) const {
    return fFont.StringWidth(text, length);
}

// Drawing. Colours are opaque: the platform draws its colours as they are and ignores alpha.

void BView::SetSourceColor(::pattern fill) const {
    // Patterns other than the two tested below are painted solid in the high colour. The mixed
    // pattern becomes one averaged colour: 255 and 0 give 127.
    rgb_color color = fHighColor;
    if (memcmp(&fill, &B_SOLID_LOW, sizeof(fill)) == 0) {
        color = fLowColor;
    } else if (memcmp(&fill, &B_MIXED_COLORS, sizeof(fill)) == 0) {
        color = rgb_color{static_cast<uint8>((fHighColor.red + fLowColor.red) / 2),
                          static_cast<uint8>((fHighColor.green + fLowColor.green) / 2),
                          static_cast<uint8>((fHighColor.blue + fLowColor.blue) / 2), 255};
    }
    cairo_set_source_rgb(fContext, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    // Smoothing is switched off again on each call, because FillEllipse turns it on in the same
    // context; that has to happen after this call.
    cairo_set_antialias(fContext, CAIRO_ANTIALIAS_NONE);
}

void BView::StrokeLine(BPoint start, BPoint end) {
    // The pen moves even when there is no context, so a following StrokeLine(end) starts from the
    // right point.
    fPen = end;
    if (fContext == nullptr)
        return;
    SetSourceColor(B_SOLID_HIGH);
    // A line that stays within one pixel is filled as that pixel: (3.2, 5.1) to (3.8, 5.9) paints
    // pixel (3, 5).
    if (std::floor(start.x) == std::floor(end.x) && std::floor(start.y) == std::floor(end.y)) {
        AddPixelRect(fContext, BRect(start, start));
        cairo_fill(fContext);
        return;
    }
    // Square caps reach the end pixels' far edges: the platform's lines include both ends.
    cairo_set_line_width(fContext, 1);
    cairo_set_line_cap(fContext, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(fContext, PixelCentre(start.x), PixelCentre(start.y));
    cairo_line_to(fContext, PixelCentre(end.x), PixelCentre(end.y));
    cairo_stroke(fContext);
}

void BView::StrokeLine(BPoint end) {
    StrokeLine(fPen, end);
}

void BView::StrokeRect(BRect rect) {
    if (fContext == nullptr || !rect.IsValid())
        return;
    // At most two pixels across, the outline leaves no interior: from 4 to 5 both columns are
    // border, so the whole rectangle is filled.
    if (std::floor(rect.right) - std::floor(rect.left) < 2 ||
        std::floor(rect.bottom) - std::floor(rect.top) < 2) {
        FillRect(rect);
        return;
    }
    SetSourceColor(B_SOLID_HIGH);
    cairo_set_line_width(fContext, 1);
    cairo_set_line_join(fContext, CAIRO_LINE_JOIN_MITER);
    double left = PixelCentre(rect.left);
    double top = PixelCentre(rect.top);
    // The path runs through pixel centres: for 0 to 9 it goes from 0.5 to 9.5, and the 1-pixel pen
    // covers exactly pixels 0 and 9 at the ends.
    cairo_rectangle(fContext, left, top, PixelCentre(rect.right) - left,
                    PixelCentre(rect.bottom) - top);
    cairo_stroke(fContext);
}

void BView::FillRect(BRect rect, ::pattern fill) {
    if (fContext == nullptr || !rect.IsValid())
        return;
    SetSourceColor(fill);
    AddPixelRect(fContext, rect);
    cairo_fill(fContext);
}

void BView::FillTriangle(BPoint first, BPoint second, BPoint third, ::pattern fill) {
    if (fContext == nullptr)
        return;
    SetSourceColor(fill);
    cairo_move_to(fContext, PixelCentre(first.x), PixelCentre(first.y));
    cairo_line_to(fContext, PixelCentre(second.x), PixelCentre(second.y));
    cairo_line_to(fContext, PixelCentre(third.x), PixelCentre(third.y));
    cairo_close_path(fContext);
    // The outline too, so that the corner pixels are part of the triangle.
    cairo_set_line_width(fContext, 1);
    // Keeps the path for the fill that follows; a plain cairo_stroke would clear it.
    cairo_stroke_preserve(fContext);
    cairo_fill(fContext);
}

// Ellipses are smoothed: without antialiasing their curves look ragged.
static void AddEllipse(cairo_t* cr, BRect rect, double inset) {
    double width = std::floor(rect.right) - std::floor(rect.left) + 1 - 2 * inset;
    double height = std::floor(rect.bottom) - std::floor(rect.top) + 1 - 2 * inset;
    // A zero scale would make the matrix impossible to invert, which puts the cairo context into
    // an error state.
    if (width <= 0 || height <= 0)
        return;
    // A unit circle is stretched into the ellipse: for 0 to 9 the width is 10, the centre 5 and
    // the radius 5. Restoring brings back the matrix but keeps the path, whose points were
    // transformed as they were added.
    cairo_save(cr);
    cairo_translate(cr, std::floor(rect.left) + inset + width / 2,
                    std::floor(rect.top) + inset + height / 2);
    cairo_scale(cr, width / 2, height / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void BView::FillEllipse(BRect rect, ::pattern fill) {
    if (fContext == nullptr || !rect.IsValid())
        return;
    SetSourceColor(fill);
    cairo_set_antialias(fContext, CAIRO_ANTIALIAS_GRAY);
    AddEllipse(fContext, rect, 0);
    cairo_fill(fContext);
}

void BView::DrawString(const char* text, BPoint where) {
    if (text != nullptr)
        DrawString(text, static_cast<int32>(strlen(text)), where);
}

void BView::DrawString(const char* text) {
    DrawString(text, fPen);
}

void BView::DrawString(const char* text, int32 length, BPoint where) {
    if (text == nullptr || length <= 0) {
        // Empty or null text still places the pen, whereas DrawString(text, where) with null text
        // leaves it alone.
        fPen = where;
        return;
    }
    float width;
    if (fContext != nullptr) {
        SetSourceColor(B_SOLID_HIGH);
        width = BPrivate::DrawText(fContext, fFont, text, length, where);
    } else {
        // Outside drawing the text is only measured, so that the pen still advances and the next
        // DrawString(text) continues after it.
        width = fFont.StringWidth(text, length);
    }
    fPen = BPoint(where.x + width, where.y);
}

void BView::MovePenTo(BPoint where) {
    fPen = where;
}

void BView::Invalidate() {
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect) {
    // The rectangle is in this view's coordinates.
    if (fWindow != nullptr)
        fWindow->InvalidateView(this, rect);
}

void BView::InvalidateInParent() {
    // The frame is in the parent's coordinates, and the parent has to repaint what shows where
    // this view was. A view without a parent has nothing to invalidate here.
    if (fWindow != nullptr && fParent != nullptr)
        fWindow->InvalidateView(fParent, fFrame);
}

cairo_t* BView::DrawingContext() const {
    return fContext;
}

// Hooks: the defaults do nothing.

void BView::Draw(BRect) {}
void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::FrameResized(float, float) {}
void BView::FrameMoved(BPoint) {}
void BView::Pulse() {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::WindowActivated(bool) {}

void BView::KeyDown(const char* bytes, int32 numBytes) {
    // Keys that no override handles end up at the window, so an override should call this for
    // those it does not use.
    if (fWindow != nullptr)
        fWindow->KeyNotTaken(this, bytes, numBytes);
}

void BView::MakeFocus(bool focus) {
    // The window holds the focus, so a detached view can neither take it nor report having it.
    if (fWindow != nullptr)
        fWindow->SetFocusView(this, focus);
}

bool BView::IsFocus() const {
    return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

// The window has already converted "where" to this view's coordinates.
void BView::MessageReceived(BMessage* message) {
    BPoint where;
    message->FindPoint("where", &where);
    // The mouse and key hooks are called from here, so a subclass that overrides MessageReceived
    // must pass on the input messages it does not take itself.
    switch (message->what) {
    case B_MOUSE_DOWN:
        MouseDown(where);
        break;
    case B_MOUSE_UP:
        MouseUp(where);
        break;
    case B_MOUSE_MOVED:
        // A message that gives no transit counts as movement inside the view.
        MouseMoved(where, static_cast<uint32>(message->GetInt32("be:transit", B_INSIDE_VIEW)),
                   nullptr);
        break;
    case B_KEY_DOWN:
    case B_KEY_UP: {
        const char* bytes = "";
        message->FindString("bytes", &bytes);
        int32 length = static_cast<int32>(strlen(bytes));
        if (message->what == B_KEY_DOWN)
            KeyDown(bytes, length);
        else
            KeyUp(bytes, length);
        break;
    }
    default:
        BHandler::MessageReceived(message);
        break;
    }
}

void BView::GetMouse(BPoint* where, uint32* buttons, bool) {
    BPoint point(0, 0);
    uint32 held = 0;
    // Asks the display server for the present state. Without a window, or while its token is 0,
    // the result is the window's origin with no buttons held.
    if (fWindow != nullptr && fWindow->ServerToken() != 0)
        BPrivate::DisplayServer::Default()->GetMouse(fWindow->ServerToken(), &point, &held);
    if (where != nullptr)
        *where = ConvertFromWindow(point);
    if (buttons != nullptr)
        *buttons = held;
}

void BView::SetMouseEventMask(uint32 mask, uint32) {
    // Stored before the window is told, because the call names only the view and not the new mask.
    // SetViewCursor keeps the same order.
    fEventMask = mask;
    if (fWindow != nullptr)
        fWindow->ViewEventMaskChanged(this);
}

void BView::SetViewCursor(const BCursor* cursor, bool) {
    fCursor = cursor;
    if (fWindow != nullptr)
        fWindow->ViewCursorChanged(this);
}
