#include "SdlWayland.h"

#include <cstring>

namespace BPrivate {

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && strcmp(driver, "wayland") == 0;
}

float WaylandOutputScale() {
    // SDL gives a window that allows high density the largest scale of the outputs as it
    // creates it; a hidden window is never mapped.
    SDL_Window* probe =
        SDL_CreateWindow("", 0, 0, 100, 100, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (probe == nullptr)
        return 1;
    int points = 0, pixels = 0, height = 0;
    SDL_GetWindowSize(probe, &points, &height);
    SDL_GetWindowSizeInPixels(probe, &pixels, &height);
    SDL_DestroyWindow(probe);
    return points > 0 && pixels > 0 ? static_cast<float>(pixels) / points : 1;
}

RendererImage::~RendererImage() {
    if (fTexture != nullptr)
        SDL_DestroyTexture(fTexture);
    if (fRenderer != nullptr)
        SDL_DestroyRenderer(fRenderer);
}

bool RendererImage::Show(SDL_Window* window, const uint8* pixels, int32 width, int32 height,
                         int32 stride) {
    if (fRenderer == nullptr)
        fRenderer = SDL_CreateRenderer(window, -1, 0);
    if (fRenderer == nullptr)
        return false;
    if (fTexture == nullptr || fWidth != width || fHeight != height) {
        if (fTexture != nullptr)
            SDL_DestroyTexture(fTexture);
        fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height);
        fWidth = width;
        fHeight = height;
    }
    if (fTexture == nullptr || SDL_UpdateTexture(fTexture, nullptr, pixels, stride) != 0)
        return false;
    // The image is premultiplied and opaque: copy it as it is.
    SDL_SetTextureBlendMode(fTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(fRenderer, fTexture, nullptr, nullptr);
    SDL_RenderPresent(fRenderer);
    return true;
}

} // namespace BPrivate
