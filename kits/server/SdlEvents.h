// SdlEvents: the one place where SDL's events become the platform's messages. It runs in the
// server thread, converts each event of a window and posts it through the window table.
#pragma once

#include <atomic>

#include <SDL.h>

#include "String.h"
#include "WindowTable.h"

namespace BPrivate {

class SdlEvents {
public:
    explicit SdlEvents(WindowTable& windows) : fWindows(windows) {}

    // An event of the window with this token.
    void Post(const SDL_Event& event, uint32 token);
    // Tells the window the size it has (SDL's), where it asked for another that the display
    // refused.
    void PostSize(uint32 token, int width, int height);
    // SDL's coordinates per unit: events reach windows in units.
    void SetScale(float scale) { fScale = scale; }
    // The modifier keys as last seen, in the platform's bits.
    uint32 Modifiers() const { return fModifiers; }

private:
    void PostWindowEvent(const SDL_WindowEvent& event, uint32 token);
    void PostButton(const SDL_MouseButtonEvent& event, uint32 token);
    void PostKey(const SDL_KeyboardEvent& event, uint32 token);
    uint32 UpdateModifiers();
    BPoint Units(int x, int y) const { return BPoint(x / fScale, y / fScale); }

    WindowTable& fWindows;
    float fScale = 1;
    std::atomic<uint32> fModifiers{0};
    // Platform button bits held, counted from the presses and releases seen.
    uint32 fButtons = 0;
    // The text a key press posted without its text input: an input method may deliver that
    // input a moment later, and it must not be typed twice.
    BString fTextAwaited;
};

} // namespace BPrivate
