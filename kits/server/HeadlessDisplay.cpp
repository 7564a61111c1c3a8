/*
 * Lets tests look at windows and act as their user. Calls reach the backend through Backend();
 * when another kind of backend runs, queries give empty or zero answers and actions do nothing.
 * Queries copy a window's record and read from the copy. Input is only posted to the window, so a
 * test has to call WaitForUpdate before it looks at what the input changed on screen.
 */
#include "HeadlessDisplay.h"

#include <cairo.h>

#include "AppDefs.h"
#include "HeadlessBackend.h"
#include "InputMessages.h"
#include "OS.h"

namespace BPrivate::Headless {

namespace {

// Null when the running server is of another kind. The first call starts the server, so the
// backend has to be chosen before it.
HeadlessBackend* Backend() {
    return dynamic_cast<HeadlessBackend*>(DisplayServer::Default());
}

// False for another backend as well as for an unknown token; the record then keeps its defaults.
bool Find(uint32 token, HeadlessBackend::Record* record) {
    HeadlessBackend* backend = Backend();
    return backend != nullptr && backend->Find(token, record);
}

// The backend waits until a point in time, so the timeout, in microseconds, is fixed to the clock
// once, at the call.
bigtime_t DeadlineAfter(bigtime_t timeout) {
    return system_time() + timeout;
}

} // namespace

uint32 FindWindow(const char* title, bigtime_t timeout) {
    HeadlessBackend* backend = Backend();
    return backend != nullptr ? backend->FindByTitle(title, DeadlineAfter(timeout)) : 0;
}

uint32 WindowAt(BPoint screenPoint) {
    HeadlessBackend* backend = Backend();
    return backend != nullptr ? backend->WindowAt(screenPoint) : 0;
}

BString WindowTitle(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) ? record.title : BString();
}

BRect WindowFrame(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) ? record.frame : BRect();
}

// The window's own flag: a minimized window, or one covered by others, still counts as visible.
bool IsWindowVisible(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) && record.visible;
}

bool IsWindowMinimized(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) && record.minimized;
}

uint32 WindowOwner(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) ? record.owner : 0;
}

bool IsGrabbingMouse(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) && record.grabbing;
}

std::shared_ptr<const CursorShape> WindowCursor(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) ? record.cursor : nullptr;
}

void SetScale(float scale) {
    if (HeadlessBackend* backend = Backend())
        backend->SetScale(scale);
}

void SetModifiers(uint32 modifiers) {
    if (HeadlessBackend* backend = Backend())
        backend->SetModifiers(modifiers);
}

void MouseDown(uint32 token, BPoint where, uint32 buttons) {
    if (HeadlessBackend* backend = Backend())
        backend->PostMouse(token, B_MOUSE_DOWN, where, buttons);
}

// Passes 0 as the buttons still held, so it releases whatever MouseDown pressed.
void MouseUp(uint32 token, BPoint where) {
    if (HeadlessBackend* backend = Backend())
        backend->PostMouse(token, B_MOUSE_UP, where, 0);
}

void MouseMove(uint32 token, BPoint where) {
    HeadlessBackend* backend = Backend();
    if (backend == nullptr)
        return;
    // A move repeats the buttons last seen held, so moves between MouseDown and MouseUp read as a
    // drag.
    uint32 buttons = 0;
    backend->GetMouse(token, nullptr, &buttons);
    backend->PostMouse(token, B_MOUSE_MOVED, where, buttons);
}

void Click(uint32 token, BPoint where, uint32 buttons) {
    MouseDown(token, where, buttons);
    MouseUp(token, where);
}

void MouseWheel(uint32 token, float deltaY) {
    if (HeadlessBackend* backend = Backend())
        backend->PostWheel(token, deltaY);
}

void KeyDown(uint32 token, const char* bytes, int32 key) {
    if (HeadlessBackend* backend = Backend())
        backend->PostKey(token, B_KEY_DOWN, bytes, key);
}

void KeyUp(uint32 token, const char* bytes, int32 key) {
    if (HeadlessBackend* backend = Backend())
        backend->PostKey(token, B_KEY_UP, bytes, key);
}

void TypeKey(uint32 token, const char* bytes, int32 key) {
    KeyDown(token, bytes, key);
    KeyUp(token, bytes, key);
}

// Types one key per UTF-8 character, not per byte. Bytes of the form 10xxxxxx continue a
// character: "é" is 0xc3 0xa9, and 0xa9 & 0xc0 is 0x80, so both bytes go into one key. The
// terminating zero does not match and ends the scan.
void TypeText(uint32 token, const char* text) {
    for (const char* next = text; *next != '\0';) {
        const char* end = next + 1;
        while ((static_cast<uint8>(*end) & 0xc0) == 0x80)
            end++;
        BString character(next, static_cast<int32>(end - next));
        TypeKey(token, character.String());
        next = end;
    }
}

// This is a request that the window answers itself; its record stays until the program calls
// DestroyWindow.
void PressCloseBox(uint32 token) {
    if (HeadlessBackend* backend = Backend())
        backend->PostWindowEvent(token, BMessage(B_QUIT_REQUESTED));
}

void UserResize(uint32 token, float width, float height) {
    if (HeadlessBackend* backend = Backend())
        backend->UserResize(token, width, height);
}

void UserMove(uint32 token, BPoint where) {
    if (HeadlessBackend* backend = Backend())
        backend->UserMove(token, where);
}

bool WaitForUpdate(uint32 token, bigtime_t timeout) {
    HeadlessBackend* backend = Backend();
    return backend != nullptr && backend->WaitForUpdate(token, DeadlineAfter(timeout));
}

Image LastImage(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) ? record.image : Image();
}

// Coordinates are image pixels, not units: at scale 2, unit (10, 5) starts at pixel (20, 10). A
// point outside the image gives transparent black. Each call copies the whole image, so to read
// many pixels take LastImage once.
rgb_color PixelAt(uint32 token, int32 x, int32 y) {
    Image image = LastImage(token);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return rgb_color{0, 0, 0, 0};
    // Alpha is in the top byte, then red, green and blue: 0xff336699 gives red 0x33, green 0x66,
    // blue 0x99 and alpha 0xff.
    uint32 pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
    // Window images are opaque, so the premultiplied channels are the colour itself.
    return rgb_color{static_cast<uint8>(pixel >> 16), static_cast<uint8>(pixel >> 8),
                     static_cast<uint8>(pixel), static_cast<uint8>(pixel >> 24)};
}

status_t WritePNG(uint32 token, const char* path) {
    Image image = LastImage(token);
    if (image.width == 0 || image.height == 0)
        return B_NAME_NOT_FOUND;
    // The surface borrows the pixels, so image must outlive it. The stride is width * 4 because
    // the stored rows are packed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width,
        image.height, image.width * 4);
    // Cairo hands back an error surface when creation fails, and writing that returns its error,
    // so one check covers both steps.
    cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? B_OK : B_IO_ERROR;
}

// Counts from the window's creation; compare two readings to learn whether it has presented in
// between.
int32 PresentCount(uint32 token) {
    HeadlessBackend::Record record;
    return Find(token, &record) ? record.presents : 0;
}

int32 BeepCount() {
    HeadlessBackend* backend = Backend();
    return backend != nullptr ? backend->BeepCount() : 0;
}

} // namespace BPrivate::Headless
