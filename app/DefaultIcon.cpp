#include "app/DefaultIcon.h"

namespace {

struct Colour {
    char key;
    uint8 rgba[4];
};

// kIcon, one character per pixel, each a colour of kPalette: the program's icon, a blue book
// under a magnifying glass, written by data/icons/draw-icons.py at build time.
#include "app/DefaultIconPixels.inc"

} // namespace

std::vector<uint8> DefaultIconRGBA() {
    std::vector<uint8> pixels;
    pixels.reserve(kDefaultIconSize * kDefaultIconSize * 4);
    for (const char* row : kIcon) {
        for (int32 x = 0; x < kDefaultIconSize; x++) {
            for (const Colour& colour : kPalette) {
                if (colour.key == row[x])
                    pixels.insert(pixels.end(), colour.rgba, colour.rgba + 4);
            }
        }
    }
    return pixels;
}
