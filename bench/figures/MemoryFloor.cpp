// memoryfloor: the floor under Verbarium's idle memory, measured by peers.sh. An empty
// program on the same stack: it opens an SDL2 window (with the hints Verbarium's display
// server sets), draws one line of text with pango into a cairo image, presents it, and then
// waits for the window to be closed. Its title is "Memory floor".
//
// Built by peers.sh with g++ against sdl2 and pangocairo; not part of the project's build.
#include <SDL2/SDL.h>
#include <clocale>
#include <pango/pangocairo.h>

int main() {
    setlocale(LC_ALL, "");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    const int width = 379;
    const int height = 117;
    SDL_Window* window = SDL_CreateWindow("Memory floor", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    if (window == nullptr)
        return 1;

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 11px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "The quick brown fox jumps over the lazy dog", -1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 10, 10);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(image);

    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(image), width, height, 32,
        cairo_image_surface_get_stride(image), SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(pixels, nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);

    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_BlitSurface(pixels, nullptr, SDL_GetWindowSurface(window), nullptr);
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_FreeSurface(pixels);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
