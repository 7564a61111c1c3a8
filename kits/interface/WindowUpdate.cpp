// BWindow's updates: invalid areas are collected in window coordinates and drawn together
// when the window's queue has emptied, at most once a frame, into the window's image, which
// then goes to the display server. The image has the display's pixels: views draw in units
// and cairo's device scale turns them into pixels, so lines and text stay sharp at any scale.
#include <cmath>

#include "DisplayScale.h"
#include "DisplayServer.h"
#include "InterfaceDefs.h"
#include "PrivateMessages.h"
#include "View.h"
#include "WindowData.h"

using BPrivate::DisplayServer;

namespace {

// About 60 updates a second at most.
constexpr bigtime_t kFrameInterval = 16000;
// More invalid areas than this are merged into one.
constexpr size_t kMaxDirtyAreas = 16;

// Areas here are pixel edges: left and top included, right and bottom excluded.
BRect PixelEdges(BRect rect) {
    return BRect(std::floor(rect.left), std::floor(rect.top), std::floor(rect.right) + 1,
                 std::floor(rect.bottom) + 1);
}

bool IsEmpty(BRect edges) {
    return edges.left >= edges.right || edges.top >= edges.bottom;
}

BRect Intersection(BRect first, BRect second) {
    BRect both = first & second;
    return IsEmpty(both) ? BRect(0, 0, 0, 0) : both;
}

} // namespace

// Draws a view and its children into the window's image.
struct ViewDrawing {
    cairo_t* cr;
    BRect dirtyBounds;

    void Draw(BView* view, BRect parentClip) {
        if (view->fHideLevel > 0)
            return;
        BRect clip = Intersection(PixelEdges(view->ConvertToWindow(view->Bounds())), parentClip);
        BRect update = Intersection(clip, dirtyBounds);
        if (IsEmpty(update))
            return;
        BPoint origin = view->ConvertToWindow(BPoint(0, 0));
        origin = BPoint(std::floor(origin.x + 0.5f), std::floor(origin.y + 0.5f));

        cairo_save(cr);
        cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
        cairo_clip(cr);
        cairo_translate(cr, origin.x, origin.y);
        if (view->fViewColor != B_TRANSPARENT_COLOR) {
            rgb_color color = view->fViewColor;
            cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
            cairo_paint(cr);
        }
        if ((view->fFlags & B_WILL_DRAW) != 0) {
            view->fContext = cr;
            view->Draw(BRect(update.left - origin.x, update.top - origin.y,
                             update.right - 1 - origin.x, update.bottom - 1 - origin.y));
            view->fContext = nullptr;
        }
        cairo_restore(cr);

        for (BView* child : std::vector(view->fChildren))
            Draw(child, clip);
    }
};

void BWindow::InvalidateView(BView* view, BRect rect) {
    if (view->Window() != this)
        return;
    BRect edges = Intersection(PixelEdges(view->ConvertToWindow(rect & view->Bounds())),
                               PixelEdges(Bounds()));
    if (IsEmpty(edges))
        return;
    std::vector<BRect>& dirty = fData->dirty;
    for (const BRect& area : dirty) {
        if (area.Contains(edges))
            return;
    }
    std::erase_if(dirty, [&](const BRect& area) { return edges.Contains(area); });
    if (dirty.size() >= kMaxDirtyAreas) {
        for (const BRect& area : dirty)
            edges = edges | area;
        dirty.clear();
    }
    dirty.push_back(edges);
    if (!fData->updatePosted) {
        fData->updatePosted = true;
        PostMessage(B_PRIVATE_UPDATE);
    }
}

void BWindow::QueueEmptied() {
    Update(false);
}

void BWindow::UpdateIfNeeded() {
    if (IsLocked())
        Update(true);
}

// Draws what is invalid, unless the last update was less than a frame ago; then the ticker
// brings the window back when the frame is over.
void BWindow::Update(bool now) {
    bool drawable = fData->token != 0 && !IsHidden();
    if (drawable && !fData->dirty.empty()) {
        bigtime_t next = fData->lastPresent + kFrameInterval;
        if (!now && system_time() < next) {
            fData->ticker.WakeAt(next);
            return;
        }
        DrawInvalid();
        fData->lastPresent = system_time();
    }
    if (!drawable || fData->dirty.empty())
        AnswerSyncs();
}

// The window's image at the display's scale, made again when the size or the scale changed.
cairo_surface_t* BWindow::Data::Surface() {
    const float scale = DisplayServer::Default()->Scale();
    const int32 width = BPrivate::ToPixels(frame.Width(), scale);
    const int32 height = BPrivate::ToPixels(frame.Height(), scale);
    if (width <= 0 || height <= 0)
        return nullptr;
    if (surface != nullptr && cairo_image_surface_get_width(surface) == width &&
        cairo_image_surface_get_height(surface) == height)
        return surface;
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_set_device_scale(surface, scale, scale);
    return surface;
}

void BWindow::DrawInvalid() {
    cairo_surface_t* surface = fData->Surface();
    if (surface == nullptr)
        return;
    DrawDirty(surface);
    // What views invalidate while they draw (a scroll bar that follows the lines just laid
    // out) is drawn once more into the same image, so that it shows with what caused it;
    // what they invalidate then waits for the next update.
    if (!fData->dirty.empty())
        DrawDirty(surface);
    cairo_surface_flush(surface);
    DisplayServer::Default()->Present(
        fData->token, cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface));
}

void BWindow::DrawDirty(cairo_surface_t* surface) {
    std::vector<BRect> dirty;
    dirty.swap(fData->dirty);
    BRect bounds = dirty.front();
    cairo_t* cr = cairo_create(surface);
    for (const BRect& area : dirty) {
        cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
        bounds = bounds | area;
    }
    cairo_clip(cr);
    ViewDrawing{cr, bounds}.Draw(fData->top, PixelEdges(Bounds()));
    cairo_destroy(cr);
}

void BWindow::AnswerSyncs() {
    for (int64 sync : fData->pendingSyncs)
        DisplayServer::Default()->UpdateSynced(fData->token, sync);
    fData->pendingSyncs.clear();
}
