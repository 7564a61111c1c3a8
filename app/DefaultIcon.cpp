#include "app/DefaultIcon.h"

namespace {

// One character per pixel, each a colour of kPalette: the program's icon, a blue book under
// a magnifying glass, as data/icons/draw-icons.py --cpp prints it.
// clang-format off
const char* const kIcon[kDefaultIconSize] = {
    "................................",
    "................................",
    "...KKKKKKKKKKKKKKKKKKKK.........",
    "...KSSSKBBBBBBBBBBBBBBKK........",
    "...KSSSKBBBBBBBBBBBBBBKPK.......",
    "...KHHHKBBLLLLLLLLLLBBKPPK......",
    "...KSSSKBBLLLLLLLLLLBBKppK......",
    "...KSSSKBBLLKKKKKKLLBBKPPK......",
    "...KSSSKBBLLLLLLLLLLBBKppK......",
    "...KSSSKBBLLKKKKLLLLBBKPPK......",
    "...KSSSKBBLLLLLLLLLLBBKppK......",
    "...KSSSKBBBBBBBBBKKKKKKPPK......",
    "...KSSSKBBBBBBBKKRRRRRRKKK......",
    "...KSSSKBBBBBBKRRRRRRRRRRK......",
    "...KSSSKBBBBBKRRRggggggRRRK.....",
    "...KSSSKBBBBBKRRgwwgggggRRK.....",
    "...KSSSKBBBBKRRgwggggggggRRK....",
    "...KSSSKBBBBKRRwgggggggggRRK....",
    "...KSSSKBBBBKRRwgggggggggRRK....",
    "...KSSSKBBBBKRRggggggggggRRK....",
    "...KSSSKBBBBKRRggggggggggRRK....",
    "...KHHHKBBBBKRRggggggggggRRK....",
    "...KSSSKBBBBBKRRggggggggRRK.....",
    "...KSSSKBBBBBKRRRggggggRRRK.....",
    "...KKKKKKKKKKKKRRRRRRRRRRKdh....",
    "....KPpPpPpPpPpKKRRRRRRKKdhhh...",
    ".....KpPpPpPpPpPpKKKKKKppKdhhh..",
    "......KKKKKKKKKKKKKKKKKKK..dhhh.",
    "............................dhh.",
    ".............................dh.",
    "................................",
    "................................",
};
// clang-format on

struct Colour {
    char key;
    uint8 rgba[4];
};

const Colour kPalette[] = {
    {'.', {0, 0, 0, 0}},         {'K', {28, 36, 72, 255}},    {'B', {52, 86, 168, 255}},
    {'S', {34, 58, 124, 255}},   {'H', {120, 150, 220, 255}}, {'L', {240, 228, 176, 255}},
    {'P', {252, 250, 240, 255}}, {'p', {214, 208, 186, 255}}, {'R', {206, 156, 44, 255}},
    {'g', {198, 226, 248, 255}}, {'w', {255, 255, 255, 255}}, {'h', {128, 80, 36, 255}},
    {'d', {84, 50, 22, 255}},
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
