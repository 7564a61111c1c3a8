// What the sdl backend does differently on Wayland. SDL 2.26 offers no window surface there
// (with framebuffer acceleration off, SDL_GetWindowSurface gives null; with it on, a surface
// of the window's size in points, which a 2x output would stretch), so images go through an
// SDL renderer into a texture of the window's pixels; and the compositor, not Xft.dpi, tells
// the scale: the output scale that SDL applies to windows that allow high density.
#pragma once

#include <SDL.h>

#include "SupportDefs.h"

namespace BPrivate {

// True when SDL runs on its wayland driver. After SDL_Init.
bool OnWayland();

// The compositor's output scale: the pixels per point of a probe window. After SDL_Init.
float WaylandOutputScale();

// A window's renderer and the texture that holds its last image.
class RendererImage {
public:
    RendererImage() = default;
    RendererImage(const RendererImage&) = delete;
    RendererImage& operator=(const RendererImage&) = delete;
    ~RendererImage();

    // Draws the ARGB32 image over the whole window and shows it; false, with SDL's error,
    // when the window cannot be drawn on.
    bool Show(SDL_Window* window, const uint8* pixels, int32 width, int32 height, int32 stride);

private:
    SDL_Renderer* fRenderer = nullptr;
    SDL_Texture* fTexture = nullptr;
    int32 fWidth = 0;
    int32 fHeight = 0;
};

} // namespace BPrivate
