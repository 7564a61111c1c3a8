/*
 * Turns a picture drawn in characters into a run of RGBA bytes, by looking up each character in a
 * small palette and appending the four bytes found there.
 */
#include "DefaultIcon.h"

namespace BPrivate {

namespace {

// '.' transparent, '#' binding, 'b' cover, 'l' label, 'w' pages.
const char* const kIcon[kDefaultIconSize] = {
    "................", "..############..", "..#bbbbbbbbbb#w.", "..#bbbbbbbbbb#w.",
    "..#bbllllllbb#w.", "..#bbllllllbb#w.", "..#bbbbbbbbbb#w.", "..#bbbbbbbbbb#w.",
    "..#bbbbbbbbbb#w.", "..#bbbbbbbbbb#w.", "..#bbbbbbbbbb#w.", "..#bbbbbbbbbb#w.",
    "..#bbbbbbbbbb#w.", "..############w.", "...wwwwwwwwwwww.", "................",
};

struct Colour {
    char key;
    uint8 rgba[4];
};

// Keys must be unique: the search does not stop at a match, so a second entry for 'b' would append
// two pixels for one character. A character without an entry appends nothing. Either would shift
// the pixels that follow.
const Colour kPalette[] = {
    {'.', {0, 0, 0, 0}},         {'#', {24, 38, 84, 255}},    {'b', {52, 86, 168, 255}},
    {'l', {236, 226, 180, 255}}, {'w', {250, 250, 250, 255}},
};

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

} // namespace BPrivate
